// Each old version converted into a fresh template database through the real ODBC driver.
#include "ConverterTest.h"
#include "SettingsStore.h"
#include "StringTable.h"
#include "TableList.h"
#include "cmbDialsel.h"

namespace {
struct Case {
    const char *fixture;
    float version;
};
// The versions are compared exactly with what the driver reports, so they must be float literals:
// 4.1 as a double is not equal to 4.1f.
const Case kCases[] = {{"old-1.0.sql", 1.0f}, {"old-2.5.sql", 2.5f}, {"old-3.1.sql", 3.1f}, {"old-4.1.sql", 4.1f}};

// Tables whose rows the fix-ups change in number.
bool plainCopy(const QString &t)
{
    // True where the new table must have as many rows as the old one. The four named here have
    // checks of their own in the tests below.
    return t != "Site Setup" && t != "Tank Setup Information" && t != "Group Data" && t != "Group Setup Information";
}
}

// Eight runs, two for each version, share one view and one driver, so state left over from an
// earlier run would show up here too. Equal counts after the second run prove that rows are
// replaced and not appended.
TEST_F(ConverterTest, EachVersionGetsItsTablesWithTheOldRowsOnceAlsoOnASecondRun)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.fixture);
        const QString old = oldDatabase(QString::fromLatin1(c.fixture));
        const QString fresh = freshTemplate(QString::fromLatin1(c.fixture) + QStringLiteral(".new.db"));
        const QStringList tables = TableList::tablesFor(c.version);
        for (int run = 0; run < 2; ++run) {
            // With no modem installed and no answer recorded, a question about a port gets an
            // empty name and the run goes on.
            view.modems.clear();
            ASSERT_EQ(convert(old, fresh), ConversionDriver::Outcome::Converted) << env().prompts.join("|").toStdString();
            EXPECT_EQ(driver.lastOldVersion(), c.version);
            EXPECT_EQ(view.statuses.last(), LoadResString(4800));
            // The bar ends at the number of listed tables, for example 18 for version 1.0 and 37
            // for 4.1.
            EXPECT_EQ(view.value, int(tables.size()));
            for (const QString &t : tables)
                if (plainCopy(t))
                    EXPECT_EQ(rowCount(fresh, t), rowCount(old, t)) << t.toStdString();
            EXPECT_EQ(rowCount(fresh, "Site Setup"), rowCount(old, "Site Setup")); // old row 1 out, new row 1 kept
            EXPECT_EQ(value(fresh, "SELECT [Label] FROM [Site Setup] WHERE [Site ID] = 1"), QStringLiteral("Sample Site"));
            EXPECT_EQ(rowCount(fresh, "OpenPorts"), 16); // not listed: as shipped
        }
        // Groups 1 and 2 of the new database stay for version 1.0; later versions bring their own.
        EXPECT_EQ(rowCount(fresh, "Group Setup Information"), c.version == 1.0f ? 3 : rowCount(old, "Group Setup Information"));
        EXPECT_EQ(rowCount(fresh, "Group Setup Information", "[Group ID] IN (1, 2)"), 2);
    }
    // Checked once after the loops: none of the eight runs may have raised a message.
    EXPECT_TRUE(env().prompts.isEmpty()) << env().prompts.join("|").toStdString();
}

TEST_F(ConverterTest, FixUpsOfTanksGroupsAlarmsAndPeriods)
{
    const QString old = oldDatabase("old-1.0.sql");
    const QString fresh = freshTemplate();
    ASSERT_EQ(convert(old, fresh), ConversionDriver::Outcome::Converted);
    // Site 3 had tanks 1, 2 and 5: every number of 1 to 32 once.
    EXPECT_EQ(rowCount(fresh, "Tank Setup Information", "[Site ID] = 3"), 32);
    // The count of 32 above could hide a duplicate and a gap. 32 different numbers within 1 to 32
    // leave room for neither, so 29 rows were added to the three old ones.
    EXPECT_EQ(value(fresh, "SELECT count(DISTINCT [Tank Number]) FROM [Tank Setup Information] WHERE [Site ID] = 3 "
                           "AND [Tank Number] BETWEEN 1 AND 32").toInt(), 32);
    EXPECT_EQ(rowCount(fresh, "Tank Setup Information", "[Site ID] = 1"), 32);
    // One group row per site, the lowest group; the group's own row stays.
    EXPECT_EQ(rows(fresh, "SELECT [Group ID] FROM [Group Data] WHERE [Site ID] = 3"), QList<QVariantList>{{4}});
    EXPECT_EQ(rowCount(fresh, "Group Data", "[Site ID] = 4"), 1);
    EXPECT_EQ(rowCount(fresh, "Group Data", "[Site ID] = 0"), 1);
    // Unsent alarms of state 2 and 1 are never e-mailed; state 0 keeps 0.
    EXPECT_EQ(rows(fresh, "SELECT [State], [Sent To Email Engine] FROM [Alarm Data] ORDER BY [State]"),
              (QList<QVariantList>{{"0", 0}, {"1", 3}, {"2", 3}}));
    // Both counts are needed: a run that simply lost the rows would pass the first check but not
    // the second.
    EXPECT_EQ(rowCount(fresh, "Collection-Type Setup Information", "[Period] = '0'"), 0);
    EXPECT_EQ(rowCount(fresh, "Collection-Type Setup Information", "[Period] = '1'"), 1);
    // The six leak-test columns by name, though the old table had them in another order.
    EXPECT_EQ(rows(fresh, "SELECT [Tank ID], CAST([Date & time] AS TEXT), [Report Type] FROM [Tank Leak Test Compliance Data]"),
              (QList<QVariantList>{{1, "2004-05-02 02:00:00", "Pass"}}));
}

