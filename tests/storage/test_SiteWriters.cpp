/*
 * Calls the writers for compliance results, site settings, products, tanker loads and custom
 * commands, and reads the tables back. Most result tests save the same record twice and then a
 * changed one, to show what counts as a repeat. The setters take their values from CurrentSite(),
 * so a test fills that record first and then calls them; some also write derived values back into
 * it. The context set by setContext can stop the storing altogether.
 */
#include "ComplianceWriters.h"
#include "ProductWriters.h"
#include "SiteSetupSetters.h"
#include "StorageFixture.h"

using namespace dbutil;

class SiteWriters : public StorageTest {
protected:
    QVariant siteValue(const QString &column, qint32 site = kSite)
    {
        return scalar(QStringLiteral("SELECT [%1] FROM [Site Setup] WHERE [Site ID] = ?").arg(column), {site});
    }
};

TEST_F(SiteWriters, LineLeakSumpAndSensorResults)
{
    // With this row in place the results find a line key; the count below leaves out rows stored
    // under key 0.
    exec(QStringLiteral("INSERT INTO [Line Setup Information] ([Site ID], [Line Leak Number], [Type]) VALUES (?, 2, 21)"), {kSite});
    LineLeakTestRecord l;
    l.LineNumber = 2;
    l.LineType = 21;
    l.TestDate = QDateTime(QDate(2004, 3, 5), QTime(3, 0));
    SaveLineLeakTestResult(l);
    SaveLineLeakTestResult(l);
    // The second save repeats the first and is dropped, but another test type at the same time is
    // a result of its own, which makes two rows.
    l.TestType = 1;
    SaveLineLeakTestResult(l);
    EXPECT_EQ(count(QStringLiteral("[Line Leak Test Compliance Data]"), QStringLiteral("[Line ID] <> 0")), 2);

    ZorvSumpLeakTestRecord z;
    z.SensorNumber = 1;
    z.TestDate = QDateTime(QDate(2004, 3, 5), QTime(3, 0, 45));
    SaveZorvSumpLeakTestResult(z);
    SaveZorvSumpLeakTestResult(z);
    EXPECT_EQ(count(QStringLiteral("[Zorv Sump Leak Test Compliance Data]")), 1);
    // Seconds are cut off on storing: 03:00:45 is read back as 03:00.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Date & time] FROM [Zorv Sump Leak Test Compliance Data]")).toDateTime().time(), QTime(3, 0));

    SensorStatusRecord s;
    s.SensorType = 3;
    s.SensorNumber = 1;
    s.StatusDate = QDateTime(QDate(2004, 3, 5), QTime(3, 0));
    s.SensorStatus = 5;
    SaveSensorStatus(s); // the site collects neither sensor tests nor compliance: nothing
    EXPECT_EQ(count(QStringLiteral("[Sensor Test Compliance Data]")), 0);
    // One of the two settings is enough for the status to be stored.
    CurrentSite().CollectCompliance = -1;
    SaveSensorStatus(s);
    SaveSensorStatus(s);
    // The same time with another status is a new row, so saving 5, 5 and 6 leaves two.
    s.SensorStatus = 6;
    SaveSensorStatus(s);
    EXPECT_EQ(count(QStringLiteral("[Sensor Test Compliance Data]")), 2);
    // The status is stored as text of four digits, so 5 becomes 0005.
    EXPECT_EQ(count(QStringLiteral("[Sensor Test Compliance Data]"), QStringLiteral("[Sensor Status] = '0005'")), 1);
}

