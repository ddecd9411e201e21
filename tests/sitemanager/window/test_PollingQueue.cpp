#include "Clock.h"
#include "PollingQueueList.h"
#include "QueueSql.h"
#include "SchedulerFixture.h"
#include "SiteManagerController.h"
#include "StringTable.h"
#include "VornListener.h"
#include "frmPollingQueue.h"
#include "frmSiteSelection.h"
#include "modModelessMsgBox.h"
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {
QString label(qint32 id) { return QStringLiteral("Site %1").arg(id); }
}

class QueueList : public SchedulerTest {
protected:
    PollingQueueList list{label};
};

// Being polled, waiting in a running poll, then open items; what is not open is neither listed nor counted.
TEST_F(QueueList, ListsThreeGroupsAndCountsOpenItems)
{
    for (qint32 id : {5, 15, 8, 9})
        addLinkSite(id, label(id), 3, 1, false, id == 9 ? 1 : 0);
    const qint64 open5 = addOpenRow(5, "5", 1);
    const qint64 open5b = addOpenRow(5, "4", 1);
    const qint64 open15 = addOpenRow(15, "5", 5); // earlier: its site comes first
    const qint64 active = addOpenRow(8, "5");
    const qint64 waiting = addOpenRow(8, "4");
    exec("UPDATE [Polling Queue] SET [Poll in Process] = 1, [Current Item Polling] = ([ID] = ?) WHERE [Site ID] = 8", {active});
    const qint64 future = addOpenRow(5, "7", -10);
    const qint64 spent = addOpenRow(5, "8");
    exec("UPDATE [Polling Queue] SET [Attempts] = 4 WHERE [ID] = ?", {spent});
    const qint64 never = addOpenRow(15, "8");
    exec("UPDATE [Polling Queue] SET [Last Attempt] = NULL WHERE [ID] = ?", {never});
    addOpenRow(9); // removed site
    Q_UNUSED(future);

    list.RefreshQueue();
    QStringList tags;
    for (const QueueNode &n : list.nodes())
        tags << n.tag;
    EXPECT_EQ(tags, QStringList({QStringLiteral("Active%1").arg(active), QStringLiteral("Pending%1").arg(waiting),
                                 QStringLiteral("Pending%1").arg(open15), QStringLiteral("Pending%1").arg(open5),
                                 QStringLiteral("Pending%1").arg(open5b)}));
    EXPECT_EQ(list.NumItemsOpen, 3);
    EXPECT_EQ(list.strSiteIdsWOpenItems(), "*15**5*");
    EXPECT_EQ(list.nodes().first().text, "[ Site 8 ] " + StringTable::text(756) + " ... " + StringTable::text(839));
    EXPECT_EQ(list.nodes().first().dataType, "5");

    exec("DELETE FROM [Polling Queue]");
    list.RefreshQueue();
    EXPECT_TRUE(list.nodes().isEmpty());
    EXPECT_EQ(list.NumItemsOpen, 0);
    EXPECT_TRUE(list.SiteIdsWOpenItems.isEmpty());
}

