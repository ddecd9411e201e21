// The terminal program against the console simulator: the real ombrix_t process over a
// pseudo-terminal and TCP, and the site window driven through its controls.
#include "ConsoleFixtures.h"
#include "OleColor.h"
#include "SignalBurst.h"
#include "OmbrixADODB.h"
#include "ReplyBuilder.h"
#include "ombrixdbLookups.h"
#include "SettingsStore.h"
#include "SiteWindowFactory.h"
#include "StringTable.h"
#include "TerminalRoadFixture.h"
#include "NativeLinks.h"
#include "frmTankGraphics.h"
#include "frmStillProcessingCommands.h"
#include "LineErrorCounts.h"
#include "RequestType.h"
#include "SerialPortNames.h"
#include "modErrorLog.h"
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include "TankPicture.h"
#include "TankPicturesWidget.h"
#include "WindowGeometry.h"
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSettings>
#include <csignal>

namespace {
QStringList commAlarmRows()
{
    QStringList out;
    QSqlQuery q(OmbrixADODB::MainConnection());
    q.prepare("SELECT [Alarm Category] || '/' || [Alarm Type] FROM [Alarm Data] WHERE [Alarm Category] = '99'");
    if (q.exec())
        while (q.next()) out << q.value(0).toString();
    return out;
}
}

// ombrix_t 17 marks its port, collects the set-up and re-reads status and inventory every 15 s.
TEST_F(TerminalRoadTest, ProgramPollsTheSiteOverEachLink)
{
    for (const QString connection : {"1", "3"}) {
        SCOPED_TRACE(connection.toStdString());
        exec("DELETE FROM [Site Setup]");
        exec("DELETE FROM [Tank Setup Information]");
        startSite(connection);
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(SimulatorProcess::programPath("ombrix_t"), {QString::number(kSite)});
        ASSERT_TRUE(p.waitForStarted(10000));
        EXPECT_TRUE(waitFor([&] { return portOpen(1) == 1; }, 20000));
        const auto refreshes = [&] {
            const QStringList r = recorded();
            int n = 0;
            for (int i = 1; i < r.size(); ++i) n += r.at(i - 1) == "i10100" && r.at(i) == "i20100";
            return n;
        };
        ASSERT_TRUE(waitFor([&] { return refreshes() >= 1; }, 45000)) << recorded().join(' ').toStdString();
        QElapsedTimer between;
        between.start();
        ASSERT_TRUE(waitFor([&] { return refreshes() >= 2; }, 25000));
        EXPECT_GE(between.elapsed(), 12000);
        p.terminate();
        p.waitForFinished(5000);
        console.reset();
    }
}

// SIGTERM closes ombrix_t as its window's Close button does, without the question: within seconds,
// normally, the port free, the site's queue rows out of process, the connected site cleared.
TEST_F(TerminalRoadTest, SigtermClosesTheProgramInOrder)
{
    startSite("1");
    ASSERT_TRUE(exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries],"
                     " [Attempts], [Poll in Process], [Current Item Polling], [Last Attempt], [Period],"
                     " [Collection Type Id]) VALUES (?, ?, '5', '0', 3, 0, 0, 0, ?, 5, 0)",
                     {kSite, QDateTime::currentDateTime().addSecs(3600), QDateTime::currentDateTime()}));
    ASSERT_TRUE(exec("UPDATE [Polling Queue] SET [Poll in Process] = 1 WHERE [Site ID] = ?", {kSite})); // as its pass marks them
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(SimulatorProcess::programPath("ombrix_t"), {QString::number(kSite)});
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(waitFor([&] { return portOpen(1) == 1 && recorded().contains("i20100"); }, 45000))
        << recorded().join(' ').toStdString();
    QElapsedTimer clock;
    clock.start();
    sendSignalBurst(p.processId(), SIGTERM); // any number of them end it once, in order
    ASSERT_TRUE(p.waitForFinished(5000)) << clock.elapsed();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(portOpen(1), 0);
    EXPECT_EQ(count("[Polling Queue]", "[Poll in Process] <> 0 OR [Current Item Polling] <> 0"), 0);
    EXPECT_EQ(QSettings(QSettings::IniFormat, QSettings::UserScope, "Ombrix", "Ombrix").value("System/ConnectedSite").toString(),
              "0");
}

