// Speed and memory of the scheduler over a large fleet: a normal one-second tick (supervision of
// four children, tree count, queue refresh with polls running) with 100 due items among 8 queue rows
// per site, at 1,000 and 10,000 sites; and the queue window showing 10,000 open items, refreshed
// with and without a change; and a poller launch at 10,000 and 100,000 sites. Reports the time per
// call and the peak resident memory.
#include "ActiveProcessList.h"
#include "Clock.h"
#include "OmbrixADODB.h"
#include "SiteManagerController.h"
#include "VornListener.h"
#include "frmPollingQueue.h"
#include "frmSiteSelection.h"
#include "../../support/BenchMain.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QSqlQuery>
#include <QThread>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {
constexpr int kRowsPerSite = 8;

// `sites` sites under the root, 8 queue rows each; `due` of them have one due item each, of which
// the first four are in process (four pollers at work).
struct Fleet {
    QTemporaryDir dir;
    Fleet(int sites, int due)
    {
        qputenv("OMBRIX_HOME", dir.path().toLocal8Bit());
        qputenv("ODBCINI", (dir.path() + "/odbc.ini").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        OmbrixADODB::CloseConnection();
        QString error;
        OmbrixADODB::AllowDatabaseCreation(true);
        if (!OmbrixADODB::OpenConnection(dir.path() + "/data/Ombrix.db", &error))
            qFatal("%s", qPrintable(error));
        const QDateTime now = Clock::now();
        const QString past = now.addSecs(-120).toString("yyyy-MM-dd HH:mm:ss");
        const QString later = now.addSecs(3600).toString("yyyy-MM-dd HH:mm:ss");
        const QString attempt = now.addDays(-30).toString("yyyy-MM-dd HH:mm:ss");
        QSqlQuery q(OmbrixADODB::MainConnection());
        q.exec("BEGIN");
        for (int s = 0; s < sites; ++s) {
            const int site = 100 + s;
            q.prepare("INSERT INTO [Site Setup] ([Site ID], [Label], [Connection Type], [COM Port], [Remove]) VALUES (?, ?, '3', '0', 0)");
            q.addBindValue(site);
            q.addBindValue(QStringLiteral("Site %1").arg((s * 7919) % sites));
            q.exec();
            q.prepare("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (2, 2, ?)");
            q.addBindValue(site);
            q.exec();
            for (int r = 0; r < kRowsPerSite; ++r) {
                const int step = qMax(1, sites / due);
                const bool open = r == 0 && s % step == 0 && s / step < due;
                const bool polling = open && s / step < 4;
                q.prepare("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries],"
                          " [Attempts], [Poll in Process], [Current Item Polling], [Last Attempt], [Period])"
                          " VALUES (?, ?, ?, '0', 3, 0, ?, ?, ?, '1')");
                q.addBindValue(site);
                q.addBindValue(open ? past : later);
                q.addBindValue(QString::number(r + 4));
                q.addBindValue(polling ? 1 : 0);
                q.addBindValue(polling ? 1 : 0);
                q.addBindValue(attempt);
                q.exec();
            }
        }
        q.exec("COMMIT");
        q.exec("ANALYZE");
    }
};

double peakMB()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0;
}

// Resident memory now (MB), from the kernel's page count.
double residentMB()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Manager {
    VornListener link;
    frmSiteSelection window;
    SiteManagerController controller{window, link};
    Manager()
    {
        window.setController(&controller);
        controller.RebuildTree();
        controller.state.bVornReady = true;
    }
};

void NormalTick(benchmark::State &state)
{
    auto fleet = std::make_unique<Fleet>(int(state.range(0)), 100);
    Manager m;
    // Four children that are not pollers: the supervision asks each for its state every tick.
    for (int site = 100; site < 104; ++site)
        m.controller.processes.LaunchSiteProgram(QStringLiteral("/bin/sleep"), site, false);
    m.controller.state.nTickCount = 1;
    for (auto _ : state) {
        m.controller.state.SecondsUntilRefreshQueue = 1000; // a normal tick, no launch pass
        m.controller.onTick();
    }
    state.counters["open_items"] = m.controller.queue.NumItemsOpen;
    state.counters["listed"] = m.controller.queue.nodes().size();
    state.counters["peak_MB"] = peakMB();
    m.controller.processes.EndAllChildren();
}
BENCHMARK(NormalTick)->Arg(1000)->Arg(10000)->Arg(100000)->ArgName("sites")->Unit(benchmark::kMillisecond)->MinTime(2.0);

