/*
 * Checks how an alarm's category, type and device number become a level and a text, and how device
 * ids become numbers and labels. The fixture replaces the alarm type table with four known rows
 * and loads them into a cache that is shared by the whole process, so it has to be reset around
 * each test. Texts are then looked up from the most specific source to the most general: a custom
 * row of the site, the cached text code, the text for unknown alarms. The device lookups report
 * through a flag whether the query worked, apart from whether it found a row.
 */
#include "OmbrixFixture.h"
#include "StringTable.h"
#include "ombrixdb.h"
#include "ombrixdbLookups.h"

class AlarmLookups : public OmbrixTest {
protected:
    void SetUp() override
    {
        // The base class goes first because exec() needs its database. The cache is loaded last,
        // since rows changed after the load would not reach it.
        OmbrixTest::SetUp();
        ombrixdb::ResetAlarmTypeInformation();
        exec("DELETE FROM [Alarm Type Information]");
        exec("INSERT INTO [Alarm Type Information] ([Alarm Category], [Alarm Type], [Alarm Level], [Alarm Text Code]) VALUES"
             " ('02', '05', 2, 1004), ('31', '01', 1, 1007), ('100', '01', 2, 1008), ('03', '01', 1, 1009)");
        ASSERT_TRUE(ombrixdb::LoadAlarmTypeInformation());
    }
    void TearDown() override
    {
        // Cleared so that the four rows loaded here don't leak into later tests of the same
        // process.
        ombrixdb::ResetAlarmTypeInformation();
        OmbrixTest::TearDown();
    }
};

TEST_F(AlarmLookups, LevelsAndTextCodesFromTheCache)
{
    EXPECT_EQ(ombrixdb::GetAlarmLevel(2, 5), 2);
    EXPECT_EQ(ombrixdb::GetAlarmLevel(31, 1), 1);
    // A pair that is not in the table has level 0, and below it the text code 4599, whose text is
    // "Unidentified".
    EXPECT_EQ(ombrixdb::GetAlarmLevel(7, 7), 0);
    EXPECT_EQ(ombrixdb::GetAlarmTextCode(100, 1), 1008);
    EXPECT_EQ(ombrixdb::GetAlarmTextCode(7, 7), 4599);
    EXPECT_EQ(ombrixdb::GetAlarmTextCode(0, 0), 4599);
}

TEST_F(AlarmLookups, GetAlarmTextCases)
{
    // Device No 0 is the row for any device of the site. Category 3 has an empty text for device 4
    // beside a filled row for any device, to show which of them decides.
    exec("INSERT INTO [Custom Alarms] ([Site ID], [Alarm Category], [Alarm Type], [Device No], [Alarm Text]) VALUES"
         " (70000, '02', '05', 3, 'North tank high'), (70000, '02', '05', 0, 'Any tank high'),"
         " (70000, '100', '01', 0, 'Hundred'), (70000, '03', '01', 4, ''), (70000, '03', '01', 0, 'Sensor any'),"
         " (71, '02', '05', 0, 'Other site')");
    // Hose 3 leads to label 8, which has spaces to trim. Hose 4 points to label 99, which doesn't
    // exist, and hose 9 of the table below has no row.
    exec("INSERT INTO [Hoses] ([Site ID], [Hose ID], [VFP ID], [Hose Label ID]) VALUES (70000, 3, 3, 8), (70000, 4, 4, 99)");
    exec("INSERT INTO [Hose Labels] ([Site ID], [Hose Label ID], [Hose Label]) VALUES (70000, 8, '  Diesel 1  ')");
    const QString high = StringTable::text(1004), hose = StringTable::text(1007), unknown = StringTable::text(4599);
    ASSERT_EQ(unknown, "Unidentified");
    // For 2/5 on site 70000, device 3 has its own text, while device 5 falls back to the row for
    // device 0. Site 72 has no custom row and gets the text of code 1004. Alarm 31/1 puts the hose
    // in front, "(FP3: Diesel 1) ", but only if its label is found; hoses 4 and 9 and site 0 get
    // the plain text.
    struct Case { qint32 site; int category, type; qint32 device; QString text; } cases[] = {
        {70000, 2, 5, 3, "North tank high"},
        {70000, 2, 5, 5, "Any tank high"},
        {70000, 2, 5, 0, "Any tank high"},
        {72, 2, 5, 3, high},
        {0, 2, 5, 3, high},
        {70000, 100, 1, 9, "Hundred"},
        {70000, 3, 1, 4, StringTable::text(1009)}, // the device's own row is empty
        {70000, 31, 1, 3, "(FP3: Diesel 1) " + hose},
        {70000, 31, 1, 4, hose},
        {70000, 31, 1, 9, hose},
        {0, 31, 1, 3, hose},
        {70000, 7, 7, 1, unknown},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ombrixdb::GetAlarmText(c.site, c.category, c.type, c.device), c.text)
            << c.site << " " << c.category << "/" << c.type << " device " << c.device;
    EXPECT_EQ(ombrixdb::GetHoseLabelText(0, 3), "");
}

