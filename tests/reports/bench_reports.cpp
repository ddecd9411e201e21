// Report runs over a main database of 1,000,000 [Inventory Data] rows (100 sites of 16 tanks, one
// reading an hour) through the real ODBC driver: one site over all its rows, the root over one
// day, and the root over every row (to show that memory stays flat). Reports the time to the
// viewer hand-off, rows copied per second, the peak memory, and the tank list's query plan; then
// the viewer over a report of about 100,000 rows: page 1, and the PDF's pages per second.
#include "Clock.h"
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "ReportIdLists.h"
#include "ReportLayout.h"
#include "ReportPages.h"
#include "ReportRun.h"
#include "modModelessMsgBox.h"
#include "../support/BenchMain.h"
#include "../support/BenchWorld.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <cstdio>

namespace {
// The hourly readings start at 2026-01-01 00:00 and the last is 624 hours later, at 2026-01-27
// 00:00, so a period up to 1 February takes in all of them.
constexpr int kSites = 100, kTanks = 16, kHours = 625; // 1,000,000 rows

// ru_maxrss is in KiB on Linux, hence the division. It is a high-water mark that never falls: a
// difference of two calls shows only growth beyond the earlier peak, and a large benchmark hides
// the use of smaller ones after it.
double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// A window that does nothing, so a run is timed without progress drawing or waits. handoffMs stays
// -1 until the viewer is asked for, which is how run() notices a run that never got there. The
// clock must be started before the run for the value to mean anything.
class TimingHost : public ReportRunHost {
public:
    QElapsedTimer clock;
    qint64 handoffMs = -1;
    void BumpProgress() override {}
    void setProgress(int) override {}
    void setProgressVisible(bool) override {}
    void setBusy(bool) override {}
    void waitSeconds(int) override {}
    void OpenReportViewer(const QString &, const QString &, const QString &) override { handoffMs = clock.elapsed(); }
    void ShowReportViewer(int, int) override {}
};

// Sites get the IDs 1001 to 1100. Tank x, counted from 0 to 1599, gets ID 100 + x, site 1001 + x /
// 16 and number x % 16 + 1: x = 17 is tank 117, number 2 at site 1002. The filters on IDs above
// 1000 keep rows of other sites out of the generated data.
struct World {
    BenchWorld base; // the private base folder and its database, made as an installation does
    World()
    {
        if (!base.isOpen())
            qFatal("%s", qPrintable(base.error()));
        // Closed while the other process writes to the same database file, and opened again once
        // the rows are in.
        OmbrixADODB::CloseConnection();
        // The rows are made by the sqlite3 program, so their making counts nothing in this process.
        const QString sql = QStringLiteral(
            "BEGIN;\n"
            "WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < %1)"
            " INSERT INTO [Site Setup] ([Site ID], [Label], [Type]) SELECT 1000 + x, 'Site ' || x, '1' FROM s;\n"
            "INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) SELECT 2, 0, [Site ID] FROM [Site Setup]"
            " WHERE [Site ID] > 1000;\n"
            "WITH RECURSIVE t(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM t WHERE x < %1 * %2 - 1)"
            " INSERT INTO [Tank Setup Information] ([Tank ID], [Site ID], [Tank Number], [Active Flag])"
            " SELECT 100 + x, 1001 + x / %2, x % %2 + 1, 2 FROM t;\n"
            "WITH RECURSIVE h(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM h WHERE x < %3 - 1)"
            " INSERT INTO [Inventory Data] ([Tank ID], [Date & time], [Inventory Type], [Volume])"
            " SELECT t.[Tank ID], strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || h.x || ' hours'), 0, 1000 + h.x"
            " FROM [Tank Setup Information] t, h WHERE t.[Site ID] > 1000 ORDER BY t.[Tank ID], h.x;\n"
            "COMMIT;\n").arg(kSites).arg(kTanks).arg(kHours);
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {ODBC_DSN::defaultDatabaseFile(QStringLiteral("Ombrix"))});
        p.write(sql.toUtf8());
        // The end of input is what makes sqlite3 finish; without it the unlimited wait below would
        // never return.
        p.closeWriteChannel();
        p.waitForFinished(-1);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            qFatal("sqlite3 could not make the rows: %s", p.readAllStandardError().constData());
        if (QString error; !OmbrixADODB::OpenConnection(QString(), &error))
            qFatal("%s", qPrintable(error));
        // The template is an empty file. The viewer benchmarks load their layout from the
        // application's own folder instead.
        QDir().mkpath(base.path() + QStringLiteral("/program/reports"));
        QFile(base.path() + QStringLiteral("/program/reports/Inventor.rpt")).open(QIODevice::WriteOnly);
        strReportDbSuffix() = QStringLiteral("s");
    }
};

