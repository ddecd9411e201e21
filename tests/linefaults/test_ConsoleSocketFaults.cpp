// The site window's own console socket where it fails (ctest label "linefaults"), for a native TCP
// site and for a site behind a site box (the web application's stand-in vornsim, the console
// simulator on the box's console port): the real window over the program's links; the console is
// ended after the set-up. Both take the same road: the hang-up listed and logged with its socket
// error number, the link kept up, the next send connecting again and its refusal reported, the
// reply time-out with its text, alarm row and status; then either the console comes back and the
// next send reaches it, or the third time-out hangs up and the connect that follows is refused in
// the connection view, controls off and the timer stopped.
#include "ConsoleFixtures.h"
#include "NativeLinks.h"
#include "ReplyBuilder.h"
#include "ServerLink.h"
#include "SettingsStore.h"
#include "SiteSetupRecord.h"
#include "SiteWindowFactory.h"
#include "StringTable.h"
#include "TerminalRoadFixture.h"
#include "VornSimProcess.h"
#include "frmTankGraphics.h"
#include "modErrorLog.h"
#include "modKelmo.h"
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct SiteKind {
    const char *name;
    bool box;
};
const SiteKind kKinds[] = {{"NativeTcpSite", false}, {"BoxSite", true}};
}

class ConsoleSocketFaults : public TerminalRoadTest, public ::testing::WithParamInterface<SiteKind> {
protected:
    void SetUp() override
    {
        TerminalRoadTest::SetUp();
        modKelmo::resetState();
        modKelmo::setDatabaseUpdatePause(50);
        ASSERT_TRUE(vornFolder.isValid());
    }
    void TearDown() override
    {
        window.reset();
        vorn.reset();
        modKelmo::resetState();
        modKelmo::setDatabaseUpdatePause(5000);
        TerminalRoadTest::TearDown();
    }
    bool box() const { return GetParam().box; }
    // The site, its console on loopback TCP; a box site reaches it through the box.
    void startKind()
    {
        startSite("3");
        port = quint16(console->tcpPort());
        if (!box()) return;
        ASSERT_TRUE(exec("UPDATE [Site Setup] SET [DispType] = '1', [TCPAddress] = '10.20.30.40', [TCPPort] = 1"));
        ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "KelmoJQXPort", QString::number(port)));
        vorn = std::make_unique<VornSimProcess>();
        QString error;
        ASSERT_TRUE(vorn->start(vornFolder.path(), {}, &error)) << error.toStdString();
    }
    // The console again on the same port.
    void restartConsole()
    {
        console = std::make_unique<SimulatorProcess>(QStringLiteral("consolesim"));
        ASSERT_TRUE(console->start({"--fixtures", fixtures.path(), "--record", fixtures.filePath("record.txt"), "--port",
                                    QString::number(port)}))
            << console->errorText().toStdString();
    }
    // The program's window over its own links; the test ticks it (the one-second timer stays armed
    // with a long interval: whether the engine stopped it shows).
    void open()
    {
        window = std::make_unique<frmTankGraphics>(windows, ServerLink::over(NativeLinks::factory()));
        window->setPauseFunction([](int) {});
        ASSERT_TRUE(window->Form_Load({QString::number(kSite)}));
        ASSERT_EQ(CurrentSite().IsKelmoSite, box());
        window->tmrOneSecond.setInterval(3600 * 1000);
        window->tmrOneSecAlwaysOn.stop();
        engine().setReplyTimeLimits(3, 3);
    }
    RequestEngine &engine() { return window->logic().engine(); }
    RequestEngineState &state() { return engine().state(); }
    void tick(int waitMs = 2000)
    {
        window->logic().tick();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        waitFor([&] { return !state().bRequestInProcess && state().LinkState != LinkNone; }, waitMs);
    }
    bool tickUntil(const std::function<bool()> &condition, int maxTicks, int waitMs = 2000)
    {
        for (int i = 0; i < maxTicks && !condition(); ++i) tick(waitMs);
        return condition();
    }
    QStringList listed() const
    {
        QStringList lines;
        for (int i = 0; i < window->lstConnect->count(); ++i) lines << window->lstConnect->item(i)->text();
        return lines;
    }
    std::string shown() const { return listed().join('|').toStdString(); }
    QString errorLog() { return fileText(env().path(modErrorLog::GetLogFileName(QStringLiteral("Alpha")))); }
    QString statusLog() { return fileText(engine().statusLog().fileName()); }
    QString detailsLine() { return StringTable::text(6153) + modErrorLog::GetLogFileName(QStringLiteral("Alpha")); }
    QString refused() const { return StringTable::text(6008) + "[" + QString::number(port) + "]"; }
    // The connect line of the connection view (a box site names the site's own address).
    QString connectLine() const { return StringTable::text(3673) + (box() ? QStringLiteral(" 10.20.30.40") : QString()); }
    int commAlarmRows()
    {
        return scalar("SELECT COUNT(*) FROM [Alarm Data] WHERE [Alarm Category] || '/' || [Alarm Type] = '99/02'").toInt();
    }
    bool clockRuns()
    {
        const QString before = window->panelTime->text();
        window->tmrOneSecAlwaysOn.start();
        const bool moved = waitFor([&] { return window->panelTime->text() != before && !window->panelTime->text().isEmpty(); }, 3500);
        window->tmrOneSecAlwaysOn.stop();
        return moved;
    }
    // Collected over the socket, then the console ends: its hang-up listed and logged with the
    // number of a close by the peer or a reset; the link and the controls stay up. The next send
    // connects again and is refused; the reply time-out follows with its text, alarm row and status.
    void hangUpThenRefusedThenTimeout()
    {
        startKind();
        if (HasFatalFailure()) return;
        open();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tickUntil([&] { return state().bSetupCollectionDone && !state().bRequestInProcess; }, 200)) << shown();
        ASSERT_EQ(state().LinkState, LinkUp);
        console.reset();
        ASSERT_TRUE(waitFor([&] { return errorLog().contains("wskTCPComm_Error"); }, 5000)) << shown();
        const QStringList lines = listed();
        const auto hangUp = std::find_if(lines.begin(), lines.end(), [](const QString &l) {
            return l.endsWith("  #" + QString::number(Link::kSocketClosedByPeer)) || l.endsWith("  #" + QString::number(Link::kSocketReset));
        });
        ASSERT_NE(hangUp, lines.end()) << shown();
        EXPECT_TRUE(errorLog().contains(*hangUp)) << errorLog().toStdString();
        EXPECT_TRUE(statusLog().contains("wskTCPComm_Error: " + *hangUp)) << statusLog().toStdString();
        EXPECT_EQ(state().LinkState, LinkUp);
        EXPECT_TRUE(window->cmdAlarmTest->isEnabled());

        window->cmdAlarmTest->click(); // the next send
        ASSERT_TRUE(waitFor([&] { return listed().contains(refused()); }, 5000)) << shown();
        EXPECT_TRUE(errorLog().contains(refused())) << errorLog().toStdString();
        for (const QString &line : {QStringLiteral("wskTCPComm_Error: ") + refused() + "  #10061",
                                    QStringLiteral("ConnectToSiteNative: wskTCPComm closing due to error"),
                                    QStringLiteral("ConnectToSiteNative: wskTCPComm Attempting Re-Connect to [127.0.0.1] via port [%1]").arg(port),
                                    QStringLiteral("ReConnectWithWinsock: wskTCPComm: Socket Error")})
            EXPECT_TRUE(statusLog().contains(line)) << line.toStdString() << "\n" << statusLog().toStdString();
        ASSERT_TRUE(tickUntil([&] { return state().bCommAlarm; }, 10, 50)) << shown();
        EXPECT_TRUE(listed().contains(StringTable::text(3696))) << shown();
        EXPECT_TRUE(errorLog().contains(StringTable::text(3696)));
        EXPECT_EQ(commAlarmRows(), 1);
        tick(50);
        EXPECT_EQ(window->lblStatus->text(), StringTable::text(3697)); // "Allarme Comm"
        EXPECT_TRUE(window->tmrOneSecond.isActive());
        EXPECT_EQ(state().LinkState, LinkUp);
        EXPECT_TRUE(clockRuns());
    }

    QTemporaryDir vornFolder;
    std::unique_ptr<VornSimProcess> vorn;
    SiteWindowFactory windows;
    std::unique_ptr<frmTankGraphics> window;
    quint16 port = 0;
};

