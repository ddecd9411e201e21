// The site window's TCP line where it fails (ctest label "linefaults"): the real window over the
// program's native links and real sockets: a port where nothing listens, a listener that takes no
// connection, the console simulator ended after the set-up and while it answers, a re-connect
// refused after a reply time-out, and a peer that streams without an end. Each socket error is
// listed, written to the error log and to the status log; the clock goes on. A site behind a site
// box (the web application's stand-in vornsim, the console simulator on the box's console port)
// takes the same road as a native TCP site when its console ends after the set-up.
#include "ConsoleFixtures.h"
#include "NativeLinks.h"
#include "VornSimProcess.h"
#include "modKelmo.h"
#include "OmbrixADODB.h"
#include "ReplyAssembly.h"
#include "SettingsStore.h"
#include "SiteSetupRecord.h"
#include "SiteWindowFactory.h"
#include "StringTable.h"
#include "TerminalRoadFixture.h"
#include "frmTankGraphics.h"
#include "modErrorLog.h"
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A loopback port where nothing listens.
quint16 deadPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost)) return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// A loopback listener that accepts nothing, its one-place queue already taken: a connect to it
// gets no answer (its SYN is dropped), as at an address that never answers.
class FullBacklog {
public:
    FullBacklog()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), n) != 0 || ::listen(m_fd, 0) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_filler.connectToHost(QHostAddress::LocalHost, m_port);
        m_ready = m_filler.waitForConnected(3000);
    }
    ~FullBacklog()
    {
        m_filler.abort();
        if (m_fd >= 0) ::close(m_fd);
    }
    bool ready() const { return m_ready; }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    QTcpSocket m_filler;
    bool m_ready = false;
};

// A peer that answers any request with bytes and never an end string, while it is connected.
class StreamingPeer : public QObject {
public:
    StreamingPeer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                ++connections;
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    streaming = s;
                });
                connect(s, &QTcpSocket::disconnected, s, [this, s] {
                    if (streaming == s) streaming = nullptr;
                    ++cuts;
                    s->deleteLater();
                });
            }
        });
        m_pump.setInterval(0);
        connect(&m_pump, &QTimer::timeout, this, [this] {
            if (!streaming || streaming->bytesToWrite() > 64 * 1024) return;
            streaming->write(QByteArray(16 * 1024, 'x'));
            sent += 16 * 1024;
        });
        m_pump.start();
    }
    quint16 port() const { return m_server.serverPort(); }
    QTcpSocket *streaming = nullptr;
    int connections = 0, cuts = 0;
    qint64 sent = 0;

private:
    QTcpServer m_server;
    QTimer m_pump;
};
}