void QueueWindowRefresh(benchmark::State &state)
{
    const bool changed = state.range(0) != 0;
    auto fleet = std::make_unique<Fleet>(10000, 10000);
    Manager m;
    frmPollingQueue window(m.controller);
    window.show();
    QSqlQuery q(OmbrixADODB::MainConnection());
    const QString past = Clock::now().addSecs(-120).toString("yyyy-MM-dd HH:mm:ss");
    const QString later = Clock::now().addSecs(3600).toString("yyyy-MM-dd HH:mm:ss");
    bool in = true;
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            in = !in; // one item leaves or comes back
            q.prepare("UPDATE [Polling Queue] SET [Date & time] = ? WHERE [Site ID] = 100 AND [Data Type] = '4'");
            q.addBindValue(in ? past : later);
            q.exec();
            state.ResumeTiming();
        }
        window.RefreshQueue();
    }
    state.counters["shown"] = window.trvPollingQueueView->topLevelItemCount();
    state.counters["rebuilds"] = window.viewRebuilds();
    state.counters["peak_MB"] = peakMB();
}
// The working list alone (window hidden), 10,000 open items.
void QueueListRefresh(benchmark::State &state)
{
    auto fleet = std::make_unique<Fleet>(10000, 10000);
    Manager m;
    for (auto _ : state)
        m.controller.queue.RefreshQueue();
    state.counters["listed"] = m.controller.queue.nodes().size();
}
BENCHMARK(QueueListRefresh)->Unit(benchmark::kMillisecond)->Iterations(10);

// A launch pass starts a poller 6 seconds after the last launch: what the launch itself costs
// (the site's settings, the supervision, the process start) stretches that spacing. 100 launches of
// a poller that ends at once, each on a site of its own (the wait for its end is not timed); memory
// is read before and after. The pollers an hour are counted from the real site manager's starts
// (bench_fleet).
void PollerLaunch(benchmark::State &state)
{
    auto fleet = std::make_unique<Fleet>(int(state.range(0)), 100);
    const QString programs = fleet->dir.path() + QStringLiteral("/programs");
    QDir().mkpath(programs);
    QFile poller(programs + QStringLiteral("/ombrix_p"));
    poller.open(QIODevice::WriteOnly);
    poller.write("#!/bin/sh\nexit 0\n");
    poller.close();
    poller.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("OMBRIX_CHILD_PROGRAM_FOLDER", programs.toLocal8Bit());
    Manager m;
    ActiveProcessList &processes = m.controller.processes;
    qint32 site = 100;
    const auto launchOne = [&](qint64 *launchNs) {
        QElapsedTimer t;
        t.start();
        const int result = processes.LaunchSiteProgram(ActiveProcessList::PollerPath(), site++, false);
        if (launchNs)
            *launchNs += t.nsecsElapsed();
        if (result != ActiveProcessList::Started)
            return false;
        QElapsedTimer wait; // until the poller's slot is free again
        wait.start();
        for (bool busy = true; busy && wait.elapsed() < 10000;) {
            QCoreApplication::processEvents(); // the child's end reaches its QProcess here
            processes.CleanActiveProcessList();
            busy = false;
            for (int i = 0; i < processes.size(); ++i)
                busy = busy || !processes.slot(i).isFree();
            if (busy)
                QThread::msleep(2);
        }
        return true;
    };
    for (int i = 0; i < 5; ++i) // the first launches load what every launch uses
        launchOne(nullptr);
    const double before = residentMB();
    qint64 launchNs = 0, launches = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            if (!launchOne(&launchNs)) {
                state.SkipWithError("a launch failed (no free slot, or the poller did not start)");
                break;
            }
            ++launches;
        }
    }
    const double meanSeconds = launches ? double(launchNs) / double(launches) / 1e9 : 0;
    state.counters["launch_ms"] = meanSeconds * 1000.0;
    state.counters["rss_before_MB"] = before;
    state.counters["rss_growth_MB"] = residentMB() - before;
    state.counters["peak_MB"] = peakMB();
    qunsetenv("OMBRIX_CHILD_PROGRAM_FOLDER");
}
BENCHMARK(PollerLaunch)->Arg(10000)->Arg(100000)->ArgName("sites")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK(QueueWindowRefresh)->Arg(0)->Arg(1)->ArgName("changed")->Unit(benchmark::kMillisecond)->Iterations(10);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return BenchMain::run(argc, argv);
}