// Any change that the list shows is seen by the next refresh (it is read again only when the
// queue, the live sites or the labels changed), and an unchanged queue gives the same list.
TEST_F(QueueList, EveryChangeShownIsSeenByTheNextRefresh)
{
    addLinkSite(5, label(5), 3);
    addLinkSite(6, label(6), 3);
    const qint64 a = addOpenRow(5, "5", 2);
    const qint64 b = addOpenRow(6, "5", 2);
    const auto snapshot = [&] {
        QStringList out;
        for (const QueueNode &n : list.nodes())
            out << n.tag + '|' + n.text + '|' + n.dataType;
        return out.join(',') + '#' + QString::number(list.NumItemsOpen) + list.strSiteIdsWOpenItems();
    };
    const char *changes[] = {
        "UPDATE [Polling Queue] SET [Data Type] = '4' WHERE [ID] = :a",
        "UPDATE [Polling Queue] SET [Storage Type] = '2' WHERE [ID] = :a",
        "UPDATE [Site Setup] SET [Label] = 'Site 0' WHERE [Site ID] = 6", // site 6 sorts first
        "UPDATE [Polling Queue] SET [Last Attempt] = datetime([Date & time], '-1 day') WHERE [ID] = :b", // then last
        "UPDATE [Polling Queue] SET [Poll in Process] = 1 WHERE [ID] = :b",
        "UPDATE [Polling Queue] SET [Current Item Polling] = 1 WHERE [ID] = :b",
        "UPDATE [Polling Queue] SET [Attempts] = 9 WHERE [ID] = :a",
        "UPDATE [Polling Queue] SET [Attempts] = 0 WHERE [ID] = :a",
        "UPDATE [Site Setup] SET [Remove] = 1 WHERE [Site ID] = 5",
    };
    list.RefreshQueue();
    for (const char *sql : changes) {
        const QString before = snapshot();
        exec(QString::fromLatin1(sql).replace(":a", QString::number(a)).replace(":b", QString::number(b)));
        if (QByteArray(sql).contains("[Label]"))
            list.labelsChanged(); // as a rebuilt tree tells it
        list.RefreshQueue();
        EXPECT_NE(snapshot(), before) << sql;
        const QString after = snapshot();
        list.RefreshQueue();
        EXPECT_EQ(snapshot(), after) << sql;
    }
}

// Past 32,767 open items the count and the site list still hold (site ids past 16 bits too).
TEST_F(QueueList, CountsPastSixteenBits)
{
    addLinkSite(70000, label(70000), 3);
    addOpenRow(70000);
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 33000)"
         " INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
         " [Poll in Process], [Current Item Polling], [Last Attempt], [Period])"
         " SELECT [Site ID], [Date & time], [Data Type], [Storage Type], 3, 0, 0, 0, [Last Attempt], '1' FROM [Polling Queue], n");
    list.RefreshQueue();
    EXPECT_EQ(list.NumItemsOpen, 33001);
    EXPECT_EQ(list.SiteIdsWOpenItems, QList<qint32>{70000});
}

// Remove skips an idle item by the row id and data type kept with it (data type 14 shares its
// label with 1); an "Active" item and the current item of a poller stay.
TEST_F(QueueList, SkipItemUsesTheNodesOwnDataType)
{
    addLinkSite(5, label(5), 3);
    const qint64 alarm14 = addOpenRow(5, "14");
    const qint64 current = addOpenRow(5, "5");
    exec("UPDATE [Polling Queue] SET [Current Item Polling] = 1 WHERE [ID] = ?", {current});
    list.RefreshQueue();
    const QDateTime before = QueueSql::toDateTime(scalar("SELECT [Date & time] FROM [Polling Queue] WHERE [ID] = ?", {alarm14}));
    QueueNode node14;
    for (const QueueNode &n : list.nodes())
        if (n.queueId == alarm14)
            node14 = n;
    ASSERT_EQ(node14.dataType, "14");
    EXPECT_TRUE(PollingQueueList::SkipItem(node14));
    EXPECT_GT(QueueSql::toDateTime(scalar("SELECT [Date & time] FROM [Polling Queue] WHERE [ID] = ?", {alarm14})), Clock::now());
    EXPECT_LT(before, Clock::now());

    QueueNode active{"x", QStringLiteral("Active%1").arg(current), current, 5, "5"};
    QueueNode pendingButCurrent{"x", QStringLiteral("Pending%1").arg(current), current, 5, "5"};
    EXPECT_FALSE(PollingQueueList::SkipItem(active));
    EXPECT_FALSE(PollingQueueList::SkipItem(pendingButCurrent));
}

// The window over the controller's list: touched only while shown and changed; Pause, Remove.
class QueueWindow : public SchedulerTest {
protected:
    VornListener wskVorn;
    frmSiteSelection main;
    SiteManagerController controller{main, wskVorn};
    frmPollingQueue window{controller};
};

