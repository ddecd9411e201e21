// Speed and memory of the tree rebuild of a large fleet: 10,000 sites in 500 groups on three
// levels, built from the database and shown in the main window's tree, in both sort modes.
// Reports the time of one rebuild and the peak resident memory of the process.
#include "OmbrixADODB.h"
#include "SiteManagerController.h"
#include "VornListener.h"
#include "frmSiteSelection.h"
#include "../../support/BenchMain.h"
#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {
// The loops in Fleet must yield exactly kGroups groups: 20 + 20*4 + 80*5 = 500. With 10,000 sites
// that makes 20 sites in a group.
constexpr int kSites = 10000;
constexpr int kGroups = 500;

struct Fleet {
    QTemporaryDir dir;
    Fleet()
    {
        // Set before the connection opens, so that paths taken from the environment from here on
        // lie in the temporary directory.
        qputenv("OMBRIX_HOME", dir.path().toLocal8Bit());
        qputenv("ODBCINI", (dir.path() + "/odbc.ini").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        QString error;
        OmbrixADODB::AllowDatabaseCreation(true);
        if (!OmbrixADODB::OpenConnection(QString(), &error))
            qFatal("%s", qPrintable(error));
        QSqlQuery q(OmbrixADODB::MainConnection());
        // One transaction spans the 21,000 inserts (two for a group, two for a site); without it
        // they would commit one by one.
        q.exec("BEGIN");
        // Level 1: 20 groups below the root; level 2: 4 below each; level 3: 5 below each.
        QList<int> level1, level2, all;
        int next = 10;
        // Writes the label row and the link row of one group. Site ID 0 marks the link as the
        // group's own row, and the returned id becomes the parent of the next level.
        auto group = [&](int parent) {
            const int id = next++;
            q.prepare("INSERT INTO [Group Setup Information] ([Group ID], [Label]) VALUES (?, ?)");
            q.addBindValue(id);
            q.addBindValue(QStringLiteral("Group %1").arg(id));
            q.exec();
            q.prepare("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, 0)");
            q.addBindValue(id);
            q.addBindValue(parent);
            q.exec();
            all << id;
            return id;
        };
        for (int i = 0; i < 20; ++i)
            level1 << group(2);
        for (int p : level1)
            for (int i = 0; i < 4; ++i)
                level2 << group(p);
        for (int p : level2)
            for (int i = 0; i < 5; ++i)
                group(p);
        if (all.size() != kGroups)
            qFatal("fleet has %d groups", int(all.size()));
        for (int s = 0; s < kSites; ++s) {
            const int site = 100 + s;
            q.prepare("INSERT INTO [Site Setup] ([Site ID], [Label], [Remove]) VALUES (?, ?, 0)");
            q.addBindValue(site);
            // 7919 and 10,000 share no factor, so the labels are a permutation of 0 to 9999
            // without duplicates: s = 1 gives 7919, s = 2 gives 5838.
            q.addBindValue(QStringLiteral("Site %1").arg((s * 7919) % kSites)); // labels out of id order
            q.exec();
            q.prepare("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, ?)");
            const int g = all.at(s % kGroups);
            q.addBindValue(g);
            q.addBindValue(g);
            q.addBindValue(site);
            q.exec();
        }
        q.exec("COMMIT");
    }
};

void RebuildTree(benchmark::State &state)
{
    // Static, so both sort modes share one database and its filling stays out of the timed loop.
    static Fleet fleet;
    VornListener link;
    frmSiteSelection window;
    SiteManagerController controller(window, link);
    window.setController(&controller);
    window.setAlphabeticOrder(state.range(0) != 0);
    for (auto _ : state)
        controller.RebuildTree();
    if (controller.tree.nTreeSiteCount != kSites || window.trvSite->topLevelItemCount() != 2)
        state.SkipWithError("the tree does not hold the fleet");
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // Linux reports ru_maxrss in kilobytes. It is the peak of the whole process, so the second
    // mode's figure can't fall below the first's.
    state.counters["peak_MB"] = double(ru.ru_maxrss) / 1024.0;
    state.counters["sites"] = controller.tree.nTreeSiteCount;
}
BENCHMARK(RebuildTree)->Arg(0)->Arg(1)->ArgName("alphabetic")->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char **argv)
{
    // QApplication picks its platform plugin when constructed, so this has to come first. A
    // platform set by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return BenchMain::run(argc, argv);
}