TEST_F(TerminalRoadTest, BadCommandLinesEndAtOnce)
{
    // A usage error: status 2, before any window or database.
    for (const QStringList &args : {QStringList{}, QStringList{"0"}, QStringList{"abc"}}) {
        QProcess p;
        p.start(SimulatorProcess::programPath("ombrix_t"), args);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 2);
        EXPECT_TRUE(p.readAllStandardError().startsWith("ombrix_t: "));
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(SimulatorProcess::programPath("ombrix_t"), {"42"}); // no such site
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAll().contains("Site 42 does not exist"));
    EXPECT_EQ(portOpen(1), 0);
}

class SiteWindowRoad : public TerminalRoadTest {
protected:
    void open()
    {
        window = std::make_unique<frmTankGraphics>(windows, NativeLinks::factory());
        window->setPauseFunction([this](int ms) { pauses << ms; });
        ASSERT_TRUE(window->Form_Load({"17"}));
        window->tmrOneSecond.stop();
        window->tmrOneSecAlwaysOn.stop();
    }
    // One tick, then the replies of what it sent.
    void tick(int waitMs)
    {
        window->logic().tick();
        RequestEngineState &s = window->logic().engine().state();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        waitFor([&] { return !s.bRequestInProcess && s.LinkState != LinkNone; }, waitMs);
    }
    // Ticks until the condition holds; each tick waits up to waitMs for the reply.
    bool tickUntil(const std::function<bool()> &condition, int maxTicks, int waitMs = 2000)
    {
        for (int i = 0; i < maxTicks && !condition(); ++i) tick(waitMs);
        return condition();
    }
    void TearDown() override
    {
        window.reset();
        TerminalRoadTest::TearDown();
    }

    SiteWindowFactory windows;
    std::unique_ptr<frmTankGraphics> window;
    QList<int> pauses;
};

// A silenced console: the alarm on the status label, one 99/02 row, the request sent again; the
// third time-out redials, the fourth ends the program with the port free.
TEST_F(SiteWindowRoad, SilencedConsoleThroughTheControls)
{
    startSite("3");
    open();
    RequestEngineState &s = window->logic().engine().state();
    ASSERT_TRUE(tickUntil([&] { return s.bSetupCollectionDone && !s.bRequestInProcess; }, 200))
        << s.LinkState << " " << recorded().join(' ').toStdString();
    EXPECT_EQ(portOpen(1), 1);
    EXPECT_TRUE(window->cmdAlarmTest->isEnabled());
    silence("i10100");
    window->cmdAlarmTest->click();
    EXPECT_TRUE(tickUntil([&] { return recorded().contains("i10100"); }, 5, 20));
    EXPECT_TRUE(tickUntil([&] { return s.bCommAlarm; }, 40, 5));
    EXPECT_EQ(window->lblStatus->text(), StringTable::text(3697));
    EXPECT_EQ(commAlarmRows(), QStringList({"99/02"}));
    EXPECT_TRUE(window->lstConnect->findItems(StringTable::text(3696), Qt::MatchExactly).size() == 1);
    EXPECT_TRUE(tickUntil([&] { return recorded().count("i10100") == 2; }, 3, 50));
    // The third time-out hangs up (a ten-second pause) and connects again in the same tick.
    EXPECT_TRUE(tickUntil([&] { return pauses.contains(10000); }, 120, 5));
    EXPECT_TRUE(tickUntil([&] { return s.LinkState == LinkUp; }, 5, 50));
    EXPECT_TRUE(tickUntil([&] { return window->isHidden(); }, 200, 5));
    EXPECT_FALSE(window->lstConnect->findItems(StringTable::text(6269), Qt::MatchExactly).isEmpty());
    ASSERT_TRUE(OmbrixADODB::OpenConnection());
    EXPECT_EQ(portOpen(1), 0);
    EXPECT_EQ(commAlarmRows().size(), 2); // the new link cleared the first alarm
}