// Tanks added to fill a site up to 32 copy their style and colors from a row of defaults. The
// fixture's colors end in the number of the look they belong to, so 1004 and 6004 mean look 4.
TEST_F(ConverterTest, AddedTanksTakeTheDefaultsRowsLook)
{
    const QString old = oldDatabase("old-4.1.sql");
    const QString fresh = freshTemplate();
    ASSERT_EQ(convert(old, fresh), ConversionDriver::Outcome::Converted);
    EXPECT_EQ(rowCount(fresh, "Tank Setup Information", "[Site ID] = 5"), 32);
    EXPECT_EQ(rowCount(fresh, "Tank Setup Information", "[Site ID] = 6"), 20); // more than 16: nothing added
    EXPECT_EQ(rowCount(fresh, "Tank Setup Information", "[Site ID] = 3"), 32);
    // Returns a list of rows and not a single one, so a tank stored twice fails the comparison as
    // well.
    const auto look = [&](int site, int tank) {
        return rows(fresh, "SELECT [Graphics Style], [Color - Fill], [Color - Text] FROM [Tank Setup Information] "
                           "WHERE [Site ID] = ? AND [Tank Number] = ?", {site, tank});
    };
    // Tank 20 looks like the defaults row's tank 4; tank 4 of site 3 like its tank 4.
    EXPECT_EQ(look(5, 20), (QList<QVariantList>{{0, 1004, 6004}}));
    EXPECT_EQ(look(3, 4), (QList<QVariantList>{{0, 1004, 6004}}));
    // The looks repeat after 16 tanks: tank 17 takes look 17 - 16 = 1, as tank 20 above takes look
    // 20 - 16 = 4.
    EXPECT_EQ(look(5, 17), (QList<QVariantList>{{1, 1001, 6001}}));
}

// A row is renumbered only when category, type and text code all match. Of the four rows below,
// two match and move up by one, 01 to 02 and 14 to 15. Type 05 stays because of its text code
// 9999, and the last row because its category is 02.
TEST_F(ConverterTest, ZorvAlarmTypesRenumberedOnceAndOnlyTheirRows)
{
    const QString old = oldDatabase("old-3.1.sql");
    const QString fresh = freshTemplate();
    // A template of the old Zorv numbering.
    makeDatabase(fresh, "DELETE FROM [Alarm Type Information];\n"
                        "INSERT INTO [Alarm Type Information] ([Alarm Category], [Alarm Type], [Alarm Text Code]) VALUES "
                        "('59', '01', 6233), ('59', '14', 6246), ('59', '05', 9999), ('02', '03', 6235);");
    // The second run must find nothing to do. The row with text code 6233 now has type 02, while
    // the fix looks for that code with type 01. A fix that went by the type alone would move it on
    // again.
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(convert(old, fresh), ConversionDriver::Outcome::Converted);
        EXPECT_EQ(rows(fresh, "SELECT [Alarm Category], [Alarm Type], [Alarm Text Code] FROM [Alarm Type Information] "
                              "ORDER BY [Alarm Text Code]"),
                  (QList<QVariantList>{{"59", "02", 6233}, {"02", "03", 6235}, {"59", "15", 6246}, {"59", "05", 9999}}));
    }
}

// The shipped Zorv rows already carry the new numbering: the fix leaves them as they are.
TEST_F(ConverterTest, ShippedZorvAlarmTypesAreLeftAsShipped)
{
    const QString old = oldDatabase("old-3.1.sql");
    const QString fresh = freshTemplate();
    // Folds the rows into a single text such as 01:6232,02:6233, so one comparison covers them
    // all. The inner ORDER BY gives the text its order.
    const QString zorv = "SELECT group_concat([Alarm Type] || ':' || [Alarm Text Code]) FROM (SELECT * FROM"
                         " [Alarm Type Information] WHERE [Alarm Category] = '59' ORDER BY [Alarm Type])";
    // Must be read before the run, since it is the baseline for the comparison at the end.
    const QVariant shipped = value(fresh, zorv);
    // Guards the premise: in the new numbering type 01 carries 6232, so the fix, which looks for
    // 01 with 6233, finds no row. A template still in the old numbering would make this test
    // meaningless.
    ASSERT_TRUE(shipped.toString().startsWith("01:6232,02:6233,")) << shipped.toString().toStdString();
    ASSERT_EQ(convert(old, fresh), ConversionDriver::Outcome::Converted);
    EXPECT_EQ(value(fresh, zorv), shipped);
}