class SiteWindowLineFaults : public TerminalRoadTest {
protected:
    void SetUp() override
    {
        TerminalRoadTest::SetUp();
        modKelmo::resetState();
        modKelmo::setDatabaseUpdatePause(50);
    }
    void TearDown() override
    {
        window.reset();
        vorn.reset();
        modKelmo::resetState();
        modKelmo::setDatabaseUpdatePause(5000);
        TerminalRoadTest::TearDown();
    }
    // The program's own window; the test ticks it. The one-second timer stays armed (a long
    // interval, so that only the test ticks): whether the engine stopped it shows.
    void open()
    {
        window = std::make_unique<frmTankGraphics>(windows, NativeLinks::factory());
        window->setPauseFunction([this](int ms) { pauses << ms; });
        ASSERT_TRUE(window->Form_Load({QString::number(kSite)}));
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
    bool collected()
    {
        return tickUntil([&] { return state().bSetupCollectionDone && !state().bRequestInProcess; }, 200);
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
    static QString refused(quint16 port) { return StringTable::text(6008) + "[" + QString::number(port) + "]"; }
    // A socket error as the Part reports it: its line and the error log's in the list, its entry
    // under "wskTCPComm_Error", its status line ("  #" and the number, where `number` is given).
    void expectReported(const QString &text, int number)
    {
        EXPECT_TRUE(listed().contains(text)) << text.toStdString() << " in " << shown();
        EXPECT_TRUE(listed().contains(detailsLine())) << shown();
        const QString log = errorLog();
        EXPECT_TRUE(log.contains("wskTCPComm_Error")) << log.toStdString();
        EXPECT_TRUE(log.contains(text)) << log.toStdString();
        const QString status = "wskTCPComm_Error:";
        EXPECT_TRUE(statusLog().contains(status)) << statusLog().toStdString();
        if (number > 0) EXPECT_TRUE(statusLog().contains(text + "  #" + QString::number(number))) << statusLog().toStdString();
    }
    // The status bar's clock shows a new time within a few seconds, by the program's own timers.
    bool clockRuns()
    {
        const QString before = window->panelTime->text();
        window->tmrOneSecAlwaysOn.start();
        const bool moved = waitFor([&] { return window->panelTime->text() != before && !window->panelTime->text().isEmpty(); }, 3500);
        window->tmrOneSecAlwaysOn.stop();
        return moved;
    }
    int commAlarmRows()
    {
        return scalar("SELECT COUNT(*) FROM [Alarm Data] WHERE [Alarm Category] || '/' || [Alarm Type] = '99/02'").toInt();
    }
    // The three status lines of a socket connected again that ended in its error state.
    void expectReconnectLogged(quint16 port)
    {
        const QString status = statusLog();
        for (const QString &line : {QStringLiteral("ConnectToSiteNative:"), QStringLiteral("wskTCPComm closing due to error"),
                                    QStringLiteral("wskTCPComm Attempting Re-Connect to [127.0.0.1] via port [%1]").arg(port),
                                    QStringLiteral("ReConnectWithWinsock:")})
            EXPECT_TRUE(status.contains(line)) << line.toStdString() << "\n" << status.toStdString();
        EXPECT_GE(status.count("wskTCPComm: Socket Error"), 1) << status.toStdString();
    }

    SiteWindowFactory windows;
    std::unique_ptr<frmTankGraphics> window;
    QList<int> pauses;
    std::unique_ptr<VornSimProcess> vorn;
};

// A port where nothing listens: the connect line, then the refusal with the port, listed and
// logged; the attempt ends there (the one-second timer stops) and the clock goes on.
TEST_F(SiteWindowLineFaults, NothingListensAtThePort)
{
    startSite("3");
    console.reset();
    const quint16 port = deadPort();
    ASSERT_NE(port, 0);
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [TCPPort] = ?", {port}));
    open();
    ASSERT_TRUE(tickUntil([&] { return state().bTimerStopped; }, 10)) << shown();
    EXPECT_EQ(listed(), QStringList({StringTable::text(3673), refused(port), detailsLine()}));
    expectReported(refused(port), Link::kSocketRefused);
    EXPECT_TRUE(statusLog().contains(QStringLiteral("wskTCPComm Connecting to [127.0.0.1] via port [%1]").arg(port)));
    EXPECT_TRUE(statusLog().contains("ConnectWithWinsock:"));
    EXPECT_TRUE(statusLog().contains("wskTCPComm: Socket Error"));
    EXPECT_FALSE(window->tmrOneSecond.isActive());
    EXPECT_TRUE(clockRuns());
}

// An address that never answers (a listener whose queue is full drops the connect): after the
// connect time-out the time-out text with the address, listed and logged; the clock goes on.
TEST_F(SiteWindowLineFaults, AnAddressThatNeverAnswers)
{
    startSite("3");
    console.reset();
    FullBacklog silent;
    ASSERT_TRUE(silent.ready());
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [TCPPort] = ?", {silent.port()}));
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "System", "ConnectTimeoutIP", "2"));
    open();
    ASSERT_TRUE(tickUntil([&] { return state().bTimerStopped; }, 10, 4000)) << shown();
    const QString text = StringTable::text(6009) + "[127.0.0.1]";
    EXPECT_EQ(listed(), QStringList({StringTable::text(3673), text, detailsLine()}));
    expectReported(text, Link::kSocketTimeout);
    EXPECT_TRUE(clockRuns());
}

