#include "ConsoleSetupModel.h"
#include "CustomAlarmLabels.h"
#include "HistoryFixture.h"
#include "SiteSetupRecord.h"
#include "decoders/AlarmStatusDecoders.h"

using namespace decoders;

namespace {
LiveAlarmMembers &live() { return consoleSetupModel().liveAlarms; }

// i101 record: category, type, device.
QByteArray alarm101(int cat, int type, int dev) { return rb::dec(cat, 2) + rb::dec(type, 2) + rb::dec(dev, 2); }
// i111/i112 record.
QByteArray history(int cat, int scat, int type, int dev, int state, const QByteArray &date)
{
    return rb::dec(cat, 2) + rb::dec(scat, 2) + rb::dec(type, 2) + rb::dec(dev, 2) + rb::dec(state, 2) + date;
}

void setLabel(int i, int type, int alarm, int dev, bool led, bool beep)
{
    CustomAlarmLabel &l = CustomAlarmLabels()[i];
    l.DeviceType = type;
    l.AlarmType = alarm;
    l.DeviceNumber = dev;
    l.LED = led ? -1 : 0;
    l.BEEP = beep ? -1 : 0;
}
}

class AlarmDecoders : public HistoryDecoderTest {
protected:
    int currentRows(qint32 site = kSite) { return count("[Alarm Data]", "[Site ID] = ? AND [Priority Code] = '3'", {site}); }
};

TEST_F(AlarmDecoders, SystemStatusStoresAndSynchronisesCurrentAlarms)
{
    ASSERT_TRUE(computer("i10100", alarm101(2, 5, 1) + alarm101(2, 3, 2), 1, true));
    EXPECT_EQ(currentRows(), 2);
    EXPECT_EQ(scalar("SELECT [Device ID] FROM [Alarm Data] WHERE [Alarm Type] = '05'").toLongLong(), tankId(1));
    EXPECT_EQ(scalar("SELECT [State] || [Alarm Category] || [Sensor Category] FROM [Alarm Data] WHERE [Alarm Type] = '05'"),
              QVariant(QStringLiteral("20200")));
    EXPECT_FALSE(live().NoActiveAlarms);
    EXPECT_EQ(live().AlarmLedCount, 2);
    EXPECT_EQ(live().AlarmBeepCount, 2);

    // The next report no longer lists the second alarm: its row goes.
    ASSERT_TRUE(computer("i10100", alarm101(2, 5, 1), 1, false));
    EXPECT_EQ(currentRows(), 1);

    // "00": no alarm. With the display flag the site's current alarms go and the snapshot file is
    // written because the window still shows other counts.
    live().ShownLedCount = 1;
    ASSERT_TRUE(computer("i10100", "00", 1, true));
    EXPECT_EQ(currentRows(), 0);
    EXPECT_TRUE(live().NoActiveAlarms);
    EXPECT_EQ(live().AlarmLedCount, 0);
    EXPECT_EQ(captureLines("als"), QStringList{QStringLiteral("12/31/05,14:30:00, 0, 0, 0, 0, 0")});
}

TEST_F(AlarmDecoders, EmptyListWritesNoSnapshotWhenTheWindowShowsTheSameCounts)
{
    ASSERT_TRUE(computer("i10100", "00", 1, true));
    EXPECT_FALSE(captureExists("als"));
}

TEST_F(AlarmDecoders, LampAndBeeperCountsFollowTheCustomLabels)
{
    setLabel(1, 2, 5, 0, false, true); // any tank, type 5: beeper only
    setLabel(2, 2, 3, 2, true, false); // tank 2, type 3: lamp only
    setLabel(3, 2, 3, 0, false, false); // shadowed by label 2 for tank 2
    setLabel(5, 2, 7, 0, false, false); // after the empty element 4: never found
    EXPECT_EQ(system::FindCustomAlarmLabel(2, 5, 4).BEEP, -1);
    EXPECT_EQ(system::FindCustomAlarmLabel(2, 3, 2).LED, -1);
    EXPECT_EQ(system::FindCustomAlarmLabel(2, 3, 1).DeviceNumber, 0);
    EXPECT_EQ(system::FindCustomAlarmLabel(2, 7, 1).DeviceType, 0);

    live().NoActiveAlarms = true;
    ASSERT_TRUE(computer("i10100", alarm101(2, 5, 1) + alarm101(2, 3, 2) + alarm101(2, 7, 3), 0, true));
    EXPECT_EQ(live().AlarmLedCount, 2);  // type 3 on tank 2, and type 7 (no label)
    EXPECT_EQ(live().AlarmBeepCount, 2); // type 5, and type 7
    EXPECT_FALSE(live().NoActiveAlarms);

    // Alarms whose labels light nothing leave the state as it was.
    live().NoActiveAlarms = true;
    ASSERT_TRUE(computer("i10100", alarm101(2, 3, 1), 0, true));
    EXPECT_EQ(live().AlarmLedCount, 0);
    EXPECT_TRUE(live().NoActiveAlarms);
}

