// The engine configured as the poller runs it: a 15 s reply limit taken over by the host.
#include "FakeLink.h"
#include "OmbrixFixture.h"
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

class PollerTimeout : public OmbrixTest {};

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
    RequestEngine engine(host, fakeLinkFactory(&link));
    engine.setReplyTimeLimits(15, 90);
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
