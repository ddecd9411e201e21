// Speed and memory of the tree markers and the unviewed-alarms window on a large fleet: 10,000
// sites in 100 groups, 1,000 unviewed rows, 20,000 calibration files. Reports the time of a marker
// pass without the web application, the longest stall of the user-interface thread while a round
// of questions waits on a slow web application (vornsim), the fill of View Errors with 10,000
// unviewed rows, and the peak resident memory.
#include "KelmoState.h"
#include "OmbrixADODB.h"
#include "SettingsStore.h"
#include "SiteManagerState.h"
#include "SiteTree.h"
#include "TreeMarkers.h"
#include "frmAlarms.h"
#include "modTabulonSupport.h"
#include "ombrixdb.h"
#include "../../support/BenchMain.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {
constexpr int kSites = 10000, kGroups = 100, kRows = 1000, kFiles = 20000, kViewRows = 10000;

// Linux reports ru_maxrss in kilobytes, hence the division. The value is the peak of the whole
// process so far, so a later benchmark also includes what earlier ones used.
void peak(benchmark::State &state)
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_MB"] = double(ru.ru_maxrss) / 1024.0;
}

// The data the benchmarks share through world(). ViewErrorsFill replaces the alarm rows, so it is
// registered last, after the benchmarks that need the original ones.
struct World {
    QTemporaryDir dir;
    SiteTree tree;
    SiteManagerState state;
    World()
    {
        // The environment is set before the database is opened or a setting is read, so that both
        // land in the temporary folder and not in the user's own.
        qputenv("OMBRIX_HOME", dir.path().toLocal8Bit());
        qputenv("ODBCINI", (dir.path() + "/odbc.ini").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        QString error;
        OmbrixADODB::AllowDatabaseCreation(true);
        if (!OmbrixADODB::OpenConnection(QString(), &error))
            qFatal("%s", qPrintable(error));
        QSqlQuery q(OmbrixADODB::MainConnection());
        // One transaction around all inserts; otherwise each of the many thousand rows would be
        // committed by itself.
        q.exec("BEGIN");
        q.exec("DELETE FROM [Alarm Type Information]");
        q.exec("INSERT INTO [Alarm Type Information] ([Alarm Category], [Alarm Type], [Alarm Level], [Alarm Text Code])"
               " VALUES ('02', '05', 2, 1004), ('03', '01', 1, 1007)");
        for (int g = 0; g < kGroups; ++g) {
            q.prepare("INSERT INTO [Group Setup Information] ([Group ID], [Label]) VALUES (?, ?)");
            q.addBindValue(10 + g);
            q.addBindValue(QStringLiteral("Region %1").arg(g));
            q.exec();
            q.prepare("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, 0)");
            q.addBindValue(10 + g);
            // The first ten groups hang on group 2 and the others on one of those ten: g = 37 is
            // group 47 under group 17.
            q.addBindValue(g < 10 ? 2 : 10 + g % 10); // two levels
            q.exec();
        }
        for (int s = 0; s < kSites; ++s) {
            q.prepare("INSERT INTO [Site Setup] ([Site ID], [Label], [Remove]) VALUES (?, ?, 0)");
            q.addBindValue(100 + s);
            q.addBindValue(QStringLiteral("Station %1").arg(s));
            q.exec();
            q.prepare("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, ?)");
            // Spreads the sites evenly, 100 to a group: s = 250 is site 350 in group 60.
            q.addBindValue(10 + s % kGroups);
            q.addBindValue(10 + s % kGroups);
            q.addBindValue(100 + s);
            q.exec();
        }
        // 37 shares no factor with 10,000, so the 1,000 rows fall on 1,000 different sites: r =
        // 300 gives 11100 % 10000 = 1100, site 1200. Every third row is of the level 1 type, the
        // others of level 2.
        for (int r = 0; r < kRows; ++r)
            addRow(q, 100 + (r * 37) % kSites, r % 3 ? "02" : "03", r % 3 ? "05" : "01");
        q.exec("COMMIT");
        // Loaded only after the commit, and after a reset, so that the types are the two inserted
        // above.
        ombrixdb::ResetAlarmTypeInformation();
        ombrixdb::LoadAlarmTypeInformation();
        // The processor installed, with its folder full of result files of every site.
        const QString base = dir.path() + "/tabulon";
        QDir().mkpath(base + "/txtfiles");
        QFile ini(base + "/TabulonFileProcessor.ini");
        ini.open(QIODevice::WriteOnly);
        ini.write("[local]\nbasepath=" + base.toLocal8Bit() + "/\n");
        ini.close();
        modTabulonSupport::resetForTest(base);
        static const char *kinds[] = {"ERR", "HST", "DGN", "OUT"};
        // Two files for each site, told apart by 1000 or 1001 in the name. For f = 12345 the site
        // is 2445, the number 1001 and the kind (1763 % 4 = 3) OUT: "002445_20261001abcd.OUT".
        for (int f = 0; f < kFiles; ++f) {
            QFile file(QStringLiteral("%1/txtfiles/%2_2026%3abcd.%4")
                           .arg(base)
                           .arg(100 + f % kSites, 6, 10, QLatin1Char('0'))
                           .arg(1000 + f / kSites, 4, 10, QLatin1Char('0'))
                           .arg(QLatin1String(kinds[(f / 7) % 4])));
            // The files stay empty; opening them for writing is enough to create them.
            file.open(QIODevice::WriteOnly);
        }
        tree.RebuildTree(false);
    }
    // Adds one unviewed row. The caller supplies the query and the transaction around it.
    static void addRow(QSqlQuery &q, int site, const char *category, const char *type)
    {
        q.prepare("INSERT INTO [Alarm Data] ([Site ID], [Device ID], [Alarm Category], [Alarm Type], [Priority Code],"
                  " [Alarm Viewed]) VALUES (?, 1, ?, ?, '3', 0)");
        q.addBindValue(site);
        q.addBindValue(QLatin1String(category));
        q.addBindValue(QLatin1String(type));
        q.exec();
    }
};

World &world() { return BenchMain::shared<World>(); }

void MarkerPass(benchmark::State &state)
{
    World &w = world();
    // Keeps the web application out of the pass, so the time is that of the local work alone.
    w.state.bVornReady = false;
    TreeMarkers markers(w.tree, w.state, [] {});
    for (auto _ : state)
        markers.CheckForAlarmsAndWarnings();
    state.counters["sites"] = w.tree.nTreeSiteCount;
    state.counters["alarm_sites"] = double(markers.lstAlarmSites().size());
    peak(state);
}
BENCHMARK(MarkerPass)->Unit(benchmark::kMillisecond)->Iterations(5);

// The tick's call of a pass while the web application answers each question after 2 s: the time
// of the call itself and the longest gap of a 10 ms timer over the next 3 s.
void PassWithSlowWebApplication(benchmark::State &state)
{
    World &w = world();
    const QString ini = w.dir.path() + "/vorn.ini";
    QFile f(ini);
    f.open(QIODevice::WriteOnly);
    f.write("[UnviewedAlarmsExist]\nreply=ALARM\nwait=2000\n");
    f.close();
    QProcess vorn;
    vorn.start(QCoreApplication::applicationDirPath() + "/vornsim", {"--behaviour", ini});
    QByteArray out;
    // Gives up after 10 s without output; the missing address below then ends the benchmark.
    while (!out.contains("ready") && vorn.waitForReadyRead(10000))
        out += vorn.readAllStandardOutput();
    const int at = out.indexOf("127.0.0.1:");
    if (at < 0) {
        // Returns before the ready flag is set, so the shared state needs no undoing.
        state.SkipWithError("vornsim did not start");
        return;
    }
    const int port = out.mid(at + 10, out.indexOf('\n', at) - at - 10).trimmed().toInt();
    SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "HTTPPort", QString::number(port));
    modKelmo::vars().LocalIPText = "127.0.0.1";
    w.state.bVornReady = true;
    double callMs = 0, stallMs = 0;
    for (auto _ : state) {
        TreeMarkers markers(w.tree, w.state, [] {});
        QElapsedTimer t;
        t.start();
        markers.CheckForAlarmsAndWarnings();
        callMs = double(t.nsecsElapsed()) / 1e6;
        QElapsedTimer gap;
        // Starts after the call, so the call's own time is reported as call_ms and does not count
        // as a stall.
        gap.start();
        qint64 worst = 0;
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // restart() returns the milliseconds since the previous tick, about 10 when the thread
            // is free; a blocked thread shows up as one long gap.
            worst = std::max(worst, gap.restart());
        });
        tick.start();
        // Runs for 3 s beyond the call, longer than the 2 s a reply takes, so the handling of the
        // first answers falls inside the measured time.
        while (t.elapsed() < 3000 + callMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        stallMs = double(worst);
        // Drops the questions still open before the markers object goes out of scope.
        markers.web().cancelAll();
    }
    w.state.bVornReady = false;
    vorn.kill();
    vorn.waitForFinished();
    // The counters are the result here: the time of the iteration itself is mostly the fixed 3 s
    // wait.
    state.counters["call_ms"] = callMs;
    state.counters["worst_gap_ms"] = stallMs;
    peak(state);
}
BENCHMARK(PassWithSlowWebApplication)->Unit(benchmark::kMillisecond)->Iterations(1);

void ViewErrorsFill(benchmark::State &state)
{
    World &w = world();
    {
        // Puts one unviewed row on each of the 10,000 sites, outside the timed loop; the inner
        // scope ends the query before the window is built.
        QSqlQuery q(OmbrixADODB::MainConnection());
        q.exec("BEGIN");
        q.exec("DELETE FROM [Alarm Data]");
        for (int r = 0; r < kViewRows; ++r)
            World::addRow(q, 100 + r % kSites, r % 3 ? "02" : "03", r % 3 ? "05" : "01");
        q.exec("COMMIT");
    }
    frmAlarms window(w.tree);
    // The same window is filled again each time, so later rounds also include replacing the
    // previous content.
    for (auto _ : state)
        window.FillAlarmLists();
    state.counters["shown"] = window.trvAlarms->topLevelItemCount() + window.trvWarnings->topLevelItemCount();
    peak(state);
}
BENCHMARK(ViewErrorsFill)->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks the platform when it is constructed. A platform
    // the caller has set is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return BenchMain::run(argc, argv);
}
