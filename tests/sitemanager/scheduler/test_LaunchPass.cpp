#include "ActiveProcessList.h"
#include "Clock.h"
#include "LaunchPass.h"
#include "PollingQueueList.h"
#include "SchedulerFixture.h"
#include "SiteManagerFakes.h"
#include "SiteManagerState.h"

using SiteManagerFakes::waitUntil;

class Pass : public SchedulerTest {
protected:
    void TearDown() override
    {
        processes.EndAllChildren();
        SchedulerTest::TearDown();
    }
    // Runs the pass with the clock moving 250 ms per look; the seconds into the pass of each launch
    // (on the clock's monotonic side).
    QList<double> run()
    {
        QList<double> at;
        const qint64 start = Clock::monotonicMsecs();
        auto c = QObject::connect(&pass, &LaunchPass::launched, [&](qint32 site, int result) {
            at << (Clock::monotonicMsecs() - start) / 1000.0;
            sites << site;
            results << result;
        });
        pass.start();
        EXPECT_TRUE(waitUntil([&] {
            Clock::advance(250);
            return !pass.running();
        }, 30000));
        QObject::disconnect(c);
        return at;
    }

    SiteManagerState state;
    qint32 noCall = -1;
    PollingQueueList queue{[](qint32 id) { return QStringLiteral("Site %1").arg(id); }};
    ActiveProcessList processes{4, noCall};
    QList<bool> tick; // every switch of the tick
    int refreshes = 0;
    LaunchPass pass{state, queue, processes, [this] { ++refreshes; queue.RefreshQueue(); }, [this](bool on) { tick << on; }};
    QList<qint32> sites;
    QList<int> results;
};

// Three due sites: launched 6, 12 and 18 s into the pass, in the list's order (earlier sort time,
// then label), one launch for a site with several items; the pollers take the rows and move them on.
TEST_F(Pass, LaunchesEachSiteSixSecondsApartInQueueOrder)
{
    addLinkSite(5, "Bravo", 3);
    addLinkSite(15, "Alpha", 3);
    addLinkSite(7, "Charlie", 3);
    addOpenRow(5);
    addOpenRow(5, "4");
    addOpenRow(15);
    addOpenRow(7, "5", 10);
    state.nRefreshQueueInterval = 5;
    const QList<double> at = run();
    ASSERT_EQ(at.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(at[i], 6.0 * (i + 1));
        EXPECT_LT(at[i], 6.0 * (i + 1) + 1);
    }
    EXPECT_EQ(sites, QList<qint32>({7, 15, 5}));
    EXPECT_EQ(results, QList<int>({0, 0, 0}));
    EXPECT_EQ(tick, QList<bool>({false, true}));
    EXPECT_EQ(state.SecondsUntilRefreshQueue, 5);
    EXPECT_EQ(refreshes, 1);
    for (qint32 id : {7, 15, 5})
        EXPECT_TRUE(waitForNote(QStringLiteral("done %1").arg(id)));
    queue.RefreshQueue();
    EXPECT_EQ(queue.NumItemsOpen, 0);
    EXPECT_EQ(count("[Polling Queue]", "[Poll in Process] <> 0"), 0);
    EXPECT_EQ(count("[Polling Queue]", "[Date & time] > ?", {Clock::now()}), 4);
}

// Paused: the queue is still read and the countdown restarts, but nothing is launched; a pause
// during a pass stops its next launch.
TEST_F(Pass, PauseStopsLaunches)
{
    behave(0, "hang", 1);
    for (qint32 id : {1001, 1002}) {
        addLinkSite(id, QStringLiteral("Site %1").arg(id), 3);
        addOpenRow(id);
    }
    state.bQueuePaused = true;
    EXPECT_TRUE(run().isEmpty());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(tick, QList<bool>({false, true}));

    state.bQueuePaused = false;
    QObject::connect(&pass, &LaunchPass::launched, [&] { state.bQueuePaused = true; });
    EXPECT_EQ(run().size(), 1);
    EXPECT_EQ(sites, QList<qint32>{1001});
}

// The waits are durations: a clock set back an hour during a pass (by the user or a time service)
// does not hold the next launch back.
TEST_F(Pass, AClockSetBackAnHourDoesNotStallTheNextLaunch)
{
    behave(0, "hang", 1);
    for (qint32 id : {1001, 1002}) {
        addLinkSite(id, QStringLiteral("Site %1").arg(id), 3);
        addOpenRow(id);
    }
    QObject::connect(&pass, &LaunchPass::launched, [] { Clock::set(Clock::now().addSecs(-3600)); });
    const QList<double> at = run();
    ASSERT_EQ(at.size(), 2);
    EXPECT_GE(at[1], 12.0);
    EXPECT_LT(at[1], 13.0);
    EXPECT_EQ(sites, QList<qint32>({1001, 1002}));
    EXPECT_EQ(tick, QList<bool>({false, true}));
}