TEST_F(AlarmLookups, DeviceLookupsByKey)
{
    exec("INSERT INTO [Tank Setup Information] ([Tank ID], [Site ID], [Tank Number], [Label]) VALUES (900, 70000, 4, 'Diesel'),"
         " (901, 70000, 5, NULL)");
    exec("INSERT INTO [Sensor Setup Information] ([Sensor ID], [Site ID], [Sensor Number], [Label], [Smart Type]) VALUES"
         " (800, 70000, 2, 'Sump', 6), (801, 70000, 3, 'Pan', 77)");
    exec("INSERT OR REPLACE INTO [Smart Device Type Information] ([Device Type], [Device Text]) VALUES (6, 'Vapour sensor')");
    exec("INSERT INTO [Line Setup Information] ([Line ID], [Site ID], [Line Leak Number], [Label]) VALUES (700, 70000, 1, 'Line A')");
    // The lookups share one signature, so a single table of function pointers covers them. A wrong
    // site, an unknown id, an empty key or a key that is no number gives an empty text; spaces
    // around a key do no harm.
    struct Case { QString (*fn)(const QString &, const QString &, bool *); const char *site, *key, *value; } cases[] = {
        {ombrixdb::GetTankNumberFromId, "70000", "900", "4"},
        {ombrixdb::GetTankLabelFromId, "70000", "900", "Diesel"},
        {ombrixdb::GetTankLabelFromId, "70000", "901", ""},
        {ombrixdb::GetTankNumberFromId, "71", "900", ""},
        {ombrixdb::GetTankNumberFromId, "70000", "999", ""},
        {ombrixdb::GetTankNumberFromId, "70000", "900 OR 1=1", ""},
        {ombrixdb::GetTankNumberFromId, "70000", "", ""},
        {ombrixdb::GetSensorNumberFromId, "70000", "800", "2"},
        {ombrixdb::GetSensorLabelFromId, "70000", " 801 ", "Pan"},
        {ombrixdb::GetLineNumberFromId, "70000", "700", "1"},
        {ombrixdb::GetLineLabelFromId, "70000", "700", "Line A"},
        {ombrixdb::GetVantroSensorDeviceText, "70000", "800", "Vapour sensor"},
        {ombrixdb::GetVantroSensorDeviceText, "70000", "801", ""},
        {ombrixdb::GetVantroSensorDeviceText, "70000", "802", ""},
        {ombrixdb::GetVantroSensorDeviceText, "x", "800", ""},
    };
    for (const Case &c : cases) {
        bool ok = false;
        EXPECT_EQ(c.fn(c.site, c.key, &ok), c.value) << c.site << "/" << c.key;
        // Finding nothing is still a success, so callers can tell an empty answer from a failed
        // query.
        EXPECT_TRUE(ok) << c.site << "/" << c.key;
    }
    // With the table gone the query itself fails. The flag must turn false, and the user must not
    // be prompted.
    exec("DROP TABLE [Line Setup Information]");
    bool ok = true;
    EXPECT_EQ(ombrixdb::GetLineLabelFromId("70000", "700", &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(env().prompts.isEmpty());
}

TEST_F(AlarmLookups, TankGraphicsRowOfACopiedSite)
{
    // Six different values, so that two swapped colour columns would show up in "123456".
    ombrixdb::TankColours colours{1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(ombrixdb::AppendTankGraphics(70000, 32, 1, colours));
    EXPECT_EQ(scalar("SELECT [Tank Number] || ',' || [Graphics Style] || ',' || [Color - Fill] || [Color - Level] ||"
                     " [Color - Empty] || [Color - Outline] || [Color - Background] || [Color - Text]"
                     " FROM [Tank Setup Information] WHERE [Site ID] = 70000").toString(), "32,1,123456");
    exec("DROP TABLE [Tank Setup Information]");
    ErrorReport::Failure f;
    EXPECT_FALSE(ombrixdb::AppendTankGraphics(70000, 1, 1, colours, &f));
    EXPECT_FALSE(f.description.isEmpty());
}
