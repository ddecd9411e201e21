/*
 * Checks how site records are added, renamed, marked removed and looked up. Each test puts its
 * rows into [Site Setup] with plain SQL, calls SiteSEtupADOR or ombrixdb, and then compares the
 * results, the stored row or both. Triggers that raise an error play the database that refuses a
 * write. What the failing call did about it is then read from the environment's recorded prompts
 * and pauses and from the log file.
 */
#include "OmbrixFixture.h"
#include "SiteRecords.h"
#include "SiteSEtupADOR.h"
#include "OmbrixADODB.h"
#include <QFile>

namespace {
// A log that can't be opened gives an empty string, so a check that some text is not in the log
// also passes when nothing was logged.
QString logText(TestEnvironment &env)
{
    QFile f(env.path("log/test_sitemanager_log.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}

class SiteRecords : public OmbrixTest {
protected:
    // The values are bound, so a label such as O'Brien's goes in as it is, without the doubled
    // quote that literal SQL needs.
    void addSite(qint32 id, const QString &label, const QString &connection = "1", const QVariant &dispType = "0")
    {
        exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Connection Type], [DispType]) VALUES (?, ?, ?, ?)",
             {id, label, connection, dispType});
    }
};

TEST_F(SiteRecords, NewSiteCopiesTheRecordAndStartsActiveWithEndOfTextOff)
{
    // The source has end-of-text on and its set-up marked collected, so a plain copy of those
    // fields would show. The doubled quote in the literal stores the security code as 0042'x.
    exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Collection Type Id], [Security Code], [Security Enabled],"
         " [SiteETXEnabled], [SiteETXComputer1], [SiteETXComputer2], [SiteETXDisplay1], [SiteETXDisplay2],"
         " [Site Set Up Collected], [Remove], [TCPAddress], [TCPPort], [Collect Tank Test], [MassDensity], [Modem Init])"
         " VALUES (7, 'Source', 'B', 70000, '0042''x', -1, -1, 13, 10, 4, 10, -1, 0, '10.0.0.9', 10002, -1, 1, 'ATZ')");
    const SiteSetupRecord source = SiteSEtupADOR::LoadSiteSetup(7);
    // The first 61 of the 65 characters are L, so a cut made one place too late shows as well as
    // no cut at all.
    const QString longLabel = QString(61, 'L') + "tail";
    const qint32 id = SiteSEtupADOR::AddNewSiteSetup(source, longLabel);
    ASSERT_GT(id, 7);
    EXPECT_EQ(scalar("SELECT MAX([Site ID]) FROM [Site Setup]").toInt(), id);
    const QVariant row = scalar("SELECT [Label] || '|' || [Type] || '|' || [Collection Type Id] || '|' || [Security Code]"
                                " || '|' || [Security Enabled] || '|' || [SiteETXEnabled] || [SiteETXComputer1] ||"
                                " [SiteETXComputer2] || [SiteETXDisplay1] || [SiteETXDisplay2] || '|' ||"
                                " [Site Set Up Collected] || [Remove] || '|' || [TCPAddress] || ':' || [TCPPort] || '|' ||"
                                " [Collect Tank Test] || [MassDensity] || [Modem Init] FROM [Site Setup] WHERE [Site ID] = ?",
                                {id});
    // 03030 is the end-of-text switch at 0, then the pairs 3, 0 and 3, 0 in place of the source's
    // 13, 10 and 4, 10. The 00 after it is the collected flag, reset from -1, and Remove. The
    // other fields keep the source's values, the collection type 70000 beyond 16 bits included.
    EXPECT_EQ(row.toString(), QString(60, 'L') + "|B|70000|0042'x|-1|03030|00|10.0.0.9:10002|-11ATZ");
}

TEST_F(SiteRecords, AFailedAddGoesBackToTheCallerWithoutReportOrLog)
{
    exec("CREATE TRIGGER no_site BEFORE INSERT ON [Site Setup] BEGIN SELECT RAISE(ABORT, 'refused'); END");
    SiteSetupRecord r;
    r.SecurityCode = "S3cr3t77";
    ErrorReport::Failure f;
    // With a Failure passed in, the error goes to the caller: the result is 0 instead of an id,
    // the trigger's text is in the description, and nothing is prompted or retried after a pause.
    // The security code must not leak into the description or the log.
    EXPECT_EQ(SiteSEtupADOR::AddNewSiteSetup(r, "New", &f), 0);
    EXPECT_TRUE(f.description.contains("refused"));
    EXPECT_FALSE(f.description.contains("S3cr3t77"));
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_TRUE(env().pauses.isEmpty());
    EXPECT_FALSE(logText(env()).contains("S3cr3t77"));
    EXPECT_EQ(count("[Site Setup]", "[Label] = 'New'"), 0);
}

TEST_F(SiteRecords, RenameAndRemove)
{
    addSite(40000, "Old");
    SiteSEtupADOR::ModifySiteLabel(40000, QString(70, 'x'));
    EXPECT_EQ(scalar("SELECT [Label] FROM [Site Setup] WHERE [Site ID] = 40000").toString(), QString(60, 'x'));
    exec("UPDATE [Site Setup] SET [Collection Type Id] = 5 WHERE [Site ID] = 40000");
    // Runs twice because removing a removed site must change nothing more. The row stays in the
    // table, with Remove at 1 and the collection type 5 set back to 0.
    for (int i = 0; i < 2; ++i) {
        SiteSEtupADOR::DeleteSiteSetup(40000);
        EXPECT_EQ(scalar("SELECT [Remove] || ',' || [Collection Type Id] FROM [Site Setup] WHERE [Site ID] = 40000").toString(), "1,0");
    }
    // Id 555 has no row. Neither call may insert one, and a write that touches no row is not
    // reported as an error.
    const int rows = count("[Site Setup]");
    SiteSEtupADOR::ModifySiteLabel(555, "Nobody");
    SiteSEtupADOR::DeleteSiteSetup(555);
    EXPECT_EQ(count("[Site Setup]"), rows);
    EXPECT_EQ(count("[Site Setup]", "[Label] = 'Nobody'"), 0);
    EXPECT_TRUE(env().prompts.isEmpty());
}