// The shipped sample site: consolesim without --fixtures answers from it, and the site window
// shows its four tanks and tank 3's alarm; nothing of the window overlaps the tank pictures.
TEST_F(SiteWindowRoad, SampleSiteShowsFourTanksAndAnAlarm)
{
    console = std::make_unique<SimulatorProcess>(QStringLiteral("consolesim"));
    ASSERT_TRUE(console->start({"--port", "0", "--record", fixtures.filePath("record.txt")})) << console->errorText().toStdString();
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [TCPAddress], [TCPPort],"
                     " [QuickConnect]) VALUES (?, 'Sample', '3', '3', '127.0.0.1', ?, 0)",
                     {kSite, console->tcpPort()}));
    // The tank rows of a new site: tanks 1 to 32 in the default picture, none active yet.
    for (int t = 1; t <= 32; ++t)
        ASSERT_TRUE(ombrixdb::AppendTankGraphics(kSite, t, ombrixdb::kDefaultGraphicsStyle, ombrixdb::DefaultTankColours(t)));
    open();
    RequestEngineState &s = window->logic().engine().state();
    ASSERT_TRUE(tickUntil([&] { return s.bSetupCollectionDone && !s.bRequestInProcess; }, 200)) << recorded().join(' ').toStdString();
    ASSERT_TRUE(tickUntil([&] { return recorded().contains("i20100") && !s.bRequestInProcess; }, 200));
    ASSERT_TRUE(tickUntil([&] { return window->lstConnect->isHidden(); }, 100));
    QCoreApplication::processEvents();
    for (int t = 0; t < 4; ++t) EXPECT_TRUE(window->tankPictures->picTank[t]->isVisible()) << t;
    EXPECT_FALSE(window->tankPictures->picTank[4]->isVisible());
    EXPECT_GE(scalar("SELECT COUNT(*) FROM [Alarm Data] WHERE [Site ID] = ? AND CAST([Alarm Category] AS INTEGER) = 2"
                     " AND CAST([Alarm Type] AS INTEGER) = 4 AND [Device ID] = 3", {kSite}).toInt(), 1);
    EXPECT_TRUE(tickUntil([&] { return window->lblStatus->text() == StringTable::text(752); }, 20, 50))
        << window->lblStatus->text().toStdString();
    for (int t = 0; t < 4; ++t) {
        const QRect tile(window->tankPictures->picTank[t]->mapTo(window.get(), QPoint()), window->tankPictures->picTank[t]->size());
        for (QWidget *b : {static_cast<QWidget *>(window->cmdHelp), static_cast<QWidget *>(window->cmdClose)})
            EXPECT_FALSE(QRect(b->mapTo(window.get(), QPoint()), b->size()).intersects(tile)) << b->objectName().toStdString() << " " << t;
    }
    EXPECT_EQ(WindowGeometry::faults(window.get()), QStringList());
    const QByteArray shots = qgetenv("OMBRIX_SHOTS");
    if (!shots.isEmpty())
        WindowGeometry::save(window.get(), QString::fromLocal8Bit(shots) + "/sample-site.png");
    // Every tank drawn in its default fill, at the first open and at the next one.
    auto expectDrawn = [&](const char *when) {
        for (int t = 0; t < 4; ++t) {
            const QImage tile = window->tankPictures->picTank[t]->grab().toImage();
            const QRgb fill = OleColor::toQColor(ombrixdb::DefaultTankColours(t + 1).fill).rgb();
            int filled = 0, black = 0;
            for (int y = 0; y < tile.height(); ++y)
                for (int x = 0; x < tile.width(); ++x) {
                    const QRgb p = tile.pixel(x, y) | 0xff000000u;
                    filled += p == (fill | 0xff000000u);
                    black += p == 0xff000000u;
                }
            EXPECT_GT(filled, 40) << when << " tank " << t + 1;
            EXPECT_LT(black, tile.width() * tile.height() / 4) << when << " tank " << t + 1;
        }
    };
    expectDrawn("first open");
    env().answer = [](const QString &, int) { return 6; };
    window->cmdClose->click();
    ASSERT_TRUE(window->isHidden());
    window.reset();
    ASSERT_TRUE(OmbrixADODB::OpenConnection());
    open();
    RequestEngineState &again = window->logic().engine().state();
    ASSERT_TRUE(tickUntil([&] { return again.bSetupCollectionDone && !again.bRequestInProcess; }, 200));
    ASSERT_TRUE(tickUntil([&] { return window->lstConnect->isHidden(); }, 100));
    QCoreApplication::processEvents();
    expectDrawn("second open");
    if (!shots.isEmpty())
        WindowGeometry::save(window.get(), QString::fromLocal8Bit(shots) + "/sample-site-second-open.png");
}

