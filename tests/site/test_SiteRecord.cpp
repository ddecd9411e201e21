/*
 * Checks how one call loads a site: it reads the site row, fills in defaults and derived fields,
 * copies the site's tank rows into the shared tank arrays and returns the record with its tank
 * count. The helpers insert rows that name only a few columns, so each test shows what a stored,
 * empty or NULL value turns into. A missing row or table does not stop the load; it shows as site
 * ID -99. The arrays are not emptied between loads, so their content depends on which site was
 * loaded before.
 */
#include "OmbrixFixture.h"
#include "SettingsStore.h"
#include "SiteSEtupADOR.h"
#include "TankSetupArrays.h"

namespace {
class SiteRecord : public OmbrixTest {
protected:
    // Inserts a row with only its ID, then sets the given columns in a second statement. The ID
    // goes last in the parameter list because its question mark stands in the WHERE part, after
    // those of the assignments. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    void addSite(int id, const QString &assignments = QString(), const QVariantList &params = {})
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID]) VALUES (?)"), {id}));
        if (!assignments.isEmpty()) {
            QVariantList p = params;
            p << id;
            ASSERT_TRUE(exec(QStringLiteral("UPDATE [Site Setup] SET ") + assignments + QStringLiteral(" WHERE [Site ID] = ?"), p));
        }
    }
    // Adds one tank row. extra is a list of column names and must name as many columns as params
    // has values, because one more question mark is added per value: three values give six in all.
    void addTank(int site, int number, int active, const QString &extra = QString(), const QVariantList &params = {})
    {
        QVariantList p{site, number, active};
        p << params;
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]")
                             + (extra.isEmpty() ? QString() : QStringLiteral(", ") + extra) + QStringLiteral(") VALUES (?, ?, ?")
                             + QString(QStringLiteral(", ?")).repeated(params.size()) + QStringLiteral(")"),
                         p));
    }
};
}

TEST_F(SiteRecord, MissingRowGivesEmptyRecordButStillLoadsTanks)
{
    addTank(40, 3, 2, QStringLiteral("[Label]"), {QStringLiteral("Diesel")});
    const SiteSetupRecord s = SiteSEtupADOR::LoadSiteSetup(40);
    // -99 marks a site without a row; the other fields stay empty or 0 instead of taking the
    // defaults that an existing row gets.
    EXPECT_EQ(s.SiteID, -99);
    EXPECT_TRUE(s.SoftwareVersion.isEmpty());
    EXPECT_TRUE(s.ComputerETX.isEmpty());
    EXPECT_TRUE(s.DisplayETX.isEmpty());
    EXPECT_EQ(s.SiteETXComputer1, 0);
    // The derived flags are not worked out without a row: an existing site of type 3, for example,
    // has true here.
    EXPECT_FALSE(s.IsNotJQXM1N);
    // One tank row is present, but its number is 3, and the count follows the highest active
    // number.
    EXPECT_EQ(s.TankCount, 3);
    EXPECT_EQ(TankSetupArrays().TankLabel[3], QStringLiteral("Diesel"));
    // A missing row is an ordinary result and is not reported to the user, unlike a failed
    // statement.
    EXPECT_TRUE(env().prompts.isEmpty());
}

TEST_F(SiteRecord, ConsoleTypeDecidesTheDerivedFields)
{
    // One entry per console type with the flags it must give. "C" and "c" differ in each of the
    // first three flags, so the type must not be folded to one case.
    struct Case {
        const char *type;
        bool computer, m1, notM1N, server;
    } cases[] = {{"C", true, true, false, false}, {"c", false, false, true, false}, {"3", true, true, true, false},
                 {"E", true, false, true, false}, {"B", false, false, true, false}, {"6", false, false, true, true},
                 {"A", false, false, true, true}};
    int id = 21;
    for (const Case &c : cases) {
        addSite(id, QStringLiteral("[Type] = ?"), {QString::fromLatin1(c.type)});
        // The ID moves on after each load, so each type gets a row of its own and no insert meets
        // an existing ID.
        const SiteSetupRecord s = SiteSEtupADOR::LoadSiteSetup(id++);
        EXPECT_EQ(s.IsComputerFormat, c.computer) << c.type;
        EXPECT_EQ(s.IsJQXM1Family, c.m1) << c.type;
        EXPECT_EQ(s.IsNotJQXM1N, c.notM1N) << c.type;
        EXPECT_EQ(s.IsServerSite, c.server) << c.type;
    }
}

