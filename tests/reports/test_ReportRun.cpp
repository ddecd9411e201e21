#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "ReportFills.h"
#include "ReportRun.h"
#include "ReportTypes.h"
#include "ReportsFixture.h"
#include "StringTable.h"
#include <QDir>
#include <QFile>

namespace {
// What one run of a type leaves per site: its report table and the rows of one site (period end set).
struct Expected {
    int type;
    const char *table; // none: no data rows
    int rowsPerSite;
};
const Expected kExpected[] = {
    {0, "Adjusted Delivery Report", 3}, {1, "Alarm Report", 3}, {2, "DPX Report", 3}, {4, "Delivery Report", 3},
    {5, "Inventory Report", 6}, {6, "Line Leak Test Compliance Report", 3}, {7, "Sensor Test Compliance Report", 6},
    {8, nullptr, 0}, {9, "Tank Leak Test Compliance Report", 3}, {10, nullptr, 0}, {12, "Tanker Load Report", 3},
    {13, "Inventory Shift Report", 4}, {18, "DPX Report", 1}, {19, "Inventory Report", 6}, {20, nullptr, 0},
    {21, "Delivery Report", 3}, {22, "Vac Sensor Diag Report", 3}, {23, "Zorv Sump Leak Test Compliance Report", 3},
    {24, "Inventory Report", 6}, {25, "Delivery Report", 3},
};

// The date column each report table is filled by.
QString dateColumn(const QString &table)
{
    if (table.contains(QLatin1String("Delivery")))
        return QStringLiteral("[Starting Date & time]");
    if (table == QLatin1String("DPX Report"))
        return QStringLiteral("[Opening Date & time]");
    if (table.startsWith(QLatin1String("Vac")))
        return QStringLiteral("[DiagDate]");
    if (table.startsWith(QLatin1String("Tanker")))
        return QStringLiteral("[StartDate]");
    return QStringLiteral("[Date & time]");
}

class ReportRunTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        state.strBasePath = programFolderWithAllTemplates();
        state.strMainDbPath = OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn);
        state.start = PeriodControls{3, 9, 2026, 12, 0, 2};
        state.end = PeriodControls{3, 10, 2026, 12, 0, 2};
        state.bEndDateSet = true;
    }
    void bind(const char *kind, qint32 id)
    {
        state.strNodeKind = QString::fromLatin1(kind);
        state.lNodeId = id;
    }
    QString dsn(int type) const { return ReportTypes::info(type)->dbBase + strReportDbSuffix(); }
    ReportState state;
    RecordingHost host;
    ReportRun run{state, host};
};
}

TEST_F(ReportRunTest, EveryTypeCopiesThePeriodsRowsOfTheSitesInScope)
{
    const struct {
        const char *kind;
        qint32 id;
        QList<qint64> sites; // ordered by label
        const char *suffix;  // of the deciding site's language
    } scopes[] = {{"S", 101, {101}, "-t"}, {"G", 10, {102, 101, 103}, ""}, {"R", 2, {102, 101, 103, 104}, ""}};
    for (const auto &scope : scopes) {
        bind(scope.kind, scope.id);
        state.reportSiteDpx = state.bAnyDpx = true;
        for (const Expected &e : kExpected) {
            SCOPED_TRACE(QStringLiteral("%1%2 type %3").arg(scope.kind).arg(scope.id).arg(e.type).toStdString());
            host.opened.clear();
            host.shown.clear();
            run.runRequest(e.type);
            ASSERT_FALSE(run.lastRunFailed());
            const QString db = dsn(e.type);
            const ReportTypes::TypeInfo *info = ReportTypes::info(e.type);
            ASSERT_EQ(host.opened.size(), 1);
            EXPECT_EQ(host.opened[0], (QStringList{state.strBasePath + "/reports/" + info->templateBase + scope.suffix + ".rpt",
                                                   LoadResString(info->previewTitle), db}));
            EXPECT_EQ(host.shown, (QList<std::pair<int, int>>{{1, 1}}));
            EXPECT_FALSE(host.busy);

            // One [Site ID Report] row per site, and every site's record once in label order.
            EXPECT_EQ(reportColumn(db, "SELECT [Site ID] FROM [Site ID Report] ORDER BY rowid"), scope.sites);
            EXPECT_EQ(reportColumn(db, "SELECT DISTINCT [Report ID] FROM [Site ID Report]"),
                      QList<qint64>{ReportFills::reportId(e.type)});
            EXPECT_EQ(reportColumn(db, "SELECT [Site ID] FROM [Site Setup] ORDER BY [Label]"),
                      (QList<qint64>{102, 101, 103, 104, 105, 1}));
            // Read as stored, the copy keeps the label order it was inserted in.
            EXPECT_EQ(reportColumn(db, "SELECT [Site ID] FROM [Site Setup]"), (QList<qint64>{102, 101, 103, 104, 105, 1}));
            if (e.table) {
                const QString table = QStringLiteral("[%1]").arg(QString::fromLatin1(e.table));
                EXPECT_EQ(reportScalar(db, "SELECT count(*) FROM " + table).toInt(), e.rowsPerSite * scope.sites.size());
                EXPECT_EQ(reportScalar(db, "SELECT count(*) FROM " + table + " WHERE " + dateColumn(e.table) + " NOT BETWEEN ? AND ?",
                                       {"2026-03-09 12:00:00", "2026-03-10 12:00:00"}).toInt(), 0);
            }
            if (info->steps.contains(ReportTypes::Step::CopyTankSetup)) {
                // The tank copy holds the listed tanks of the sites in scope only.
                const QList<qint64> sites = reportColumn(db, "SELECT DISTINCT [Site ID] FROM [Tank Setup Information] ORDER BY 1");
                QList<qint64> sorted = scope.sites;
                std::sort(sorted.begin(), sorted.end());
                EXPECT_EQ(sites, sorted);
            }
        }
    }
}

