/*
 * Sends hand-built replies for sensors, line labels, hoses and sump tests through computer() and
 * m2(), then reads the outcome back from the database, the capture file or CurrentSite(). The
 * replies inside one test share the same state, so a later count often depends on what the earlier
 * replies left behind. Several tests end with a damaged or incomplete reply, to show that the rows
 * and flags already stored stay as they were.
 */
#include "HistoryFixture.h"
#include "SiteSetupRecord.h"

namespace {
// Joins the values with no count in front; a reply that needs a count must write it itself, and
// the two must agree.
QByteArray singles(std::initializer_list<float> values)
{
    QByteArray r;
    for (float v : values) r += f32(v);
    return r;
}
}

class SensorDecoders : public HistoryDecoderTest {
protected:
    // The column name is pasted into the SQL because a name cannot be bound as a parameter; number
    // and type are bound.
    QVariant sensorColumn(const QString &col, int number, int type)
    {
        return scalar("SELECT [" + col + "] FROM [Sensor Setup Information] WHERE [Site ID] = 11 AND [Sensor Number] = ? "
                      "AND [Type] = ?",
                      {number, type});
    }
    // Status rows are found through their Sensor ID, so the join is needed to select them by
    // sensor number and type.
    int statuses(int number, int type)
    {
        return count("[Sensor Test Compliance Data] d JOIN [Sensor Setup Information] s ON s.[Sensor ID] = d.[Sensor ID]",
                     "s.[Sensor Number] = ? AND s.[Type] = ?", {number, type});
    }
};

TEST_F(SensorDecoders, SensorStatusRepliesOfOneCollectionShareTheCaptureFile)
{
    addSensor(1, 3);
    addSensor(2, 4);
    // The i301 reply starts the capture file and the i306 reply adds to it, giving two lines. The
    // next i301 starts it afresh, so one line is left.
    ASSERT_TRUE(computer("i30100", "01" "0000", 3));
    ASSERT_TRUE(computer("i30600", "02" "0008", 3));
    EXPECT_EQ(captureLines("sen").size(), 2);
    EXPECT_EQ(statuses(2, 4), 1);
    ASSERT_TRUE(computer("i30100", "01" "0001", 2));
    EXPECT_EQ(captureLines("sen").size(), 1);
}

TEST_F(SensorDecoders, ConfigurationWritesEnabledDevicesOrClearsTheFlag)
{
    // Starts at -1 so that the change to 0 is visible. The reply holds pairs of sensor number and
    // enabled digit, and here both digits are 0.
    CurrentSite().Liquid = -1;
    ASSERT_TRUE(computer("i70100", "01" "0" "02" "0", 1));
    EXPECT_EQ(CurrentSite().Liquid, 0);
    EXPECT_EQ(count("[Sensor Setup Information]"), 0);

    // One enabled device is enough to set the flag again, and just that device, number 2, gets a
    // row.
    ASSERT_TRUE(computer("i70100", "01" "0" "02" "1", 1));
    EXPECT_EQ(count("[Sensor Setup Information]", "[Sensor Number] = 2 AND [Type] = 3"), 1);
    EXPECT_EQ(CurrentSite().Liquid, -1);

    // A damaged reply clears nothing.
    ASSERT_TRUE(computer("i70100", "01" "0" "0X", 1));
    EXPECT_EQ(CurrentSite().Liquid, -1);
}

TEST_F(SensorDecoders, LineLabelsGoToTheLineAndItsGroup)
{
    // Two lines with the same number but different types: the one label record must reach both,
    // hence the count of 2. The LIKE pattern accepts padding after the text.
    addLine(3, 21);
    addLine(3, 66);
    ASSERT_TRUE(computer("i78200", "03" + rb::text("DIESEL LINE", 20), 1));
    EXPECT_EQ(count("[Line Setup Information]", "[Label] LIKE 'DIESEL LINE%'"), 2);
    // No complete label record: nothing changes.
    ASSERT_TRUE(computer("i70200", "01" "SHORT", 1));
    EXPECT_EQ(count("[Sensor Setup Information]"), 0);
}