TEST_F(QueueWindow, ShowsChangesOnlyWhileShownAndPausesAndRemoves)
{
    addLinkSite(5, label(5), 3);
    const qint64 id = addOpenRow(5);
    controller.tree.UpdateSiteIndex();
    controller.RefreshQueue();
    EXPECT_EQ(window.viewRebuilds(), 0); // hidden
    EXPECT_EQ(window.helpTopic(), 21);

    window.show();
    ASSERT_EQ(window.trvPollingQueueView->topLevelItemCount(), 1);
    EXPECT_EQ(window.trvPollingQueueView->topLevelItem(0)->text(0), controller.queue.nodes().first().text);
    const int rebuilds = window.viewRebuilds();
    controller.RefreshQueue();
    EXPECT_EQ(window.viewRebuilds(), rebuilds); // unchanged
    EXPECT_EQ(window.helpTopic(), 26);
    addOpenRow(5, "4");
    controller.RefreshQueue();
    EXPECT_EQ(window.viewRebuilds(), rebuilds + 1);
    EXPECT_EQ(window.trvPollingQueueView->topLevelItemCount(), 2);

    // Remove: asked first; No changes nothing, Yes skips the item; Remove ends disabled.
    window.trvPollingQueueView->setCurrentItem(window.trvPollingQueueView->topLevelItem(0));
    EXPECT_TRUE(window.cmdRemoveItem->isEnabled());
    window.cmdPause->click();
    EXPECT_TRUE(controller.state.bQueuePaused);
    EXPECT_EQ(window.cmdPause->text(), StringTable::text(606));
    EXPECT_FALSE(window.cmdRemoveItem->isEnabled());
    EXPECT_FALSE(window.trvPollingQueueView->isEnabled());
    window.cmdPause->click();
    EXPECT_EQ(window.cmdPause->text(), StringTable::text(604));
    window.trvPollingQueueView->setCurrentItem(window.trvPollingQueueView->topLevelItem(0));
    ASSERT_TRUE(window.cmdRemoveItem->isEnabled());

    env().answer = [](const QString &, int) { return int(modModelessMsgBox::vbNo); };
    window.cmdRemoveItem->click();
    EXPECT_FALSE(window.cmdRemoveItem->isEnabled());
    EXPECT_EQ(controller.queue.NumItemsOpen, 2);
    EXPECT_EQ(env().prompts.last(), StringTable::text(503));

    env().answer = [](const QString &, int) { return int(modModelessMsgBox::vbYes); };
    window.trvPollingQueueView->setCurrentItem(nullptr);
    window.trvPollingQueueView->setCurrentItem(window.trvPollingQueueView->topLevelItem(0));
    ASSERT_TRUE(window.cmdRemoveItem->isEnabled());
    const qint64 first = window.trvPollingQueueView->topLevelItem(0)->data(0, Qt::UserRole).toString().mid(7).toLongLong();
    window.cmdRemoveItem->click();
    EXPECT_EQ(controller.queue.NumItemsOpen, 1);
    EXPECT_EQ(window.trvPollingQueueView->topLevelItemCount(), 1);
    EXPECT_GT(QueueSql::toDateTime(scalar("SELECT [Date & time] FROM [Polling Queue] WHERE [ID] = ?", {first})), Clock::now());
    Q_UNUSED(id);

    // An "Active" item cannot be removed.
    exec("UPDATE [Polling Queue] SET [Poll in Process] = 1, [Current Item Polling] = 1 WHERE [Date & time] < ?", {Clock::now()});
    window.btnRefresh->click();
    ASSERT_EQ(window.trvPollingQueueView->topLevelItemCount(), 1);
    EXPECT_TRUE(window.trvPollingQueueView->topLevelItem(0)->data(0, Qt::UserRole).toString().startsWith("Active"));
    window.trvPollingQueueView->setCurrentItem(window.trvPollingQueueView->topLevelItem(0));
    EXPECT_FALSE(window.cmdRemoveItem->isEnabled());

    window.close();
    EXPECT_FALSE(window.isVisible());
}