// The console comes back: the next send of the request connects again and reaches it; its reply
// ends the alarm.
TEST_P(ConsoleSocketFaults, TheConsoleEndsThenComesBack)
{
    hangUpThenRefusedThenTimeout();
    if (HasFatalFailure()) return;
    restartConsole();
    if (HasFatalFailure()) return;
    const int before = int(recorded().size());
    ASSERT_TRUE(tickUntil([&] { return !state().bCommAlarm && int(recorded().size()) > before; }, 10, 2000)) << shown();
    EXPECT_EQ(state().LinkState, LinkUp);
    EXPECT_LT(state().ReplyTimeoutCount, 3); // no hang-up
    tick(50);
    EXPECT_NE(window->lblStatus->text(), StringTable::text(3697));
    EXPECT_TRUE(window->cmdAlarmTest->isEnabled());
    EXPECT_TRUE(window->tmrOneSecond.isActive());
}

// The console stays away: the request goes again at each time-out; the third hangs up with
// string 6268, and the connect of the next tick is refused in the connection view: the controls
// off, the timer stopped, the clock still running.
TEST_P(ConsoleSocketFaults, TheConsoleStaysAway)
{
    hangUpThenRefusedThenTimeout();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tickUntil([&] { return state().ReplyTimeoutCount == 3; }, 20, 50)) << shown();
    EXPECT_TRUE(listed().contains(StringTable::text(6268))) << shown();
    EXPECT_EQ(commAlarmRows(), 1);
    EXPECT_EQ(state().LinkState, LinkNone);
    ASSERT_TRUE(tickUntil([&] { return state().bTimerStopped; }, 3, 5000)) << shown();
    EXPECT_EQ(listed(), QStringList({connectLine(), refused(), detailsLine()}));
    EXPECT_FALSE(window->lstConnect->isHidden());
    for (QPushButton *b : {window->cmdAlarmTest, window->cmdCollectData, window->cmdConsole, window->cmdTerminal})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(window->tmrOneSecond.isActive());
    EXPECT_TRUE(clockRuns());
}

INSTANTIATE_TEST_SUITE_P(Sites, ConsoleSocketFaults, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<SiteKind> &info) { return std::string(info.param.name); });