TEST_F(SiteWriters, SettersCopyCurrentSiteIntoTheRow)
{
    SiteSetupRecord &s = CurrentSite();
    s.Header1 = QStringLiteral("Joe's Gas");
    s.Header2 = s.Header3 = s.Header4 = QStringLiteral("-");
    s.DPXOffset = 0.5;
    s.SiteETXDisplay1 = 3;
    s.SiteETXDisplay2 = 10;
    s.SiteETXComputer1 = 3;
    // Zero stands for no second character: 3 and 0 give a text of one character, while 3 and 10
    // give two.
    s.SiteETXComputer2 = 0;
    s.SoftwareVersion = QStringLiteral("327.01");
    s.EquipmentType = QStringLiteral("E");
    s.ISD = true;
    SaveHeaders();
    SaveDPXOffset();
    SaveSiteETXDisplay();
    SaveSiteETXComputer();
    SaveSoftwareVersion();
    SaveEquipmentType();
    SaveISDEnabled();
    EXPECT_EQ(siteValue(QStringLiteral("Header1")).toString(), "Joe's Gas");
    EXPECT_EQ(siteValue(QStringLiteral("DPX Offset")).toDouble(), 0.5);
    EXPECT_EQ(siteValue(QStringLiteral("SiteETXDisplay2")).toInt(), 10);
    EXPECT_EQ(s.DisplayETX, QStringLiteral("\x03\n"));
    EXPECT_EQ(s.ComputerETX, QStringLiteral("\x03"));
    EXPECT_EQ(siteValue(QStringLiteral("Software Version")).toString(), "327.01");
    EXPECT_EQ(siteValue(QStringLiteral("Type")).toString(), "E");
    // True is stored as -1.
    EXPECT_EQ(siteValue(QStringLiteral("ISD")).toInt(), -1);

    // The number picks the column, here [ShiftTime2].
    SaveShiftTime(kSite, QStringLiteral("2"), QStringLiteral("06:00"));
    SaveShiftTime(kSite, QStringLiteral("9"), QStringLiteral("07:00"));
    SaveShiftTime(kSite, QStringLiteral("3"), QStringLiteral("D"));
    std::array<QString, 9> times;
    // A marker for loading: an entry past the last stored shift time must keep what it held.
    times[4] = QStringLiteral("kept");
    LoadShiftTimes(kSite, times);
    EXPECT_TRUE(times[1].isNull()); // [ShiftTime1] holds no value: loading ends there
    exec(QStringLiteral("UPDATE [Site Setup] SET [ShiftTime1] = '05:00' WHERE [Site ID] = ?"), {kSite});
    // With the first time filled in, loading goes on through the third and stops at the empty
    // fourth, so the marker survives.
    LoadShiftTimes(kSite, times);
    EXPECT_EQ(times[1], "05:00");
    EXPECT_EQ(times[2], "06:00");
    EXPECT_EQ(times[3], "D");
    EXPECT_EQ(times[4], "kept");

    // The mode is still 1, but with 0 as the last argument neither the header nor the shift time
    // reaches the row.
    setContext(1, QDateTime(), 0);
    s.Header1 = QStringLiteral("not stored");
    SaveHeaders();
    SaveShiftTime(kSite, QStringLiteral("1"), QStringLiteral("01:00"));
    EXPECT_EQ(siteValue(QStringLiteral("Header1")).toString(), "Joe's Gas");
    EXPECT_EQ(siteValue(QStringLiteral("ShiftTime1")).toString(), "05:00");
}

TEST_F(SiteWriters, ProductsTankerLoadsAndLabelledSensors)
{
    SaveProductSetup(kSite, 1, QStringLiteral("Premium unleaded 98 octane's"));
    // Labels are cut to 24 characters; this one had 28.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Label] FROM [Product Setup Information]")).toString(), "Premium unleaded 98 octa");

    addTank(2);
    TankerLoadRecord t;
    t.TankNumber = 2;
    t.StartDate = QDateTime(QDate(2004, 3, 5), QTime(8, 0, 10));
    SaveTankerLoadData(t);
    t.StartDate = QDateTime(QDate(2004, 3, 5), QTime(8, 0, 50)); // same minute: taken for the first
    SaveTankerLoadData(t);
    EXPECT_EQ(count(QStringLiteral("[Tanker Load Data]")), 1);

    DeviceRecord d;
    d.DeviceType = 28;
    d.DeviceNumber = 1;
    d.Label = QStringLiteral("Vantro 1");
    SaveSensorSetupWithLabel(d);
    // Type 28 does not set the Smart flag when it is saved this way.
    EXPECT_EQ(siteValue(QStringLiteral("Smart")).toInt(), 0);
    d.DeviceType = 4;
    d.Label = QStringLiteral("Vapour");
    SaveSensorSetupWithLabel(d);
    // Same type and number with a new label: the row is updated. Together with the type 28 sensor
    // that makes two rows, although both have number 1.
    d.Label = QStringLiteral("Vapour 1");
    SaveSensorSetupWithLabel(d);
    EXPECT_EQ(count(QStringLiteral("[Sensor Setup Information]")), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Label] FROM [Sensor Setup Information] WHERE [Type] = 4")).toString(), "Vapour 1");
    EXPECT_EQ(siteValue(QStringLiteral("Vapor")).toInt(), -1);
    setContext(2);
    // A number not used before, so a row written in mode 2 would raise the count.
    d.DeviceNumber = 9;
    SaveSensorSetupWithLabel(d);
    EXPECT_EQ(count(QStringLiteral("[Sensor Setup Information]")), 2);
}

TEST_F(SiteWriters, DataKindLabelsAndCustomCommands)
{
    exec(QStringLiteral("INSERT INTO CustomCommands (Command_Number, Command_Name, Command, DataType) "
                        "VALUES (1, 'Bob''s report', 'i20100', 101)"));
    // Kinds 14 and 1 share one label, a missing kind still has a text, and 17 has none.
    EXPECT_EQ(GetDataTypeLabel(14), GetDataTypeLabel(1));
    EXPECT_FALSE(GetDataTypeLabel(QVariant()).isEmpty());
    EXPECT_EQ(GetDataTypeLabel(17), "");
    // Kind 101 is not built in: its label is the name of the custom command inserted above, and
    // the name leads back to 101.
    EXPECT_EQ(GetDataTypeLabel(101), "Bob's report");
    EXPECT_EQ(GetCustomCommandDataType(QStringLiteral("Bob's report")), 101);
    EXPECT_EQ(GetCustomCommandDataType(QStringLiteral("none")), 0);
    EXPECT_EQ(GetCustomCommandName(102), "");
}