// Remove acts on the row the user chose, found again by its tag once the question is answered,
// whatever the refreshes while it waited did to the list; a row no longer listed as it was is left.
TEST_F(QueueWindow, RemoveActsOnTheChosenRowWhateverTheRefreshDidMeanwhile)
{
    struct Case {
        const char *name;
        const char *meanwhile; // run while the question waits, then the tick's refresh
        bool deliveryMoves;
    };
    const Case cases[] = {
        {"a row sorted ahead of it", "INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type],"
                                     " [Retries], [Attempts], [Poll in Process], [Current Item Polling], [Last Attempt],"
                                     " [Period], [Collection Type Id]) SELECT [Site ID], datetime([Date & time], '-1 hour'),"
                                     " '7', [Storage Type], [Retries], 0, 0, 0, datetime([Last Attempt], '-1 hour'), [Period],"
                                     " [Collection Type Id] FROM [Polling Queue] WHERE [Data Type] = '4'",
         true},
        {"the rows ahead of it gone", "DELETE FROM [Polling Queue] WHERE [Data Type] <> '4'", true},
        {"taken by a poller", "UPDATE [Polling Queue] SET [Poll in Process] = 1, [Current Item Polling] = 1"
                              " WHERE [Data Type] = '4'",
         false},
        {"gone", "DELETE FROM [Polling Queue] WHERE [Data Type] = '4'", false},
    };
    addLinkSite(5, label(5), 3);
    controller.tree.UpdateSiteIndex();
    window.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM [Polling Queue]");
        const qint64 compliance = addOpenRow(5, "3", 30);
        const qint64 inventory = addOpenRow(5, "5", 20);
        const qint64 delivery = addOpenRow(5, "4", 10);
        controller.RefreshQueue();
        QTreeWidget *tree = window.trvPollingQueueView;
        ASSERT_EQ(tree->topLevelItemCount(), 3);
        ASSERT_TRUE(tree->topLevelItem(2)->text(0).contains(StringTable::text(755)));
        tree->setCurrentItem(tree->topLevelItem(2));
        ASSERT_TRUE(window.cmdRemoveItem->isEnabled());
        env().answer = [&](const QString &, int) {
            exec(c.meanwhile);
            controller.RefreshQueue();
            return int(modModelessMsgBox::vbYes);
        };
        window.cmdRemoveItem->click();
        env().answer = nullptr;
        const auto due = [&](qint64 id) {
            return QueueSql::toDateTime(scalar("SELECT [Date & time] FROM [Polling Queue] WHERE [ID] = ?", {id}));
        };
        EXPECT_EQ(due(delivery) > Clock::now(), c.deliveryMoves);
        for (qint64 other : {compliance, inventory})
            if (count("[Polling Queue]", "[ID] = ?", {other}) > 0)
                EXPECT_LT(due(other), Clock::now());
        EXPECT_FALSE(window.cmdRemoveItem->isEnabled());
    }
}

// Each time the window becomes active again it reads the queue and shows the whole list anew.
TEST_F(QueueWindow, BecomingActiveReadsTheQueueAgain)
{
    // A window an earlier test of this binary left open must not keep the activation.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &window && w != &main && w->isVisible()) w->hide();
    addLinkSite(5, label(5), 3);
    addOpenRow(5);
    controller.tree.UpdateSiteIndex();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(window.trvPollingQueueView->topLevelItemCount(), 1);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    addOpenRow(5, "4");
    EXPECT_EQ(window.trvPollingQueueView->topLevelItemCount(), 1);
    const int rebuilds = window.viewRebuilds();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.trvPollingQueueView->topLevelItemCount(), 2);
    EXPECT_EQ(window.viewRebuilds(), rebuilds + 1);
    EXPECT_EQ(controller.queue.NumItemsOpen, 2);
}