World &world() { return BenchMain::shared<World>(); }

// Times the inventory report for one node, kind "S" for a site and "R" for the root. The order
// counts: the rows are counted and the warm-up is done before the memory baseline is taken, so the
// counters describe the timed runs alone.
void run(benchmark::State &state, const char *kind, qint32 node, const PeriodControls &start, const PeriodControls &end)
{
    World &w = world();
    ReportState s;
    s.strNodeKind = QString::fromLatin1(kind);
    s.lNodeId = node;
    s.strBasePath = w.base.path() + QStringLiteral("/program");
    s.strMainDbPath = OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn);
    s.start = start;
    s.end = end;
    s.bEndDateSet = true;
    // The rows the run copies, counted once on the main connection.
    QSqlQuery q(OmbrixADODB::MainConnection());
    // For the root the second half of the OR lifts the site filter, because node 2 is a group and
    // matches no site. BETWEEN takes in both ends, so one day from midnight to midnight is 25
    // readings a tank.
    q.exec(QStringLiteral("SELECT count(*) FROM [Inventory Data] d, [Tank Setup Information] t WHERE d.[Tank ID] = t.[Tank ID]"
                          " AND (t.[Site ID] = %1 OR '%2' = 'R') AND d.[Date & time] BETWEEN '%3' AND '%4'")
               .arg(node).arg(QLatin1String(kind))
               .arg(ReportPeriod::moment(start).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                    ReportPeriod::moment(end).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    q.next();
    const qint64 perRun = q.value(0).toLongLong();
    {
        // Kept out of the loop so that creating the database doesn't count in the first timed run.
        // Its clock is never started, and its hand-off time isn't read.
        TimingHost warm; // the first run makes the report database
        ReportRun(s, warm).runRequest(5);
    }
    const double before = peakMb();
    qint64 rows = 0, ms = 0, handoff = 0;
    for (auto _ : state) {
        // A new host for each run puts handoffMs back to -1, so an earlier hand-off can't hide a
        // run that made none.
        TimingHost host;
        ReportRun report(s, host);
        host.clock.start();
        report.runRequest(5);
        ms += host.clock.elapsed();
        // Keeps the slowest hand-off, while ms adds up whole requests, including what runRequest()
        // does after the viewer call.
        handoff = std::max(handoff, host.handoffMs);
        if (report.lastRunFailed() || host.handoffMs < 0)
            state.SkipWithError("the run failed");
        rows += perRun;
    }
    state.counters["handoff_max_ms"] = double(handoff);
    state.counters["rows"] = double(rows) / double(state.iterations());
    // Worked out from the summed request times, so the making of the host and the report isn't in
    // the rate. A total below one millisecond gives 0 instead of a division by zero.
    state.counters["rows/s"] = ms > 0 ? double(rows) * 1000.0 / double(ms) : 0;
    state.counters["peak_MB"] = peakMb();
    state.counters["peak_growth_MB"] = peakMb() - before;
}

void BM_InventorySiteAllRows(benchmark::State &state)
{
    // The controls are month, day, year, hour, minute and half of the day (1 for AM), so 12, 0, 1
    // is midnight. 16 tanks with 625 readings make 10,000 rows.
    run(state, "S", 1001, PeriodControls{1, 1, 2026, 12, 0, 1}, PeriodControls{2, 1, 2026, 12, 0, 1});
}
void BM_InventoryRootOneDay(benchmark::State &state)
{
    // 25 readings for each of 1,600 tanks make 40,000 rows.
    run(state, "R", 2, PeriodControls{1, 10, 2026, 12, 0, 1}, PeriodControls{1, 11, 2026, 12, 0, 1});
}
void BM_InventoryRootAllRows(benchmark::State &state)
{
    run(state, "R", 2, PeriodControls{1, 1, 2026, 12, 0, 1}, PeriodControls{2, 1, 2026, 12, 0, 1});
}
// Fixed iteration counts keep these long runs from being repeated until the library is satisfied.
// Real time is used because waiting for the disk or for another process doesn't show in CPU time.
BENCHMARK(BM_InventorySiteAllRows)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InventoryRootOneDay)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InventoryRootAllRows)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The viewer over a report of about 100,000 inventory rows (the root over 63 hours): page 1 laid
// out and drawn at 70 %, then every page written to PDF.
struct ViewerWorld {
    QSqlDatabase db;
    ReportLayout layout;
    ReportHead head;
    ViewerWorld()
    {
        // Must come first: it makes the rows and opens the main connection that the report run
        // needs.
        World &w = world();
        ReportState s;
        s.strNodeKind = QStringLiteral("R");
        s.lNodeId = 2;
        s.strBasePath = w.base.path() + QStringLiteral("/program");
        s.strMainDbPath = OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn);
        s.start = PeriodControls{1, 1, 2026, 12, 0, 1};
        // 2 PM on 3 January is 62 hours after the start. With both ends counted that is 63
        // readings for each of 1,600 tanks, 100,800 rows.
        s.end = PeriodControls{1, 3, 2026, 2, 0, 2};
        s.bEndDateSet = true;
        TimingHost host;
        ReportRun(s, host).runRequest(5);
        // The name is the database base "Inventr" plus the suffix "s" set in World. The connection
        // stays open, since both viewer benchmarks read through it.
        OmbrixADODB::OpenDataSource(QStringLiteral("Inventrs"), QStringLiteral("viewer"), QString());
        db = QSqlDatabase::database(QStringLiteral("viewer"));
        ReportLayout::load(QCoreApplication::applicationDirPath() + QStringLiteral("/reports/Inventor.rpt"), layout);
        head = ReportHead{QStringLiteral("Inventory"), ReportPeriod::moment(s.start), ReportPeriod::moment(s.end),
                          QDateTime::currentDateTime(), QString()};
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT count(*) FROM [Inventory Report]"));
        q.next();
        rows = q.value(0).toLongLong();
        std::printf("viewer report rows: %lld\n", rows);
    }
    // Stays 0 when the count can't be read, and both viewer benchmarks then report an error
    // instead of timing an empty report.
    qint64 rows = 0;
};