TEST_F(SensorDecoders, ZorvReadingsVantroTypesAndVacuumDiagnostics)
{
    addSensor(1, 59);
    addSensor(5, 28);
    // Sensor 1 reports two statuses, 0003 and 0016, and each becomes a row of its own.
    ASSERT_TRUE(computer("i31B00", "01" "02" "0003" "0016", 1));
    EXPECT_EQ(statuses(1, 59), 2);
    EXPECT_EQ(scalar("SELECT max([Sensor Status]) FROM [Sensor Test Compliance Data]"), QVariant(QStringLiteral("0016")));

    ASSERT_TRUE(computer("iB3500", "05" "01" "00000009", 1));
    EXPECT_EQ(sensorColumn("Smart Type", 5, 28).toInt(), 9);

    // Fault mended: a record that reports no pressures took the previous record's.
    auto diag = [](int sensor, std::initializer_list<float> pressures) {
        // The time field is hexadecimal: 0000003C is 3 * 16 + 12 = 60, the minutes expected below.
        // The pressure count comes from the list, so an empty list writes 00 and no values.
        return rb::dec(sensor, 2) + "SN123456" "1" "0" "1" "1" "0512310800" + f32(0.5f) + "1" "0512310800" "0000003C"
               "1" "0512310800" + singles({2, 3}) + "0000" + rb::dec(int(pressures.size()), 2) + singles(pressures);
    };
    // The order matters: sensor 2 without pressures must follow sensor 1 with them, or values
    // carried over from the previous record would not show.
    ASSERT_TRUE(computer("iB3800", diag(1, {20, 21}) + diag(2, {}), 1));
    EXPECT_EQ(count("[Vac Sensor Diag Data]"), 2);
    EXPECT_EQ(scalar("SELECT [TimeToNoVacuumMins] FROM [Vac Sensor Diag Data] WHERE [VantroSensorNumber] = 1").toInt(), 60);
    EXPECT_EQ(scalar("SELECT [CompensatedPressure] FROM [Vac Sensor Diag Data] WHERE [VantroSensorNumber] = 2").toDouble(), -1);
}

TEST_F(SensorDecoders, M2SensorListNamesBothSides)
{
    // Each sensor number is followed by two sides, each a letter and four characters. The unknown
    // letter Q is skipped, yet the A after it must still be read as 2A.
    ASSERT_TRUE(m2("AD0", "1A" "xxxx" "B" "xxxx" "2Q" "xxxx" "A" "xxxx", 1));
    EXPECT_EQ(sensorColumn("Label", 1, 3), QVariant(QStringLiteral("1A")));
    // Side B is stored eight numbers above side A: 1A is sensor 1 and 1B is sensor 9.
    EXPECT_EQ(sensorColumn("Label", 9, 3), QVariant(QStringLiteral("1B")));
    // Fault mended: an unknown side letter stored the previous sensor under another label.
    EXPECT_EQ(count("[Sensor Setup Information]"), 3);
    EXPECT_EQ(sensorColumn("Label", 2, 3), QVariant(QStringLiteral("2A")));
}

TEST_F(SensorDecoders, HoseTablesAreReplacedWhole)
{
    auto label = [](int id, const QByteArray &text) { return rb::dec(id, 2) + rb::text(text, 10); };
    ASSERT_TRUE(computer("iV4900", label(1, "UNLEADED") + label(2, "SUPER") + label(3, "DIESEL"), 1));
    EXPECT_EQ(count("[Hose Labels]", "[Site ID] = 11"), 3);
    ASSERT_TRUE(computer("iV4900", label(4, "GAS"), 1));
    EXPECT_EQ(count("[Hose Labels]", "[Site ID] = 11"), 1);
    ASSERT_TRUE(computer("iV4900", label(5, "LPG") + "0X", 1)); // damaged: the rows stay
    EXPECT_EQ(count("[Hose Labels]", "[Site ID] = 11"), 1);

    // Three records of ten characters, each starting with the hose number. The label number is the
    // last two characters in hexadecimal, so FF reads as 255.
    ASSERT_TRUE(computer("iV4A00", "0101020301" "02010203FF" "0301020301", 1));
    EXPECT_EQ(count("[Hoses]", "[Site ID] = 11"), 3);
    EXPECT_EQ(scalar("SELECT [Hose Label ID] FROM [Hoses] WHERE [Hose ID] = 2").toInt(), 255);
}

TEST_F(SensorDecoders, ZorvSumpLeakTests)
{
    addSensor(1, 28);
    // Sensor 1, two tests: five values, then three (the rest not reported).
    ASSERT_TRUE(computer("i31900", "01" "02" "0512300800" "05" + singles({10, 15, 9.5f, 15, 60}) + "0512310800" "03"
                                       + singles({11, 16, 10.5f}),
                         3));
    // Start Height 11 picks the second test, whose three values stop short of the duration, so
    // that column holds -1.
    EXPECT_EQ(count("[Zorv Sump Leak Test Compliance Data]"), 2);
    EXPECT_EQ(scalar("SELECT [Duration Mins] FROM [Zorv Sump Leak Test Compliance Data] WHERE [Start Height] = 11").toDouble(), -1);
    EXPECT_EQ(captureLines("mst").size(), 2);
}