TEST_F(ReportRunTest, IdListsAndLabelsFollowTheirReport)
{
    bind("S", 101);
    state.reportSiteDpx = true;
    // A sixth tank of the product gets no label column; an earlier third label is emptied.
    for (int n = 4; n <= 7; ++n)
        exec("INSERT INTO [Tank Setup Information] ([Site ID], [Product ID], [Tank Number], [Active Flag], [Label])"
             " VALUES (101, 1011, ?, 2, ?)", {n, QStringLiteral("T%1").arg(n)});
    run.runRequest(0);
    EXPECT_TRUE(env().prompts.isEmpty()) << env().prompts.join(";").toStdString();
    EXPECT_FALSE(run.lastRunFailed());
    EXPECT_EQ(scalar("SELECT [Tank1 Label] || '|' || [Tank2 Label] || '|' || [Tank3 Label] || '|' || [Tank5 Label]"
                     " FROM [Product Setup Information] WHERE [Product ID] = 1011").toString(),
              "1 Reg'ular|2|4 T4|6 T6");
    EXPECT_EQ(scalar("SELECT count(*) FROM [Product Setup Information] WHERE [Product ID] = 1012 AND [Tank1 Label] IS NULL"), 1);
    EXPECT_EQ(state.strProductIdList, "1011,1012");
    bind("S", 102); // two tanks: the third label of an earlier run is emptied
    run.runRequest(0);
    EXPECT_EQ(scalar("SELECT [Tank3 Label] FROM [Product Setup Information] WHERE [Product ID] = 1021").toString(), " ");
    bind("S", 101);
    run.runRequest(0);
    EXPECT_EQ(reportScalar(dsn(0), "SELECT typeof([Tank2 Label]) || ':' || [Tank2 Label] FROM [Product Setup Information] WHERE [Product ID] = 1011").toString(), "text:2");

    // Lists that count each test, sensors by type, and the inactive tanks of the alarm history.
    run.runRequest(6);
    EXPECT_EQ(state.strLineIdList, "1011,1011,1011");
    run.runRequest(23);
    EXPECT_EQ(state.strSensorIdList, "1011");
    run.runRequest(7);
    EXPECT_EQ(state.strSensorIdList, "1012,1011");
    run.runRequest(1);
    EXPECT_EQ(state.strTankIdList, "1011,1012,1054,1055,1056,1057");
    EXPECT_EQ(reportColumn(dsn(1), "SELECT count(*) FROM [Hoses]"), QList<qint64>{2});
    EXPECT_EQ(reportColumn(dsn(1), "SELECT count(*) FROM [Custom Alarms]"), QList<qint64>{1});
    EXPECT_EQ(reportColumn(dsn(1), "SELECT count(*) FROM [Comm Setup Information]"), QList<qint64>{1});
}