ViewerWorld &viewerWorld() { return BenchMain::shared<ViewerWorld>(); }

void BM_ViewerFirstPage(benchmark::State &state)
{
    ViewerWorld &w = viewerWorld();
    if (w.rows == 0)
        state.SkipWithError("the report has no rows");
    const double before = peakMb();
    for (auto _ : state) {
        // Made anew in each iteration, so the time includes opening the report and no page is left
        // over from the iteration before.
        ReportPages pages(w.layout, w.db, w.head);
        pages.open();
        if (pages.renderPage(1, 0.7).isNull())
            state.SkipWithError("no page 1");
    }
    state.counters["peak_MB"] = peakMb();
    state.counters["peak_growth_MB"] = peakMb() - before;
}
BENCHMARK(BM_ViewerFirstPage)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewerPdf(benchmark::State &state)
{
    ViewerWorld &w = viewerWorld();
    if (w.rows == 0)
        state.SkipWithError("the report has no rows");
    const double before = peakMb();
    qint64 pagesWritten = 0;
    for (auto _ : state) {
        ReportPages pages(w.layout, w.db, w.head);
        pages.open();
        if (!pages.writePdf(world().base.path() + QStringLiteral("/report.pdf")))
            state.SkipWithError("the PDF was not written");
        // After writePdf() the current page number is taken as the count of pages written.
        pagesWritten += pages.pageNumber();
    }
    state.counters["pages"] = double(pagesWritten) / double(state.iterations());
    // The library divides this counter by the measured time, which is real time here, so opening
    // the report is part of the rate.
    state.counters["pages/s"] = benchmark::Counter(double(pagesWritten), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMb();
    state.counters["peak_growth_MB"] = peakMb() - before;
}
BENCHMARK(BM_ViewerPdf)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plan of the inventory tank list: an index search per tank, no scan of [Inventory Data].
void printTankListPlan()
{
    // Called for its effect: the database must be filled and the main connection open before the
    // plan is asked for.
    world();
    QSqlQuery q(OmbrixADODB::MainConnection());
    q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + ReportIdLists::tankListQuery(5));
    // Bound by position: the site, then the start and the end of the period. The statement is only
    // explained, not run.
    for (const QVariant &v : {QVariant(1001), QVariant(QStringLiteral("2026-01-10 00:00:00")),
                              QVariant(QStringLiteral("2026-01-11 00:00:00"))})
        q.addBindValue(v);
    q.exec();
    bool scan = false;
    std::printf("tank list plan:\n");
    while (q.next()) {
        // The fourth column of SQLite's plan rows holds the readable step. It begins with SEARCH
        // for a lookup by key or index and with SCAN for a pass over a whole table or index,
        // whichever table that is.
        const QString detail = q.value(3).toString();
        scan = scan || detail.startsWith(QLatin1String("SCAN"));
        std::printf("  %s\n", qPrintable(detail));
    }
    std::printf("tank list full scan: %s\n", scan ? "yes" : "no");
}
}

int main(int argc, char **argv)
{
    // Must be set before QApplication is made, which picks its platform then; offscreen lets the
    // pages be drawn without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Builds the world as well, so the making of the rows falls outside the benchmarks.
    printTankListPlan();
    return BenchMain::run(argc, argv);
}
