// Speed of the tree's commands on a large fleet: 10,000 sites in 500 groups on three levels (every
// 50th site a box site). A right click on the root (its menu with the box flags of all sites), the
// Reports button on the root (box flags, then its Tanks/Dispensers menu), and a drop of a site onto a
// group with the rebuild that follows.
#include "OmbrixADODB.h"
#include "SiteManagerController.h"
#include "SiteManagerWindows.h"
#include "SiteTreeCommands.h"
#include "TreeRefresh.h"
#include "VornListener.h"
#include "frmSiteSelection.h"
#include "modModelessMsgBox.h"
#include "../../support/BenchMain.h"
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {
constexpr int kSites = 10000;

// Holds the fleet and the window that the benchmarks work on. The constructor fills a temporary
// database, builds the tree from it and shows it, so none of that is repeated per iteration.
struct World : private TreeRefresh {
    QTemporaryDir dir;
    VornListener link;
    frmSiteSelection window;
    std::unique_ptr<SiteManagerController> controller;
    SiteManagerWindows windows;
    std::unique_ptr<SiteTreeCommands> commands;

    World()
    {
        // These variables must be set before the connection is opened, so that what is read from
        // them then leads to the temporary folder and not to the user's own set-up.
        qputenv("OMBRIX_HOME", dir.path().toLocal8Bit());
        qputenv("ODBCINI", (dir.path() + "/odbc.ini").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        // Answers a message box with its default result, since nobody is there to click and a
        // waiting box would stop the run.
        modModelessMsgBox::setHandler([](const QString &, int style, const QString &) { return modModelessMsgBox::defaultResult(style); });
        QString error;
        OmbrixADODB::AllowDatabaseCreation(true);
        if (!OmbrixADODB::OpenConnection(QString(), &error))
            qFatal("%s", qPrintable(error));
        QSqlQuery q(OmbrixADODB::MainConnection());
        // One transaction spans the more than 20,000 inserts, which would otherwise be committed
        // one by one.
        q.exec("BEGIN");
        QList<int> level1, level2, all;
        int next = 10;
        // Adds a group under `parent` and returns its ID, so that the next level can hang below
        // it. `all` keeps the order of creation.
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
        // 20 + 80 + 400 groups make 500: IDs 10 to 29 below the root, 30 to 109 on the second
        // level, 110 to 509 on the third.
        for (int i = 0; i < 20; ++i)
            level1 << group(2);
        for (int p : level1)
            for (int i = 0; i < 4; ++i)
                level2 << group(p);
        for (int p : level2)
            for (int i = 0; i < 5; ++i)
                group(p);
        // Sites are dealt out in turn, 20 to a group. Site 0 gets ID 100 and lands in group 10,
        // the pair that DropSiteWithRebuild looks for. Site and group IDs overlap, so the S or G
        // of a tag is what tells them apart.
        for (int s = 0; s < kSites; ++s) {
            q.prepare("INSERT INTO [Site Setup] ([Site ID], [Label], [Remove], [DispType]) VALUES (?, ?, 0, ?)");
            q.addBindValue(100 + s);
            q.addBindValue(QStringLiteral("Site %1").arg(s));
            // Gives 200 box sites. As 50 divides the 500 groups, they gather in ten groups made up
            // wholly of box sites, the first being group 59 (s = 49, 549 and so on).
            q.addBindValue(s % 50 == 49 ? QStringLiteral("1") : QStringLiteral("0"));
            q.exec();
            q.prepare("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, ?)");
            const int g = all.at(s % all.size());
            q.addBindValue(g);
            q.addBindValue(g);
            q.addBindValue(100 + s);
            q.exec();
        }
        q.exec("COMMIT");
        controller = std::make_unique<SiteManagerController>(window, link);
        controller->setParts(SiteManagerParts{nullptr, nullptr, nullptr, this});
        window.setController(controller.get());
        commands = std::make_unique<SiteTreeCommands>(window, *controller, windows);
        window.resize(700, 600);
        window.show();
        controller->RebuildTree();
    }
    // The marker requests do nothing here, so the timings leave that work out.
    void CheckForAlarmsAndWarnings() override {}
    void PropagateGroupMarkers() override {}
    void EnableButtonsForRoot() override
    {
        // The controller gets this object as its tree part before the commands exist, so a request
        // may come while the pointer is still null.
        if (commands)
            commands->EnableButtonsForRoot();
    }
    void EnableButtonsForNode(const QString &tag) override
    {
        if (commands)
            commands->EnableButtonsForNode(tag);
    }
    void mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButton b, Qt::MouseButtons held)
    {
        QWidget *vp = window.trvSite->viewport();
        QMouseEvent e(type, QPointF(pos), QPointF(vp->mapToGlobal(pos)), b, held, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    QPoint at(int node)
    {
        // Scrolls first, because visualItemRect depends on the scroll position.
        window.trvSite->scrollToItem(window.nodeItem(node));
        return window.trvSite->visualItemRect(window.nodeItem(node)).center();
    }
};

World &world() { return BenchMain::shared<World>(); }

void RightClickRoot(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state) {
        const QPoint p = w.at(2);
        // The press alone has to open the menu; no release is sent.
        w.mouse(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        if (!w.commands->mnuRoot->isVisible())
            state.SkipWithError("no menu");
        // Hidden again so that the next round has to open it anew.
        w.commands->mnuRoot->hide();
    }
}
// A fixed count replaces the library's own search for a suitable number of rounds.
BENCHMARK(RightClickRoot)->Unit(benchmark::kMillisecond)->Iterations(5);

void ReportsOnRoot(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state) {
        // The command is called without a click, so the root is made current first.
        w.window.trvSite->setCurrentItem(w.window.nodeItem(2));
        w.commands->ReportsButton();
        if (!w.commands->mnuReports->isVisible())
            state.SkipWithError("no menu");
        w.commands->mnuReports->hide();
    }
}
BENCHMARK(ReportsOnRoot)->Unit(benchmark::kMillisecond)->Iterations(5);

void DropSiteWithRebuild(benchmark::State &state)
{
    World &w = world();
    int round = 0;
    for (auto _ : state) {
        // The first site node below the first group, dropped alternately on the root and on that group.
        const SiteTree &tree = w.controller->tree;
        int siteNode = 0;
        // Searched anew in each round, because a drop and its rebuild shift the node numbers.
        for (int i = 3; i <= tree.nodeCount() && !siteNode; ++i)
            if (tree.node(i).tag == QLatin1String("S100"))
                siteNode = i;
        int target = 2;
        // Rounds 0 and 2 drop on the root, 1 and 3 on group 10. The site starts in group 10, so
        // each drop changes its parent and four rounds bring it home.
        if (round++ % 2)
            for (int i = 3; i <= tree.nodeCount(); ++i)
                if (tree.node(i).tag == QLatin1String("G10"))
                    target = i;
        const QPoint from = w.at(siteNode);
        w.mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        w.mouse(QEvent::MouseMove, from + QPoint(0, 2), Qt::NoButton, Qt::LeftButton);
        // The target can lie far outside the view, so the tree is scrolled with the button held
        // and `to` is measured afterwards. `from` is stale from here on.
        w.window.trvSite->scrollToItem(w.window.nodeItem(target));
        const QPoint to = w.window.trvSite->visualItemRect(w.window.nodeItem(target)).center();
        w.mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        w.mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // Checked once after the timing: moving a site must leave the count at 10,000.
    if (w.controller->tree.nTreeSiteCount != kSites)
        state.SkipWithError("the tree lost sites");
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // Linux gives ru_maxrss in kilobytes, so 204800 shows as 200. It is the peak of the whole
    // process, with the building of the fleet included.
    state.counters["peak_MB"] = double(ru.ru_maxrss) / 1024.0;
}
BENCHMARK(DropSiteWithRebuild)->Unit(benchmark::kMillisecond)->Iterations(4);
}

int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks its platform when constructed. A value already
    // set is kept; otherwise no display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return BenchMain::run(argc, argv);
}
