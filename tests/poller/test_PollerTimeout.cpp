// The engine configured as the poller runs it: a 15 s reply limit taken over by the host.
#include "FakeLink.h"
#include "PollerUnitFixture.h"
#include "RequestEngine.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"
#include <QCoreApplication>

namespace {
class TimeoutHost : public RequestEngineHost {
public:
    void printListBoxText(const QString &) override {}
    void endProgram() override {}
    bool replyTimedOut() override
    {
        ++timeouts;
        return true;
    }
    int timeouts = 0;
};
}

class PollerTimeout : public PollerUnitTest {};

TEST_F(PollerTimeout, ReplyLimitIsConfiguredAndTheHostTakesTheTimeOut)
{
    SiteSetupRecord &site = CurrentSite();
    site = SiteSetupRecord{};
    site.SiteID = 70;
    site.Label = QStringLiteral("Alpha");
    site.EquipmentType = QStringLiteral("3");
    site.ConnectionType = QStringLiteral("1");
    site.ComputerETX = QStringLiteral("\x03");
    site.DisplayETX = QStringLiteral("\x03");
    TimeoutHost host;
    FakeLink *link = nullptr;
    RequestEngine engine(host, EngineRules::poller(), fakeLinkFactory(&link)); // 15 s without a reply
    engine.loadSite();
    engine.tick();
    ASSERT_EQ(engine.state().LinkState, LinkUp);
    engine.addRequests(RequestType::Setup, QStringLiteral("i11300")); // the fake link stays silent
    ASSERT_TRUE(engine.state().bRequestInProcess);
    for (int i = 0; i < 15; ++i) engine.tick();
    EXPECT_EQ(host.timeouts, 0);
    engine.tick();
    EXPECT_EQ(host.timeouts, 1);
    EXPECT_FALSE(engine.state().bRequestInProcess);
    EXPECT_FALSE(engine.state().bCommAlarm); // the engine wrote no alarm of its own
    EXPECT_EQ(count("[Alarm Data]"), 0);
}

#include "PollerRun.h"
#include <QTest>

// A request the link will not take ends the run with failure 2 (no retries left: its alarm): a
// socket that refuses the bytes, and a communication server that is gone.
TEST_F(PollerTimeout, RefusedOrGoneLinkEndsTheRunWithFailure2)
{
    const struct {
        const char *name;
        const char *type;
        int writeError;
    } cases[] = {{"refused", "3", 10054}, {"server gone", "6", Link::kLinkGone}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM [Site Setup]");
        exec("DELETE FROM [Alarm Data]");
        exec("DELETE FROM [Polling Queue]");
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [TCPAddress], [TCPPort])"
                         " VALUES (70, 'Alpha', ?, '3', '127.0.0.1', 1)",
                         {QString::fromLatin1(c.type)}));
        ASSERT_TRUE(addDueRow(0));
        FakeLink *link = nullptr;
        PollerRun run(70, [&](const SiteSetupRecord &site) {
            std::unique_ptr<Link> l = fakeLinkFactory(&link)(site);
            link->writeError = c.writeError;
            return l;
        });
        run.setStartDelay(0);
        run.setTickInterval(10);
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return run.isFinished(); }, 10000));
        EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '99' AND [Alarm Type] = '02'"), 1);
        EXPECT_EQ(count("[Polling Queue]", "[Poll in Process] <> 0"), 0);
    }
}