// The console ends while its reply is under way, or stays silent until the reply time-out and
// ends then: the reply time-out ends the request, the re-connect of the next send is refused and
// reported, and what it listed stays (the next ticks do not clear the list).
TEST_F(SiteWindowLineFaults, RefusedReconnectAfterTheConsoleEnded)
{
    struct Case {
        const char *name;
        const char *behaviour; // of the request the window sends
        bool endBeforeTimeout;
    };
    // Mid-reply: six bytes of the reply, then the console hangs up and ends (the bytes come
    // before the close).
    for (const Case &c : {Case{"mid-reply", "hangup-after 6\n", true},
                          Case{"after a reply time-out", "silence\n", false}}) {
        SCOPED_TRACE(c.name);
        startSite("3");
        const quint16 port = quint16(console->tcpPort());
        open();
        ASSERT_TRUE(collected()) << shown();
        ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "s00300", c.behaviour));
        window->cmdAlarmTest->click();
        ASSERT_TRUE(waitFor([&] { return recorded().contains("s00300"); }, 5000));
        if (c.endBeforeTimeout) {
            ASSERT_TRUE(waitFor([&] { return errorLog().contains("wskTCPComm_Error"); }, 5000)) << shown();
            console.reset();
        }
        ASSERT_TRUE(tickUntil([&] { return state().bCommAlarm; }, 10, 50)) << shown();
        EXPECT_TRUE(listed().contains(StringTable::text(3696))) << shown();
        EXPECT_EQ(commAlarmRows(), 1);
        if (!c.endBeforeTimeout) {
            console.reset();
            ASSERT_TRUE(waitFor([&] { return errorLog().contains("wskTCPComm_Error"); }, 5000)) << shown();
        }
        EXPECT_EQ(state().LinkState, LinkUp);
        // The head goes again on the next tick, over a socket connected again: refused.
        ASSERT_TRUE(tickUntil([&] { return listed().contains(refused(port)); }, 3, 1000)) << shown();
        tick(50);
        tick(50);
        expectReported(refused(port), Link::kSocketRefused);
        expectReconnectLogged(port);
        EXPECT_TRUE(listed().contains(StringTable::text(3696))) << shown();
        EXPECT_TRUE(window->tmrOneSecond.isActive());
        EXPECT_TRUE(clockRuns());

        QFile::remove(engine().statusLog().fileName());
        window.reset();
        console.reset();
        for (const char *table : {"[Site Setup]", "[Tank Setup Information]", "[OpenPorts]", "[Alarm Data]"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        QFile::remove(env().path(modErrorLog::GetLogFileName(QStringLiteral("Alpha"))));
    }
}

// A peer that streams bytes without an end string: the reply is cut at its bound with the reason
// listed and logged, the socket closed; the reply time-out follows and the clock goes on.
TEST_F(SiteWindowLineFaults, APeerStreamingWithoutAnEndIsCut)
{
    startSite("3");
    console.reset();
    StreamingPeer peer;
    ASSERT_NE(peer.port(), 0);
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [TCPPort] = ?", {peer.port()}));
    open();
    tick(50);
    ASSERT_EQ(state().LinkState, LinkUp) << shown();
    qsizetype largest = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { largest = qMax(largest, state().ReplyBuffer.size()); });
    watch.start(0);
    ASSERT_TRUE(waitFor([&] { return peer.cuts >= 1; }, 20000)) << peer.sent;
    watch.stop();
    EXPECT_LE(largest, ReplyAssembly::kMaxReplyBytes);
    EXPECT_LT(peer.sent, 8 * ReplyAssembly::kMaxReplyBytes); // cut near the bound, not at the end of a flood
    const QStringList lines = listed();
    const auto cut = std::find_if(lines.begin(), lines.end(), [](const QString &l) {
        return l.startsWith("*The reply to ") && l.contains(QString::number(ReplyAssembly::kMaxReplyBytes));
    });
    ASSERT_NE(cut, lines.end()) << shown();
    EXPECT_TRUE(lines.contains(detailsLine())) << shown();
    EXPECT_TRUE(errorLog().contains("ProcessReceivedData")) << errorLog().toStdString();
    EXPECT_TRUE(errorLog().contains(*cut));
    EXPECT_TRUE(statusLog().contains("ProcessReceivedData:")) << statusLog().toStdString();
    ASSERT_TRUE(tickUntil([&] { return state().bCommAlarm; }, 10, 50)) << shown();
    EXPECT_TRUE(listed().contains(StringTable::text(3696))) << shown();
    EXPECT_TRUE(window->tmrOneSecond.isActive());
    EXPECT_TRUE(clockRuns());
}

