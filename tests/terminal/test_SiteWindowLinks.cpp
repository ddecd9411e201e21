// The site window over the program's own links: a station-equipment site through the real
// communication server program (the tests' stand-in station module), and a site behind a site box
// through the web application's stand-in (vornsim) and the console simulator on the box's port.
#include "ConsoleFixtures.h"
#include "DataStore.h"
#include "NativeLinks.h"
#include "OmbrixADODB.h"
#include "ReplyBuilder.h"
#include "ServerLink.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include "SiteSetupRecord.h"
#include "SiteWindowLinksFixture.h"
#include "StationRows.h"
#include "RequestType.h"
#include "StringTable.h"
#include "TerminalProgramParts.h"
#include "TerminalWindows.h"
#include "VornSimProcess.h"
#include "WebPageText.h"
#include "frmTankGraphics.h"
#include "modURL.h"
#include <QListWidget>
#include <QPushButton>
#include "modKelmo.h"
#include "modErrorLog.h"
#include <QDBusConnection>
#include <QFile>
#include <QTcpSocket>
#include <algorithm>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>

namespace rb = ReplyBuilder;

namespace {
class SiteWindowStation : public SiteWindowLinks {
protected:
    void SetUp() override
    {
        SiteWindowLinks::SetUp();
        if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        QString error;
        ASSERT_TRUE(StationRows::add(&error)) << error.toStdString();
        ASSERT_TRUE(station.listen(QHostAddress::LocalHost));
        StationRows::useProbeHere();
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [TCPAddress], [TCPPort],"
                         " [QuickConnect]) VALUES (?, 'Depot', '6', '3', '127.0.0.1', ?, 0)",
                         {kSite, station.serverPort()}));
    }
    QTcpServer station;
};

}

// The set-up collection runs through the server and its replies are stored; the server's
// data-store questions are answered; a server that goes away ends the link with "*" + 6117.
TEST_F(SiteWindowStation, StationSiteRunsThroughTheServerUntilItGoesAway)
{
    ASSERT_TRUE(loadWithProgramLinks());
    ASSERT_TRUE(CurrentSite().IsServerSite);
    ASSERT_TRUE(runUntil([&] { return window->engine().state().bSetupCollectionDone; })) << shown();
    EXPECT_EQ(window->engine().state().LinkState, LinkUp);
    EXPECT_TRUE(station.hasPendingConnections() || QTest::qWaitFor([&] { return station.hasPendingConnections(); }, 5000));
    // Collect Data was not pressed: the site is not marked collected.
    EXPECT_EQ(scalar("SELECT [Site Set Up Collected] FROM [Site Setup] WHERE [Site ID] = ?", {kSite}).toInt(), 0);
    DataStore store;
    ASSERT_EQ(store.OpenDataStore("TrellonDataStore"), 0);
    QString version;
    EXPECT_EQ(store.ReadDataStoreConfig(kSite, "Stations", "0", "Version", version), 0);
    EXPECT_EQ(version, "9000");

    ASSERT_NE(serverLink, nullptr);
    const qint64 pid = serverLink->serverProcessId();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(runUntil([&] { return listed("*" + StringTable::text(6117)); }, 20000)) << shown();
    EXPECT_EQ(view.status, StringTable::text(6117));
}

// A server that goes away while the wait window is up closes the window with the failure listed.
TEST_F(SiteWindowStation, TheWaitWindowClosesWhenTheServerGoesAway)
{
    ASSERT_TRUE(loadWithProgramLinks());
    ASSERT_TRUE(runUntil([&] { return window->engine().state().bSetupCollectionDone; })) << shown();
    window->engine().addRequests(RequestType::TankRefresh, "i20100");
    window->engine().showStillProcessing();
    ASSERT_TRUE(view.waitUp);
    ASSERT_NE(serverLink, nullptr);
    ::kill(pid_t(serverLink->serverProcessId()), SIGKILL);
    EXPECT_TRUE(runUntil([&] { return !view.waitUp; }, 20000)) << shown();
    EXPECT_TRUE(listed("*" + StringTable::text(6117))) << shown();
    EXPECT_FALSE(window->engine().state().bStillProcessingCommand);
}