TEST_F(SiteRecord, ColumnRulesAndDefaults)
{
    // Empty text, a blank and NULL are separate cases. A software version of NULL or one blank
    // becomes 16, but empty text stays empty; for the display type, empty text counts as a Kelmo
    // site while NULL, a blank and '0' do not.
    struct Case {
        QString assignments;
        QVariantList params;
        std::function<void(const SiteSetupRecord &)> check;
    } cases[] = {
        {"[DispType] = '0'", {}, [](const SiteSetupRecord &s) { EXPECT_FALSE(s.IsKelmoSite); }},
        {"[DispType] = ' '", {}, [](const SiteSetupRecord &s) { EXPECT_FALSE(s.IsKelmoSite); }},
        {"[DispType] = NULL", {}, [](const SiteSetupRecord &s) { EXPECT_FALSE(s.IsKelmoSite); }},
        {"[DispType] = ''", {}, [](const SiteSetupRecord &s) { EXPECT_TRUE(s.IsKelmoSite); }},
        {"[DispType] = '1'", {}, [](const SiteSetupRecord &s) { EXPECT_TRUE(s.IsKelmoSite); }},
        {"[Software Version] = ' '", {}, [](const SiteSetupRecord &s) { EXPECT_EQ(s.SoftwareVersion, "16"); }},
        {"[Software Version] = ''", {}, [](const SiteSetupRecord &s) { EXPECT_EQ(s.SoftwareVersion, ""); }},
        {"[Software Version] = NULL", {}, [](const SiteSetupRecord &s) { EXPECT_EQ(s.SoftwareVersion, "16"); }},
        {"[Data Parity] = '5'", {}, [](const SiteSetupRecord &s) { EXPECT_TRUE(s.ParityEnabled && s.ParityOdd); }},
        {"[Data Parity] = '2'", {}, [](const SiteSetupRecord &s) { EXPECT_TRUE(s.ParityEnabled && !s.ParityOdd); }},
        {"[Data Parity] = 'x'", {}, [](const SiteSetupRecord &s) { EXPECT_FALSE(s.ParityEnabled || s.ParityOdd); }},
        {"[Security Code] = NULL", {}, [](const SiteSetupRecord &s) { EXPECT_EQ(s.SecurityCode, "384615"); }},
        {"[Security Code] = ''", {}, [](const SiteSetupRecord &s) { EXPECT_EQ(s.SecurityCode, ""); }},
        {"[TCPPort] = NULL, [Data Bits] = NULL", {},
         [](const SiteSetupRecord &s) {
             // Port and data bits are NULL in this row, so both values are defaults.
             EXPECT_EQ(s.TCPPort, 10001);
             EXPECT_EQ(s.DataBits, "7");
         }},
        {"[Data Speed] = 'fast', [QuickConnect] = 5", {},
         [](const SiteSetupRecord &s) {
             // Text that is not a number reads as 0 and does not fail the load, while a number
             // other than 0, such as 5, counts as true.
             EXPECT_EQ(s.DataSpeed, 0);
             EXPECT_TRUE(s.QuickConnect);
         }},
        {"[SiteETXEnabled] = 1, [SiteETXComputer1] = 13", {},
         [](const SiteSetupRecord &s) {
             // The stored 13 is ignored because the enabling column holds 1; the next case holds
             // -1 and does use its codes. Otherwise the end character is 3.
             EXPECT_EQ(s.SiteETXComputer1, 3);
             EXPECT_EQ(s.SiteETXDisplay1, 3);
             EXPECT_EQ(s.ComputerETX, QString(QChar(3)));
             EXPECT_EQ(s.DisplayETX, QString(QChar(3)));
         }},
        {"[SiteETXEnabled] = -1, [SiteETXComputer1] = 4, [SiteETXComputer2] = 0, [SiteETXDisplay1] = 13, "
         "[SiteETXDisplay2] = 10",
         {},
         [](const SiteSetupRecord &s) {
             // The second code is 0 and adds no character, so the text has length one. For the
             // display, 13 and 10 give the two characters of a line end.
             EXPECT_EQ(s.ComputerETX, QString(QChar(4)));
             EXPECT_EQ(s.DisplayETX, QStringLiteral("\r\n"));
         }},
    };
    int id = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.assignments.toStdString());
        addSite(id, c.assignments, c.params);
        const SiteSetupRecord s = SiteSEtupADOR::LoadSiteSetup(id);
        // Shows that the row was found, so a failing check below points to a column rule and not
        // to a missing site.
        EXPECT_EQ(s.SiteID, id);
        c.check(s);
        ++id;
    }
}