// The display refresh keeps the site's current alarms: the console's four active alarms become
// rows with the first refresh that reads them, the two it clears go with the next, and its empty
// report takes the rest; the communication alarm of an earlier failed poll goes with the first.
TEST_F(SiteWindowRoad, TheDisplayRefreshKeepsTheCurrentAlarms)
{
    startSite("3", 4);
    open();
    RequestEngineState &s = window->logic().engine().state();
    ASSERT_TRUE(tickUntil([&] { return s.bSetupCollectionDone && !s.bRequestInProcess; }, 200))
        << recorded().join(' ').toStdString();
    ASSERT_TRUE(exec("DELETE FROM [Alarm Data]"));
    ASSERT_TRUE(exec("INSERT INTO [Alarm Data] ([Site ID], [Device ID], [Date & time], [Alarm Category], [Alarm Type],"
                     " [Sensor Category], [State], [Priority Code], [Alarm Viewed]) VALUES (?, 0, ?, '99', '02', '00', '2',"
                     " '3', 0)",
                     {kSite, QDateTime::currentDateTime()}));
    const auto rows = [] {
        QStringList out;
        QSqlQuery q(OmbrixADODB::MainConnection());
        q.prepare("SELECT [Alarm Category] || '/' || [Alarm Type] || '/' || [State] || '/' || [Priority Code]"
                  " FROM [Alarm Data] WHERE [Site ID] = 17 ORDER BY 1");
        if (q.exec())
            while (q.next()) out << q.value(0).toString();
        return out;
    };
    const auto answer = [&](const QByteArray &alarms) {
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "i10100", ReplyBuilder::computer("i10100", alarms)));
    };
    // Tank 1 high water, tank 2 overfill, tank 3 low product, a console alarm.
    answer("020501" "020302" "020103" "010400");
    ASSERT_TRUE(tickUntil([&] { return rows().size() == 4; }, 40)) << rows().join(' ').toStdString();
    EXPECT_EQ(rows(), QStringList({"01/04/2/3", "02/01/2/3", "02/03/2/3", "02/05/2/3"}));
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Viewed] = 0"), 4); // unviewed: the site manager marks the site
    answer("020501" "010400");
    ASSERT_TRUE(tickUntil([&] { return rows().size() == 2; }, 40)) << rows().join(' ').toStdString();
    EXPECT_EQ(rows(), QStringList({"01/04/2/3", "02/05/2/3"}));
    answer("00");
    ASSERT_TRUE(tickUntil([&] { return rows().isEmpty(); }, 40)) << rows().join(' ').toStdString();
    EXPECT_GE(recorded().count("i10100"), 3);
}