// Connector on, the box's address, the console behind it over TCP; Refresh Data fetches and
// parses the box's logs; the shutdown turns the connector off.
TEST_F(SiteWindowBox, BoxSiteConnectsRefreshesAndDisconnects)
{
    startVorn();
    ASSERT_TRUE(loadWithProgramLinks());
    ASSERT_TRUE(CurrentSite().IsKelmoSite);
    EXPECT_GT(modKelmo::vars().ListenerPort, 0);
    ASSERT_TRUE(runUntil([&] { return window->engine().state().bSetupCollectionDone; })) << shown();
    EXPECT_EQ(servlets().value(0), "connectorOn");
    EXPECT_EQ(CurrentSite().TCPPort, console->tcpPort());
    EXPECT_TRUE(modKelmo::vars().bBoxOnline);

    const int before = int(servlets().size());
    window->cmdRefreshData_Click();
    EXPECT_EQ(servlets().mid(before), (QStringList{"KL_ev_trigger", "ParseAlarmData", "ParseRegulatoryData",
                                                   "KL_tr_trigger", "ParseTransactionData"}))
        << servlets().join(' ').toStdString();
    for (const char *line : {"Gathering Dispenser/Payfront data...", "...Parsing Alarms", "...Parsing Regulatory",
                             "...Parsing Flow"})
        EXPECT_TRUE(listed(line)) << line << shown();
    EXPECT_TRUE(view.page);

    window->unload();
    ASSERT_TRUE(OmbrixADODB::OpenConnection());
    EXPECT_EQ(servlets().last(), "connectorOff") << servlets().join(' ').toStdString();
    EXPECT_FALSE(listed(StringTable::text(6109)));
    EXPECT_EQ(view.quits, QList<int>{0});
}

// A box site of server type connects by the box road, so its close turns the connector off under
// the disconnecting window as any box site's does.
TEST_F(SiteWindowBox, ABoxSiteOfServerTypeTurnsItsConnectorOffAtClose)
{
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Type] = '6' WHERE [Site ID] = ?", {kSite}));
    startVorn();
    ASSERT_TRUE(loadWithProgramLinks());
    ASSERT_TRUE(CurrentSite().IsKelmoSite && CurrentSite().IsServerSite);
    window->unload();
    ASSERT_TRUE(OmbrixADODB::OpenConnection());
    EXPECT_EQ(servlets().value(servlets().size() - 1), "connectorOff") << servlets().join(' ').toStdString();
    EXPECT_EQ(view.disconnecting, QList<bool>({true, false}));
    EXPECT_FALSE(listed(StringTable::text(6109))) << shown();
    EXPECT_EQ(view.quits, QList<int>{0});
}

// An error of the status listener (here: no file descriptor left to accept a connection with) is
// listed and logged under "wskOmbrix_Error".
TEST_F(SiteWindowBox, AnErrorOfTheStatusListenerIsListedAndLogged)
{
    startVorn();
    ASSERT_TRUE(loadWithProgramLinks());
    const int port = modKelmo::vars().ListenerPort;
    ASSERT_GT(port, 0);
    const QString prefix = QStringLiteral("Error communicating with ombrix_s:");
    auto errorListed = [&] {
        return std::any_of(view.lines.begin(), view.lines.end(), [&](const QString &l) { return l.startsWith(prefix); });
    };
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, quint16(port)); // its descriptor exists before the limit
    const int lowest = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    rlimit tight = old;
    tight.rlim_cur = rlim_t(lowest); // the accept finds no descriptor
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    const bool listedInTime = QTest::qWaitFor(errorListed, 5000);
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_TRUE(listedInTime) << shown();
    // Logged, or (no free descriptor for the error log either) the log's open was tried again.
    QFile log(env().path(modErrorLog::GetLogFileName(QStringLiteral("Alpha"))));
    const bool logged = log.open(QIODevice::ReadOnly) && log.readAll().contains("wskOmbrix_Error");
    EXPECT_TRUE(logged || !env().logPauses.isEmpty()) << shown();
}