TEST_F(SiteRecords, AWriterThatKeepsFailingReportsOnceUnderItsOwnNames)
{
    addSite(41, "Locked");
    exec("CREATE TRIGGER no_rename BEFORE UPDATE ON [Site Setup] BEGIN SELECT RAISE(ABORT, 'locked'); END");
    SiteSEtupADOR::ModifySiteLabel(41, "Other");
    // The trigger refuses each update, so the writer pauses nine times, yet the user gets one
    // prompt and not one for each try.
    EXPECT_EQ(env().pauses.size(), 9);
    ASSERT_EQ(env().prompts.size(), 1);
    const QString report = env().prompts.first();
    // The report and the log spell the module SiteSetupADOR, which differs from the class name
    // SiteSEtupADOR; a search of the log has to use this spelling.
    EXPECT_TRUE(report.contains(" Module Name: SiteSetupADOR"));
    EXPECT_TRUE(report.contains(" Function Name: ModifySiteLabel"));
    EXPECT_FALSE(report.contains("SQL Query"));
    EXPECT_TRUE(logText(env()).contains("SiteSetupADOR:ModifySiteLabel"));
    EXPECT_EQ(scalar("SELECT [Label] FROM [Site Setup] WHERE [Site ID] = 41").toString(), "Locked");
}

TEST_F(SiteRecords, LabelLookupsTakeTheLabelAsABoundValue)
{
    addSite(40001, "O'Brien's");
    addSite(12, "Twin");
    addSite(13, "Twin");
    EXPECT_EQ(ombrixdb::LookupSiteIdByLabel("O'Brien's"), 40001);
    EXPECT_EQ(SiteSEtupADOR::GetSiteIdFromLabel("O'Brien's"), 40001);
    // The two lookups are not interchangeable. For the twins 12 and 13 this one gives the higher
    // id and the other the lower, and for an unknown label this one gives 0 and the other -99.
    EXPECT_EQ(ombrixdb::LookupSiteIdByLabel("Twin"), 13);
    EXPECT_EQ(SiteSEtupADOR::GetSiteIdFromLabel("Twin"), 12);
    EXPECT_EQ(ombrixdb::LookupSiteIdByLabel("Nobody"), 0);
    EXPECT_EQ(SiteSEtupADOR::GetSiteIdFromLabel("Nobody"), -99);
    // Pasted into the SQL text, this label would make the condition true for each row; bound, it
    // is just a label that no site has.
    EXPECT_EQ(SiteSEtupADOR::GetSiteIdFromLabel("x' OR '1'='1"), -99);
    EXPECT_EQ(ombrixdb::LookupSiteIdByLabel("x' OR '1'='1"), 0);
}

TEST_F(SiteRecords, ConnectInfoByConnectionType)
{
    exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Connection Type], [Data Dial Prefix], [Data Dial Number],"
         " [TCPAddress], [DispType]) VALUES"
         " (20, '  Modem A ', ' 2', ' 9 ', ' 5551234 ', '1.2.3.4', '0'),"
         " (21, 'Modem B', '2', '', '5550000', NULL, ''),"
         " (22, 'Tcp', '3', '7', '1', ' 10.1.1.1 ', ' 3 (box)'),"
         " (23, 'Serial', '1', '7', '1', '10.1.1.1', NULL),"
         " (24, NULL, '3', NULL, NULL, NULL, '0')");
    // "keep" marks an output that must come back as it went in.
    struct Case { const char *site, *label, *phone, *tcp; bool box; } cases[] = {
        {"20", "Modem A", "9,5551234", "keep", false},
        {"21", "Modem B", "5550000", "keep", false},
        {"22", "Tcp", "keep", "10.1.1.1", true},
        {"23", "Serial", "keep", "keep", false},
        {"24", "keep", "keep", "keep", false},
        {"99", "keep", "keep", "keep", false},
        {"1 OR 1=1", "keep", "keep", "keep", false},
    };
    for (const Case &c : cases) {
        QString label = "keep", phone = "keep", tcp = "keep";
        bool box = false;
        // For site 20 the type ' 2' counts as 2, and the trimmed prefix 9 and number 5551234 are
        // joined by a comma; site 21 has no prefix and so no comma. Type 3 fills only the address
        // and type 1 neither, even where the row holds both. NULL fields and ids without a row
        // leave the outputs alone.
        SiteSEtupADOR::GetSiteConnectInfo(c.site, label, phone, tcp, box);
        EXPECT_EQ(label, c.label) << c.site;
        EXPECT_EQ(phone, c.phone) << c.site;
        EXPECT_EQ(tcp, c.tcp) << c.site;
        EXPECT_EQ(box, c.box) << c.site;
    }
    // Starts at true because the cases above start at false and so can't tell a flag left alone
    // from one that was cleared.
    bool box = true;
    QString a, b, c;
    SiteSEtupADOR::GetSiteConnectInfo("23", a, b, c, box);
    EXPECT_TRUE(box); // never set to false
}