// A stored placement that reaches past the screen's free area: the window opens whole on the
// screen, moved up and made smaller as needed.
TEST_F(SiteWindowRoad, StoredPlacementPastTheScreenOpensOnIt)
{
    startSite("3");
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Left] = ?, [Top] = ?, [Width] = 700, [Height] = ?",
                     {free.right() - 300, free.bottom() - 100, free.height() + 200}));
    open();
    EXPECT_TRUE(free.contains(window->frameGeometry())) << window->frameGeometry().x() << "," << window->frameGeometry().y()
                                                        << " " << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    EXPECT_EQ(window->width(), 700);
}

TEST_F(SiteWindowRoad, CloseAnsweredYesFreesThePortAndSavesThePlacement)
{
    startSite("1");
    open();
    RequestEngineState &s = window->logic().engine().state();
    ASSERT_TRUE(tickUntil([&] { return s.LinkState == LinkUp; }, 5));
    EXPECT_EQ(portOpen(1), 1);
    window->setGeometry(40, 50, 800, 620);
    QStringList asked;
    env().answer = [&](const QString &prompt, int) {
        asked << prompt;
        return 7;
    };
    window->cmdClose->click();
    EXPECT_TRUE(window->isVisible());
    env().answer = [](const QString &, int) { return 6; };
    window->cmdClose->click();
    EXPECT_EQ(asked, QStringList({StringTable::text(3616)}));
    EXPECT_TRUE(window->isHidden());
    ASSERT_TRUE(OmbrixADODB::OpenConnection());
    EXPECT_EQ(portOpen(1), 0);
    EXPECT_EQ(scalar("SELECT [Width] || 'x' || [Height] FROM [Site Setup] WHERE [Site ID] = 17").toString(), "800x620");
    EXPECT_EQ(SettingsStore::GetSetting(SettingsStore::kApp, "System", "ConnectedSite"), "0");
}

namespace {
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}
QStringList listed(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}
}

// The wait window over the queue closes, within a bound, when the link ends for good while it is
// up: the console goes away and cannot be reached again.
TEST_F(SiteWindowRoad, TheWaitWindowClosesWhenTheLinkEndsForGood)
{
    startSite("3");
    open();
    RequestEngine &engine = window->logic().engine();
    RequestEngineState &s = engine.state();
    ASSERT_TRUE(tickUntil([&] { return s.bSetupCollectionDone && !s.bRequestInProcess; }, 200));
    silence("i20100");
    engine.addRequests(RequestType::TankRefresh, "i20100&&i20100");
    ASSERT_TRUE(waitFor([&] { return recorded().contains("i20100"); }, 5000));
    // While the window is up: the console ends, and the site window's timer runs fast.
    QTimer::singleShot(200, window.get(), [&] { console.reset(); });
    // A program end of an earlier test leaves every new event loop ending at once: clear it.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    window->tmrOneSecond.start(50);
    bool stuck = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        stuck = true;
        if (QDialog *w = window->findChild<frmStillProcessingCommands *>()) w->accept();
    });
    guard.start(20000);
    QElapsedTimer took;
    took.start();
    engine.showStillProcessing(); // modal until it closes (at the first reply time-out)
    guard.stop();
    EXPECT_FALSE(stuck);
    EXPECT_LT(took.elapsed(), 20000);
    EXPECT_FALSE(s.bStillProcessingCommand);
    // The console cannot be reached again: the third time-out's new connect is refused, which
    // ends the attempt.
    EXPECT_TRUE(waitFor([&] { return s.bTimerStopped; }, 20000));
    window->tmrOneSecond.stop();
}