TEST_F(AlarmDecoders, ActiveAlarmsTakeTheirOwnDateOrTheReplyDate)
{
    const QByteArray pad(80, ' '); // positions 18 to 97 are not read
    const QByteArray data = pad + "02" "00" "05" "01" "0512300815" + "02" "00" "03" "02" + QByteArray(10, ' ');
    ASSERT_TRUE(computer("i11300", data, 1, true));
    EXPECT_EQ(scalar("SELECT [Date & time] FROM [Alarm Data] WHERE [Alarm Type] = '05'").toDateTime(),
              QDateTime(QDate(2005, 12, 30), QTime(8, 15)));
    EXPECT_EQ(scalar("SELECT [Date & time] FROM [Alarm Data] WHERE [Alarm Type] = '03'").toDateTime(),
              QDateTime(QDate(2005, 12, 31), QTime(14, 30)));

    // An empty i113 list leaves the beeper count as it was.
    live().AlarmBeepCount = 3;
    ASSERT_TRUE(computer("i11300", pad, 1, true));
    EXPECT_EQ(live().AlarmBeepCount, 3);
    EXPECT_EQ(currentRows(), 0);
}

// Fault mended: a history longer than the old 50-entry table was dropped whole.
TEST_F(AlarmDecoders, LongPriorityHistoryIsStoredWhole)
{
    QByteArray data;
    for (int i = 0; i < 60; ++i) data += history(2, 0, 5, 1 + i % 4, 2, "05123110" + rb::dec(i, 2));
    ASSERT_TRUE(computer("i11100", data));
    EXPECT_EQ(count("[Alarm Data]", "[Priority Code] = '1'"), 60);

    ASSERT_TRUE(computer("i11200", history(2, 1, 3, 2, 1, "0512311000")));
    EXPECT_EQ(scalar("SELECT [Priority Code] || [State] || [Sensor Category] FROM [Alarm Data] WHERE [Alarm Type] = '03'"),
              QVariant(QStringLiteral("2101")));
}

TEST_F(AlarmDecoders, MalformedHistoryRecordStoresNothing)
{
    // The second record's state field holds letters.
    ASSERT_TRUE(computer("i11100", history(2, 0, 5, 1, 2, "0512311000") + "020005010X0512311001"));
    EXPECT_EQ(count("[Alarm Data]"), 0);
    // A record cut short by the end of the data.
    ASSERT_TRUE(computer("i11100", history(2, 0, 5, 1, 2, "0512311000") + "0200050102051231"));
    EXPECT_EQ(count("[Alarm Data]"), 0);
}

TEST_F(AlarmDecoders, M2StatusAndAlarmsShareTheCurrentAlarmCount)
{
    CurrentSite().EquipmentType = QStringLiteral("B");
    addSensor(1, 98);
    // 1A0: tank 1 with flags 1 and 3 (types 2 and 4).
    ASSERT_TRUE(m2("1A0", "0" "1x10100", 1, true));
    EXPECT_EQ(live().M2AlarmCounts[0], 2);
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '02'"), 2);
    // 1E0: sensor 1, flags 1 and 4 (types 3 and 6, category 98).
    ASSERT_TRUE(m2("1E0", "0" "1100100", 1, true));
    EXPECT_EQ(live().M2AlarmCounts[1], 2);
    EXPECT_EQ(live().AlarmLedCount, 4);
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '98'"), 2);
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '02'"), 2); // mode 2 leaves tank alarms alone
}

// Fault mended: flags that a console type defines no alarm for became alarms of category 0.
TEST_F(AlarmDecoders, M2AlarmFlagsUndefinedForTheConsoleTypeMakeNoAlarm)
{
    CurrentSite().EquipmentType = QStringLiteral("5");
    ASSERT_TRUE(m2("1E0", "0" "1110000", 1, true)); // flag 1 defined (type 3), flag 2 not
    EXPECT_EQ(count("[Alarm Data]"), 1);
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '00'"), 0);
    EXPECT_EQ(live().M2AlarmCounts[1], 1);

    CurrentSite().EquipmentType = QStringLiteral("3");
    ASSERT_TRUE(m2("1E0", "0" "1111111", 1, true));
    EXPECT_EQ(count("[Alarm Data]"), 0);
}