TEST_F(ConverterTest, ModemSitesBeforeVersion3GetTheModemOfTheirPort)
{
    // Three modems on two ports: COM2 has exactly one, COM3 has two and COM4 none. So port 2 needs
    // no question, while ports 3 and 4 do. The quote in the first name would break an SQL text
    // that had the name written into it.
    SettingsStore::SaveSetting("Ombrix", "Modem", "ModemCount", "3");
    SettingsStore::SaveSetting("Ombrix", "Modem", "Model0", "O'Neil 56K");
    SettingsStore::SaveSetting("Ombrix", "Modem", "AttachedTo0", "COM2");
    SettingsStore::SaveSetting("Ombrix", "Modem", "Model1", "Modem B");
    SettingsStore::SaveSetting("Ombrix", "Modem", "AttachedTo1", "COM3");
    SettingsStore::SaveSetting("Ombrix", "Modem", "Model2", "Modem C");
    SettingsStore::SaveSetting("Ombrix", "Modem", "AttachedTo2", "COM3");
    // Has to follow the SaveSetting calls above, as the list is taken from the saved modems.
    view.modems = cmbDialsel().ModemSettingsCollection();
    // The empty name for port 4 stands for an operator who picks no modem. It still counts as an
    // answer and is stored as an empty text, as site 9 shows below, while site 10 keeps its null.
    view.answers = {{3, "Modem C"}, {4, QString()}};
    const QString old = oldDatabase("old-2.5.sql");
    const QString fresh = freshTemplate();
    for (int run = 0; run < 2; ++run) {
        // Emptied for each run, so the list shows the questions of this run alone. The second run
        // asks again, as answers are not carried over from one run to the next.
        view.questions.clear();
        ASSERT_EQ(convert(old, fresh), ConversionDriver::Outcome::Converted);
        EXPECT_EQ(view.questions, (QList<int>{3, 4})); // once per port and run
        EXPECT_EQ(rows(fresh, "SELECT [Site ID], [Modem Name] FROM [Site Setup] WHERE [Site ID] > 3 ORDER BY 1"),
                  (QList<QVariantList>{{4, "O'Neil 56K"}, {5, "O'Neil 56K"}, {6, "O'Neil 56K"}, {7, "Modem C"},
                                       {8, "Modem C"}, {9, ""}, {10, QVariant()}}));
    }
    // From version 3 on the names are the old database's own.
    view.questions.clear();
    // The same modems and answers are still set here, so a question would be possible; the version
    // alone prevents it.
    const QString old31 = oldDatabase("old-3.1.sql");
    const QString fresh31 = freshTemplate("new31.db");
    ASSERT_EQ(convert(old31, fresh31), ConversionDriver::Outcome::Converted);
    EXPECT_TRUE(view.questions.isEmpty());
    EXPECT_EQ(value(fresh31, "SELECT [Modem Name] FROM [Site Setup] WHERE [Site ID] = 3"), QStringLiteral("Kept Modem"));
}

TEST_F(ConverterTest, PcEditionDataMovesToSite2)
{
    // The file name matters: the PC edition is recognized by its path, and under the fixture's own
    // name the file would be treated as an ordinary old database.
    const QString old = oldDatabase("old-pc.sql", "jqx-pc32.db");
    const QString fresh = freshTemplate();
    const int tankRows = 32; // site 1's four tanks and the 28 added
    ASSERT_EQ(convert(old, fresh), ConversionDriver::Outcome::Converted) << env().prompts.join("|").toStdString();
    EXPECT_EQ(driver.lastOldVersion(), 1.0f); // never read from the file
    EXPECT_EQ(rowCount(fresh, "Alarm Data", "[Site ID] <> 2"), 0);
    // Numbers start at 17 after the move, so none of 1 to 16 may be left. The tank numbers of the
    // inventory rows below follow the same rule.
    EXPECT_EQ(rows(fresh, "SELECT min([Device ID]), max([Device ID]) FROM [Alarm Data]"), (QList<QVariantList>{{17, 18}}));
    // Counts the rows that are wrong in either column; together with the next check this leaves
    // exactly one row for site 2, in group 2.
    EXPECT_EQ(rowCount(fresh, "Group Data", "[Group ID] <> 2 OR [Parent Group ID] <> 2"), 0);
    EXPECT_EQ(rowCount(fresh, "Group Data", "[Site ID] = 2"), 1);
    EXPECT_EQ(rows(fresh, "SELECT [Label], [Type] FROM [Site Setup] WHERE [Site ID] = 2"),
              (QList<QVariantList>{{"JQX PC32 Site", "4"}}));
    EXPECT_EQ(rowCount(fresh, "Tank Setup Information", "[Site ID] = 2"), tankRows);
    EXPECT_EQ(rows(fresh, "SELECT min([Tank ID]) FROM [Inventory Data]"), QList<QVariantList>{{17}});
    EXPECT_EQ(rowCount(fresh, "Delivery Data", "[Site ID] <> 2"), 0);
    // Moving the data into group 2 must neither remove nor double the template's own two groups.
    EXPECT_EQ(rowCount(fresh, "Group Setup Information", "[Group ID] IN (1, 2)"), 2);
}