// Each link type's connect failure shows its own text and stops the timer: a socket that cannot
// connect shows "Collegamento in corso..." and then its error event's refusal with the port and
// the error log's name, and writes the status log; a missing serial port shows 3670. Neither says
// the modem does not answer.
TEST_F(SiteWindowRoad, ConnectFailuresShowTheTextOfTheirLinkType)
{
    struct Case {
        const char *connection;
        int text;
        int linkState;
    };
    for (const Case &c : {Case{"3", 3673, LinkNone}, Case{"1", 3670, LinkFailed}}) {
        SCOPED_TRACE(c.connection);
        startSite(QLatin1String(c.connection));
        const int consolePort = console->tcpPort();
        console.reset(); // nobody answers at the console's address
        if (QLatin1String(c.connection) == QLatin1String("1"))
            ASSERT_TRUE(SerialPortNames::setDeviceName(1, fixtures.filePath("no-such-port")));
        open();
        RequestEngineState &s = window->logic().engine().state();
        EXPECT_TRUE(tickUntil([&] { return s.bTimerStopped; }, 20, 3000)) << listed(window->lstConnect).join('|').toStdString();
        EXPECT_EQ(s.LinkState, c.linkState);
        const QStringList lines = listed(window->lstConnect);
        EXPECT_TRUE(lines.contains(StringTable::text(c.text))) << lines.join('|').toStdString();
        EXPECT_FALSE(lines.contains(StringTable::text(3666))) << lines.join('|').toStdString();
        if (c.text == 3673) {
            const QString refused = StringTable::text(6008) + "[" + QString::number(consolePort) + "]";
            EXPECT_EQ(lines, QStringList({StringTable::text(3673), refused,
                                          StringTable::text(6153) + modErrorLog::GetLogFileName(QStringLiteral("Alpha"))}));
            const QString status = fileText(window->logic().engine().statusLog().fileName());
            EXPECT_TRUE(status.contains("wskTCPComm: Socket Error"));
            EXPECT_TRUE(status.contains(QString::fromLatin1((refused + "  #10061").toUtf8()))); // the log is UTF-8
            EXPECT_TRUE(fileText(env().path(modErrorLog::GetLogFileName(QStringLiteral("Alpha")))).contains("wskTCPComm_Error"));
        }
        window.reset();
        exec("DELETE FROM [Site Setup]");
        exec("DELETE FROM [Tank Setup Information]");
        exec("DELETE FROM [OpenPorts]");
    }
}

// A socket error of an established link is listed and logged under "wskTCPComm_Error"; it does not
// change the link's state.
TEST_F(SiteWindowRoad, ASocketErrorOfAnEstablishedLinkIsListedAndLogged)
{
    startSite("3");
    open();
    RequestEngineState &s = window->logic().engine().state();
    ASSERT_TRUE(tickUntil([&] { return s.bSetupCollectionDone && !s.bRequestInProcess; }, 200));
    console.reset();
    ASSERT_TRUE(waitFor([&] { return fileText(window->logic().engine().statusLog().fileName()).contains("wskTCPComm_Error:"); }, 5000));
    EXPECT_EQ(s.LinkState, LinkUp);
    const QStringList lines = listed(window->lstConnect);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &l) { return l.contains(QLatin1String("  #")); }))
        << lines.join('|').toStdString();
    EXPECT_TRUE(fileText(env().path(modErrorLog::GetLogFileName(QStringLiteral("Alpha")))).contains("wskTCPComm_Error"));
}

// A line error the serial port counts ends the link with its text (framing: 4730).
TEST_F(SiteWindowRoad, ALineErrorThePortCountsEndsTheLink)
{
    LineErrorCounts counts;
    LineErrorCounts::setReader([&](int) -> std::optional<LineErrorCounts> { return counts; });
    startSite("1");
    open();
    RequestEngineState &s = window->logic().engine().state();
    ASSERT_TRUE(tickUntil([&] { return s.LinkState == LinkUp; }, 5));
    ++counts.frame;
    EXPECT_TRUE(waitFor([&] { return s.LinkState == LinkFailed; }, 5000));
    LineErrorCounts::setReader(nullptr);
    EXPECT_TRUE(listed(window->lstConnect).contains(StringTable::text(4730))) << listed(window->lstConnect).join('|').toStdString();
    EXPECT_TRUE(fileText(window->logic().engine().statusLog().fileName()).contains("Frame"));
}