TEST_F(SiteRecord, SecurityCodeOfARowWithoutOneComesFromTheSettings)
{
    addSite(130, QStringLiteral("[Security Code] = NULL"));
    addSite(131, QStringLiteral("[Security Code] = '112233'"));
    // Neither the row nor the settings hold a code at this point, so the built-in default is used.
    EXPECT_EQ(SiteSEtupADOR::LoadSiteSetup(130).SecurityCode, "384615");
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("DefaultSecurityCode"),
                                           QStringLiteral("907152")));
    // The setting is read again at each load: the same row gives another code as soon as the
    // setting is saved.
    EXPECT_EQ(SiteSEtupADOR::LoadSiteSetup(130).SecurityCode, "907152");
    EXPECT_EQ(SiteSEtupADOR::LoadSiteSetup(131).SecurityCode, "112233"); // a stored code wins
}

TEST_F(SiteRecord, TankRowsFillTheArrays)
{
    addSite(7);
    // The capacity ends in one half, and the other two columns are bound as NULL to bring out
    // their defaults.
    addTank(7, 2, 2, QStringLiteral("[Capacity], [Diameter], [Graphics Style]"), {1234.5, QVariant(), QVariant()});
    addTank(7, 5, 2, QStringLiteral("[Capacity]"), {1235.5});
    // The flag 1 means not active. The row is still copied to the arrays, but the number 7 does
    // not raise the count above 5.
    addTank(7, 7, 1);
    // Tank numbers 0 and 33 lie outside the range 1 to 32; neither may write to the arrays or
    // change the count.
    addTank(7, 0, 2, QStringLiteral("[Label]"), {QStringLiteral("zero")});
    addTank(7, 33, 2);
    // Slot 0 exists in the array, so a row with tank number 0 could overwrite it unnoticed; the
    // planted text would show that.
    TankSetupArrays().TankLabel[0] = QStringLiteral("untouched");
    const SiteSetupRecord s = SiteSEtupADOR::LoadSiteSetup(7);
    const TankSetupArrayTable &a = TankSetupArrays();
    EXPECT_EQ(s.TankCount, 5);
    // Halves go to the even neighbour: 1234.5 becomes 1234 and 1235.5 becomes 1236.
    EXPECT_EQ(a.TankCapacity[2], 1234);
    EXPECT_EQ(a.TankCapacity[5], 1236);
    // The NULL columns of tank 2 become 96 for the diameter and 10001 for the graphics style.
    EXPECT_EQ(a.TankDiameter[2], 96);
    EXPECT_EQ(a.TankGraphicsStyle[2], 10001);
    EXPECT_EQ(a.TankActiveFlag[7], 1);
    EXPECT_EQ(a.TankLabel[0], QStringLiteral("untouched"));

    addSite(8);
    // Site 8 has no tanks, so the count is 0 and is not carried over from site 7.
    EXPECT_EQ(SiteSEtupADOR::LoadSiteSetup(8).TankCount, 0);
}

TEST_F(SiteRecord, SlotsWithoutRowsKeepTheEarlierSite)
{
    addSite(31);
    addSite(32);
    for (int n = 1; n <= 8; ++n)
        addTank(31, n, 2, QStringLiteral("[Label]"), {QStringLiteral("A%1").arg(n)});
    for (int n = 1; n <= 4; ++n)
        addTank(32, n, 2, QStringLiteral("[Label]"), {QStringLiteral("B%1").arg(n)});
    // Loaded only for its effect on the shared arrays, so the returned record is dropped. The
    // order matters: site 31 fills eight slots before site 32 writes four.
    SiteSEtupADOR::LoadSiteSetup(31);
    const SiteSetupRecord b = SiteSEtupADOR::LoadSiteSetup(32);
    // Only the count tells which slots belong to the loaded site. Slots 5 to 8 still hold labels
    // of site 31, so a loop over the arrays has to stop at 4.
    EXPECT_EQ(b.TankCount, 4);
    EXPECT_EQ(TankSetupArrays().TankLabel[4], QStringLiteral("B4"));
    EXPECT_EQ(TankSetupArrays().TankLabel[5], QStringLiteral("A5"));
    EXPECT_EQ(TankSetupArrays().TankLabel[8], QStringLiteral("A8"));
}

TEST_F(SiteRecord, UnreadableDatabaseGivesTheMissingRecordAndOneReportPerStatement)
{
    // Without the table the statement itself fails, which is different from a query that finds no
    // row.
    exec(QStringLiteral("DROP TABLE [Site Setup]"));
    const SiteSetupRecord s = SiteSEtupADOR::LoadSiteSetup(3);
    EXPECT_EQ(s.SiteID, -99);
    // Only the site statement fails, as the tank table is still there, so there is one report. The
    // record looks the same as for a missing row, and the report is what tells the two apart.
    EXPECT_EQ(env().prompts.size(), 1);
}