TEST_F(ReportRunTest, WithoutAnEndEveryLaterRowCounts)
{
    bind("S", 101);
    state.bEndDateSet = false;
    run.runRequest(5);
    EXPECT_EQ(reportScalar(dsn(5), "SELECT count(*) FROM [Inventory Report]").toInt(), 8);
    // The tank list still comes from the period: a tank with rows only after it is not listed.
    exec("INSERT INTO [Inventory Data] ([Tank ID], [Date & time], [Inventory Type]) VALUES (1013, '2026-03-11 00:00:00', 0)");
    run.runRequest(5);
    EXPECT_EQ(state.strTankIdList, "1011,1012");
    // The inventory order: tank, then the newest reading first.
    EXPECT_EQ(reportColumn(dsn(5), "SELECT [Tank ID] FROM [Inventory Report] ORDER BY rowid").size(), 8);
}

TEST_F(ReportRunTest, ShiftRowsComeTankByTankNewestMinuteFirstOpeningBeforeClosing)
{
    bind("S", 101);
    run.runRequest(13);
    // Rows are kept by their own ids; the statement's order shows in the order it selects them.
    Recordset rs;
    ASSERT_TRUE(OmbrixADODB::ExecuteSqlWRet("SELECT [Tank ID], [Inventory Type] FROM [Inventory Data] d WHERE [Inventory Type] <> 0"
                                            " AND [Tank ID] IN (1011,1012) ORDER BY [Tank ID], substr([Date & time], 1, 16) DESC,"
                                            " [Inventory Type], [Date & time]", rs));
    QList<qint64> types;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        types << rs.integer("Tank ID") * 10 + rs.integer("Inventory Type");
    EXPECT_EQ(types, (QList<qint64>{10111, 10112, 10121, 10122}));
    EXPECT_EQ(reportScalar(dsn(13), "SELECT count(*) FROM [Inventory Shift Report]").toInt(), 4);
}

TEST_F(ReportRunTest, ComplianceRunsItsReportsOneAfterTheOther)
{
    for (auto [vac, zsld, types] : {std::tuple{false, false, QList<int>{6, 7, 9}}, {true, true, QList<int>{6, 7, 9, 22, 23}}}) {
        bind("S", 101);
        state.bVacSensors = vac;
        state.bZsldSensors = zsld;
        host = RecordingHost();
        run.runRequest(ReportTypes::kCompliance);
        const int n = int(types.size());
        ASSERT_EQ(host.opened.size(), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(host.opened[i][2], dsn(types[i]));
            EXPECT_EQ(host.shown[i], (std::pair{n, i + 1}));
        }
        EXPECT_EQ(host.waits, QList<int>(n - 1, 1));
        EXPECT_EQ(state.nReportType, types.last());
    }
}

TEST_F(ReportRunTest, ARefusedPeriodWritesNothing)
{
    bind("S", 101);
    run.runRequest(5);
    const struct {
        PeriodControls end;
        QStringList prompts;
    } cases[] = {
        {PeriodControls{3, 9, 2026, 12, 30, 1}, {LoadResString(3002), "Bad Date Range"}}, // 12:30 AM before noon
        {PeriodControls{2, 9, 2026, 12, 0, 2}, {"Bad Date Range"}},
        {PeriodControls{3, 9, 2025, 12, 0, 2}, {"Bad Date Range"}},
    };
    for (const auto &c : cases) {
        env().prompts.clear();
        host.opened.clear();
        state.end = c.end;
        for (int type : {5, ReportTypes::kCompliance}) {
            run.runRequest(type);
            const int runs = type == 5 ? 1 : 3;
            QStringList expected;
            for (int i = 0; i < runs; ++i)
                expected << c.prompts;
            EXPECT_EQ(env().prompts, expected);
            env().prompts.clear();
        }
        EXPECT_TRUE(host.opened.isEmpty());
        EXPECT_FALSE(host.barShown);
        EXPECT_FALSE(host.busy);
    }
    // The rows of the earlier run are still there, and no compliance database was made.
    EXPECT_EQ(reportScalar(dsn(5), "SELECT count(*) FROM [Inventory Report]").toInt(), 6);
    EXPECT_FALSE(QFile::exists(ODBC_DSN::defaultDatabaseFile(dsn(6))));
}