TEST_F(AlarmDecoders, M2TypeBAlarmReplyAlsoStoresSensorStatuses)
{
    CurrentSite().EquipmentType = QStringLiteral("B");
    addSensor(2, 3);
    addSensor(10, 3);
    // Sensor 2, digits alternately of side A and B: A 0,0,1 -> 3; B 1,0,0 -> 2.
    ASSERT_TRUE(m2("1E0", "0" "2" "010010", 1, false));
    EXPECT_EQ(count("[Sensor Test Compliance Data]"), 2);
    EXPECT_EQ(scalar("SELECT d.[Sensor Status] FROM [Sensor Test Compliance Data] d JOIN [Sensor Setup Information] s "
                     "ON s.[Sensor ID] = d.[Sensor ID] WHERE s.[Sensor Number] = 10"),
              QVariant(QStringLiteral("0002")));
}

TEST_F(AlarmDecoders, M2HistoriesAreStoredAsPriorityEntries)
{
    // 140: one input alarm date (no input row: not keyed), no further dates, tank 1 with one
    // type-3 entry (kind 2) and one type-6 entry (kind 5).
    ASSERT_TRUE(m2("140", "1" "0512300800" "0" "1x" "0" "1" "0512300900" "0" "0" "1" "0512301000"));
    EXPECT_EQ(count("[Alarm Data]", "[Priority Code] = '1' AND [Alarm Category] = '02'"), 2);
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Type] = '06'"), 1);

    // 1G0: sensor 1, three entries: side A event 1 (cat 8, type 3), side C (dropped), event 3 (dropped).
    addSensor(1, 8);
    ASSERT_TRUE(m2("1G0", "1" "3" "1A0512311100" "1C0512311101" "3A0512311102"));
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '08'"), 1);
}

// Fault mended: a model-M2 list past the old table of 150 entries was dropped whole.
TEST_F(AlarmDecoders, M2HistoryPastOneHundredFiftyEntriesIsStoredWhole)
{
    addSensor(1, 8);
    QByteArray data;
    for (int i = 0; i < 162; ++i) {
        if (i % 9 == 0) data += "19"; // sensor 1, nine entries
        data += "1A" "051231" + rb::dec(10 + i / 60, 2) + rb::dec(i % 60, 2);
    }
    ASSERT_TRUE(m2("1G0", data));
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '08'"), 162);
}

TEST_F(AlarmDecoders, CustomLabelsReplaceTheTableAndTheRows)
{
    const QByteArray l1 = "02" "05" "00" "1" "1" "0" "1" + rb::text("HIGH WATER ALARM", 19);
    const QByteArray l2 = "03" "03" "02" "0" "0" "1" "0" + rb::text("SUMP", 19);
    ASSERT_TRUE(computer("i5BF00", "00" + l1 + l2));
    EXPECT_EQ(CustomAlarmLabels()[1].LED, -1);
    EXPECT_EQ(CustomAlarmLabels()[2].BEEP, -1);
    EXPECT_EQ(CustomAlarmLabels()[3].DeviceType, 0);
    EXPECT_EQ(count("[Custom Alarms]", "[Site ID] = 11"), 2);

    // A damaged reply changes neither the table nor the rows.
    ASSERT_TRUE(computer("i5BF00", "00" + l1 + "0X0500"));
    EXPECT_EQ(CustomAlarmLabels()[2].DeviceType, 3);
    EXPECT_EQ(count("[Custom Alarms]", "[Site ID] = 11"), 2);

    // No records: no labels left.
    ASSERT_TRUE(computer("i5BF00", "00"));
    EXPECT_EQ(CustomAlarmLabels()[1].DeviceType, 0);
    EXPECT_EQ(count("[Custom Alarms]", "[Site ID] = 11"), 0);
}

TEST_F(AlarmDecoders, SystemStatusReadsAtMostOneHundredFiftyAlarms)
{
    QByteArray data;
    for (int i = 0; i < 151; ++i) data += alarm101(98, 1 + i % 50, i / 50);
    ASSERT_TRUE(computer("i10100", data, 1, true));
    EXPECT_EQ(currentRows(), 150);
    EXPECT_EQ(live().AlarmLedCount, 150);
}
