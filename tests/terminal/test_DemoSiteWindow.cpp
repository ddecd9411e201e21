// The demo build of the site window: a site without a console run from stored replies.
#include "Clock.h"
#include "DemoBuild.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"
#include "SiteWindowFixture.h"
#include "decoders/InventoryDecoders.h"
#include <QFile>

namespace {
class DemoSiteWindow : public SiteWindowTest {
protected:
    void SetUp() override
    {
        SiteWindowTest::SetUp();
        addSite("1");
        ASSERT_TRUE(exec("UPDATE [Site Setup] SET [QuickConnect] = -1 WHERE [Site ID] = ?", {kSite}));
        // A fixed clock makes the time inside synthesised answers predictable: i60100 must carry
        // 2403051407, and the panel 02:07:09 PM.
        Clock::set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    }
    void TearDown() override
    {
        // The clock is global to the program, so it is reset here to keep the fixed time out of
        // later tests.
        Clock::reset();
        SiteWindowTest::TearDown();
    }
    // The reply the engine assembles for one request (a kind that no closed window drops).
    QByteArray ask(int type, const QString &command)
    {
        // Stays empty if no reply arrives within the two ticks; if several arrive, the last one
        // wins.
        QByteArray reply;
        const QMetaObject::Connection c = QObject::connect(&window->engine(), &RequestEngine::replyAssembled,
                                                           [&](int, const QByteArray &r) { reply = r; });
        window->engine().addRequests(type, command);
        ticks(2);
        // The lambda holds a reference to the local reply, so the connection must end before this
        // method returns.
        QObject::disconnect(c);
        return reply;
    }
};
}

TEST_F(DemoSiteWindow, SiteWithoutAConsoleRunsFromTheStoredReplies)
{
    window = std::make_unique<SiteWindow>(view, windows, DemoBuild::links(fakeLinkFactory(&link)));
    // Attached before load, so that the requests of the site's setup already get demo answers. A
    // null result means the build has no demo mode.
    std::unique_ptr<DemoRequestAnswerer> demo = DemoBuild::attach(window->engine(), QStringLiteral(OMBRIX_DEMO_FIXTURES));
    ASSERT_NE(demo, nullptr) << "built without demo mode";
    ASSERT_TRUE(window->load({QString::number(kSite)}));
    auto &live = decoders::tank::LiveTankValues();
    // Setup and the tank values arrive over several ticks; the loop stops as soon as both are
    // there and gives up after 10, leaving the checks below to fail.
    for (int i = 0; i < 10 && !(window->engine().state().bSetupCollectionDone && live.Volume[2] == 2500); ++i) ticks(1);
    EXPECT_EQ(link, nullptr); // no console link was made
    EXPECT_TRUE(window->engine().state().bSetupCollectionDone);
    EXPECT_EQ(live.Volume[1], 1500);
    EXPECT_EQ(live.Volume[2], 2500);
    EXPECT_EQ(demo->answers().DemoReplies().size(), 3);

    const QByteArray etx(1, '\x03');
    EXPECT_EQ(ask(RequestType::Setup, "i60100"), "\x01" "60100\r2403051407&&9999" + etx);
    const QByteArray panel = ask(RequestType::Setup, "0@3");
    EXPECT_EQ(panel.mid(1, 3 + 24), "0@3Mar 05, 2024 02:07:09 PM") << panel.toStdString();
    QFile file(QStringLiteral(OMBRIX_DEMO_FIXTURES "/I20100.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray display = ask(RequestType::Setup, "I20100");
    // The expected bytes come from the file itself: each CR LF pair becomes one CR, and the end
    // character is added.
    EXPECT_EQ(display, QByteArray(file.readAll()).replace("\r\n", "\r") + etx);
}