// The tick: the first full tick runs a pass at once, then one pass every RefreshQueueInterval ticks,
// with the tick off for the pass.
TEST_F(QueueWindow, TickRunsAPassEveryRefreshInterval)
{
    controller.state.bVornReady = true;
    controller.state.nRefreshQueueInterval = 5;
    int passes = 0;
    QObject::connect(&controller.launchPass, &LaunchPass::finished, [&] { ++passes; });
    QList<qint32> countdown;
    for (int i = 0; i < 11; ++i) {
        controller.onTick();
        countdown << controller.state.SecondsUntilRefreshQueue;
    }
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(countdown, QList<qint32>({5, 4, 3, 2, 1, 5, 4, 3, 2, 1, 5}));
    EXPECT_EQ(controller.state.nTickCount, 11);
    EXPECT_TRUE(main.tmrOneSecond.isActive());
}

// Two minutes of quiet ticks (the clock moved a second each, nothing due changes): the queue's
// queries run once at the start and then once every 30 refreshes, the rest stop at the fingerprint.
TEST_F(QueueWindow, QuietTicksKeepTheQuickCheck)
{
    controller.state.bVornReady = true;
    addLinkSite(5, label(5), 3);
    addLinkSite(6, label(6), 3);
    addOpenRow(5, "5", 2);
    addOpenRow(6, "4", 3);
    controller.onTick(); // the first tick reads the queue
    const quint64 first = controller.queue.fullReads();
    const quint64 built = controller.queue.generation();
    for (int second = 0; second < 120; ++second) {
        controller.state.SecondsUntilRefreshQueue = 1000; // no launch pass
        Clock::advance(1000);
        controller.onTick();
    }
    EXPECT_EQ(controller.queue.fullReads() - first, 4u);
    EXPECT_EQ(controller.queue.generation(), built);
    EXPECT_EQ(controller.queue.NumItemsOpen, 2);
    EXPECT_EQ(controller.queue.strSiteIdsWOpenItems(), "*6**5*");
}

// A site saved in its properties: with a site node selected, it and every site node of the old
// label take the new one on the next tick; with the root selected the tree is rebuilt that tick.
TEST_F(QueueWindow, SavedSiteLabelReachesTheTreeOnTheNextTick)
{
    controller.state.bVornReady = true;
    controller.state.SecondsUntilRefreshQueue = 100;
    addLinkSite(5, "Depot", 3);
    addLinkSite(6, "depot", 3);
    exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (2, 2, 5), (2, 2, 6)");
    main.setController(&controller);
    controller.RebuildTree();
    ASSERT_EQ(main.nodeItem(3)->data(0, Qt::UserRole).toString(), "S5");
    main.trvSite->setCurrentItem(main.nodeItem(3));
    exec("UPDATE [Site Setup] SET [Label] = 'Depot North' WHERE [Site ID] = 5");
    controller.state.NewSiteLabel = "Depot North";
    controller.state.bSiteSettingsChanged = true;
    controller.onTick();
    EXPECT_FALSE(controller.state.bSiteSettingsChanged);
    EXPECT_EQ(controller.state.strOldLabel, "Depot");
    EXPECT_EQ(main.nodeItem(3)->text(0), "Depot North");
    EXPECT_EQ(main.nodeItem(4)->text(0), "Depot North");
    EXPECT_EQ(controller.tree.FindSiteLabel(5), "Depot North");

    main.selectRootNode();
    exec("UPDATE [Site Setup] SET [Label] = 'West' WHERE [Site ID] = 6");
    controller.state.NewSiteLabel = "West";
    controller.state.bSiteSettingsChanged = true;
    controller.onTick();
    EXPECT_FALSE(controller.state.bTreeRebuildPending);
    EXPECT_EQ(main.nodeItem(4)->text(0), "West");
}

// Help sends the key F1 to the window, whose help topic is 26 while it is shown.
TEST_F(QueueWindow, HelpSendsF1ToTheWindow)
{
    struct KeyCount : QObject {
        int f1 = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            f1 += e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1;
            return false;
        }
    } keys;
    window.installEventFilter(&keys);
    window.show();
    controller.RefreshQueue();
    window.cmdHelp->click();
    EXPECT_EQ(keys.f1, 1);
    EXPECT_EQ(window.helpTopic(), 26);
    window.close();
}