// A web application that does not answer the disconnect: string 6109 is listed, the program ends.
TEST_F(SiteWindowBox, UnansweredDisconnectIsListed)
{
    startVorn();
    ASSERT_TRUE(loadWithProgramLinks());
    vorn.reset();
    window->unload();
    ASSERT_TRUE(OmbrixADODB::OpenConnection());
    EXPECT_TRUE(listed(StringTable::text(6109))) << shown();
    EXPECT_EQ(view.quits, QList<int>{0});
}

// The program's own site window for a box site: "Show Dispensers" is shown from the start, enabled
// once the console is connected, and switches the tank area to the site's main page loaded from
// the web application's stand-in, and back. A site that starts with its dispensers shows the page
// at once.
TEST_F(SiteWindowBox, ShowDispensersShowsTheSitesMainPage)
{
    for (const int startupView : {1, 2}) {
        SCOPED_TRACE(startupView);
        ASSERT_TRUE(exec("UPDATE [Site Setup] SET [StartupView] = ? WHERE [Site ID] = ?", {startupView, kSite}));
        startVorn();
        TerminalWindows windows;
        TerminalProgramParts parts(windows);
        frmTankGraphics w(windows, ServerLink::over(NativeLinks::factory()));
        parts.attach(w);
        w.setPauseFunction([](int) {});
        ASSERT_TRUE(w.Form_Load({QString::number(kSite)}));
        EXPECT_TRUE(w.cmdShow->isVisible());
        EXPECT_FALSE(w.cmdShow->isEnabled());
        w.logic().engine().setReplyTimeLimits(100, 100);
        w.tmrOneSecond.setInterval(20);
        RequestEngineState &s = w.logic().engine().state();
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.bSetupCollectionDone && !w.lstConnect->isVisible(); }, 60000));
        EXPECT_TRUE(w.cmdShow->isEnabled());
        EXPECT_EQ(w.webVorn->address(), modURL::GetURL(modURL::MainPage, modURL::UrlArgs().site(kSite)));
        if (startupView == 1) {
            EXPECT_FALSE(w.webVorn->isVisible());
            EXPECT_EQ(w.cmdShow->text(), StringTable::text(6103));
            w.cmdShow->click();
        }
        EXPECT_TRUE(w.webVorn->isVisible());
        EXPECT_EQ(w.cmdShow->text(), StringTable::text(6104));
        for (QPushButton *b : {w.cmdShow, w.cmdClose}) // the bottom row over the page
            EXPECT_EQ(w.centralWidget()->childAt(b->geometry().center()), b) << b->objectName().toStdString();
        const QString text = waitForPageText(*w.webVorn, "Command main");
        EXPECT_TRUE(text.startsWith("Dispensers of site 17\n")) << text.toStdString();
        EXPECT_EQ(w.webVorn->title(), "Vorn main page site 17");
        EXPECT_TRUE(vorn->calls().contains("/vornOmbrixWebApp/main_frame.jsp?Command=main&SiteID=17"))
            << vorn->calls().join(' ').toStdString();
        if (startupView == 1) keepScreenshot(w, OMBRIX_BINARY_DIR "/screenshots", "frmTankGraphics");
        w.cmdShow->click();
        EXPECT_FALSE(w.webVorn->isVisible());
        EXPECT_EQ(w.cmdShow->text(), StringTable::text(6103));
        w.tmrOneSecond.stop();
        w.logic().unload();
        ASSERT_TRUE(OmbrixADODB::OpenConnection());
        modKelmo::resetState();
    }
}