namespace {
struct SiteKind {
    const char *name;
    bool box;
};
const SiteKind kKinds[] = {{"NativeTcpSite", false}, {"BoxSite", true}};
}

// A native TCP site and a box site whose console ends after the set-up: the hang-up listed and
// logged with its socket error number, the link kept up, the next send connecting again and its
// refusal reported, the reply time-out with its text, alarm row and status; then either the
// console comes back and the next send reaches it, or the third time-out hangs up and the connect
// that follows is refused in the connection view, controls off and the timer stopped.
class ConsoleSocketFaults : public SiteWindowLineFaults, public ::testing::WithParamInterface<SiteKind> {
protected:
    bool box() const { return GetParam().box; }
    // The site, its console on loopback TCP; a box site reaches it through the box.
    void startKind()
    {
        ASSERT_TRUE(vornFolder.isValid());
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
    // The connect line of the connection view (a box site names the site's own address).
    QString connectLine() const { return StringTable::text(3673) + (box() ? QStringLiteral(" 10.20.30.40") : QString()); }
    // Collected over the socket, then the console ends: its hang-up listed and logged with the
    // number of a close by the peer or a reset; the link and the controls stay up. The next send
    // connects again and is refused; the reply time-out follows with its text, alarm row and status.
    void hangUpThenRefusedThenTimeout()
    {
        startKind();
        if (HasFatalFailure()) return;
        open();
        if (HasFatalFailure()) return;
        ASSERT_EQ(CurrentSite().IsKelmoSite, box());
        ASSERT_TRUE(collected()) << shown();
        ASSERT_EQ(state().LinkState, LinkUp);
        console.reset();
        ASSERT_TRUE(waitFor([&] { return errorLog().contains("wskTCPComm_Error"); }, 5000)) << shown();
        const QStringList lines = listed();
        const auto hangUp = std::find_if(lines.begin(), lines.end(), [](const QString &l) {
            return l.endsWith("  #" + QString::number(Link::kSocketClosedByPeer)) || l.endsWith("  #" + QString::number(Link::kSocketReset));
        });
        ASSERT_NE(hangUp, lines.end()) << shown();
        EXPECT_TRUE(listed().contains(detailsLine())) << shown();
        EXPECT_TRUE(errorLog().contains(*hangUp)) << errorLog().toStdString();
        EXPECT_TRUE(statusLog().contains("wskTCPComm_Error: " + *hangUp)) << statusLog().toStdString();
        EXPECT_EQ(state().LinkState, LinkUp);
        EXPECT_TRUE(window->cmdAlarmTest->isEnabled());

        window->cmdAlarmTest->click(); // the next send
        ASSERT_TRUE(waitFor([&] { return listed().contains(refused(port)); }, 5000)) << shown();
        expectReported(refused(port), Link::kSocketRefused);
        expectReconnectLogged(port);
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
    EXPECT_EQ(listed(), QStringList({connectLine(), refused(port), detailsLine()}));
    EXPECT_FALSE(window->lstConnect->isHidden());
    for (QPushButton *b : {window->cmdAlarmTest, window->cmdCollectData, window->cmdConsole, window->cmdTerminal})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(window->tmrOneSecond.isActive());
    EXPECT_TRUE(clockRuns());
}

INSTANTIATE_TEST_SUITE_P(Sites, ConsoleSocketFaults, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<SiteKind> &info) { return std::string(info.param.name); });