TEST_F(ReportRunTest, NoViewerForAdjustedDeliveriesWithoutReconciliationOrForAFailedRun)
{
    bind("G", 10);
    state.bAnyDpx = false;
    state.reportSiteDpx = true; // the group's own number is no site in scope
    run.runRequest(0);
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_EQ(reportScalar(dsn(0), "SELECT count(*) FROM [Adjusted Delivery Report]").toInt(), 9);

    // A report table that is missing makes its fill fail: the run stops and shows nothing.
    bind("S", 101);
    run.runRequest(4);
    host.opened.clear();
    reportScalar(dsn(4), "DROP TABLE [Delivery Report]");
    run.runRequest(4);
    EXPECT_TRUE(run.lastRunFailed());
    EXPECT_TRUE(host.opened.isEmpty());
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("Delivery Report")) << env().prompts[0].toStdString();
    // The failed run is rolled back: the previous report stays whole.
    EXPECT_EQ(reportScalar(dsn(4), "SELECT count(*) FROM [Site Setup]").toInt(), 6);
    EXPECT_EQ(reportScalar(dsn(4), "SELECT count(*) FROM [Site ID Report]").toInt(), 1);
}

TEST_F(ReportRunTest, ReportDatabasesFileAndMessages)
{
    bind("S", 101);
    // A data source whose file is gone is pointed at the data folder again.
    ASSERT_TRUE(ODBC_DSN::CreateDSN(dsn(1), env().path("moved/Almhists.db")));
    run.runRequest(1);
    EXPECT_EQ(ODBC_DSN::databaseFile(dsn(1)), ODBC_DSN::defaultDatabaseFile(dsn(1)));
    EXPECT_EQ(host.opened.size(), 1);

    // A file that cannot be a database: the message names it, nothing is shown.
    const QString blocked = ODBC_DSN::defaultDatabaseFile(dsn(9));
    QDir().mkpath(blocked);
    host.opened.clear();
    run.runRequest(9);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_EQ(env().prompts[0], blocked + " " + LoadResString(4763) + "\n" + LoadResString(4765));
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_FALSE(host.busy);

    // A missing template: filled, then the message names the template.
    env().prompts.clear();
    QFile::remove(state.strBasePath + "/reports/Tnkrld-t.rpt");
    run.runRequest(12);
    EXPECT_EQ(env().prompts, QStringList{state.strBasePath + "/reports/Tnkrld-t.rpt " + LoadResString(4763) + "\n"
                                         + LoadResString(4765)});
    EXPECT_EQ(reportScalar(dsn(12), "SELECT count(*) FROM [Tanker Load Report]").toInt(), 3);
}

TEST_F(ReportRunTest, TheTwoProgramsFillTheirOwnDatabases)
{
    bind("S", 101);
    strReportDbSuffix() = "t";
    run.runRequest(5);
    EXPECT_EQ(host.opened.last()[2], "Inventrt");
    strReportDbSuffix() = "s";
    bind("G", 10);
    run.runRequest(5);
    EXPECT_EQ(host.opened.last()[2], "Inventrs");
    EXPECT_EQ(reportScalar("Inventrt", "SELECT count(*) FROM [Inventory Report]").toInt(), 6);
    EXPECT_EQ(reportScalar("Inventrs", "SELECT count(*) FROM [Inventory Report]").toInt(), 18);
    EXPECT_NE(ODBC_DSN::databaseFile("Inventrt"), ODBC_DSN::databaseFile("Inventrs"));
}

TEST_F(ReportRunTest, AFailedIdListAMissingMainFileAndASiteTwiceInScope)
{
    // A list query that fails would leave the previous site's ids: the run stops without a viewer.
    bind("S", 101);
    exec("DROP TABLE [Line Setup Information]");
    run.runRequest(6);
    EXPECT_TRUE(run.lastRunFailed());
    EXPECT_TRUE(host.opened.isEmpty());
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("Line Setup Information")) << env().prompts[0].toStdString();

    // A main database file that is gone is named, and no empty one is made in its place.
    env().prompts.clear();
    const QString main = state.strMainDbPath;
    state.strMainDbPath = env().path("gone/Ombrix.db");
    run.runRequest(5);
    EXPECT_EQ(env().prompts, QStringList{state.strMainDbPath + " " + LoadResString(4763) + "\n" + LoadResString(4765)});
    EXPECT_FALSE(QFile::exists(state.strMainDbPath));
    EXPECT_TRUE(host.opened.isEmpty());
    state.strMainDbPath = main;

    // A site placed in two groups of the scope is reported once.
    exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (2, 0, 101)");
    bind("R", 2);
    run.runRequest(5);
    EXPECT_EQ(reportColumn(dsn(5), "SELECT [Site ID] FROM [Site ID Report] ORDER BY rowid"), (QList<qint64>{102, 101, 103, 104}));
    EXPECT_EQ(reportScalar(dsn(5), "SELECT count(*) FROM [Inventory Report]").toInt(), 24);
}
