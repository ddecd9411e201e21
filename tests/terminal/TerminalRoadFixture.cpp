/*
 * Puts the site window on a link to a console simulator that answers from files. startSite writes
 * the inventory and status replies, starts the simulator and adds the matching rows; then
 * openSiteWindow, openProgram or loadCollected loads the window. The simulator notes the commands
 * it gets in a record file, which recorded reads back. Waiting goes through waitFor, which keeps
 * the event loop turning so that the link and the timers can work.
 */
#include "TerminalRoadFixture.h"
#include "ConsoleFixtures.h"
#include "ReplyBuilder.h"
#include "RepliesState.h"
#include "SerialPortNames.h"
#include "SettingsStore.h"
#include "NativeLinks.h"
#include "TerminalProgramParts.h"
#include "TerminalWindows.h"
#include "frmTankGraphics.h"
#include "ombrixdb.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace rb = ReplyBuilder;

void TerminalRoadTest::SetUp()
{
    OmbrixTest::SetUp();
    ASSERT_TRUE(fixtures.isValid());
    ombrixdb::ResetKeyCaches();
    // No start-up pause before the first request.
    SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "WaitBeforeSending_Seconds", "0");
}

void TerminalRoadTest::TearDown()
{
    console.reset();
    replies::ResetState();
    clearProgramEnd(); // the site window may have ended its program
    OmbrixTest::TearDown();
}

void TerminalRoadTest::startSite(const QString &connection, int tanks)
{
    QByteArray inventory;
    // hex(7, 2) agrees with the seven single values after it, so the two change together. Tank 2
    // gets 2000, 990, 9000, 42, 0.5, 12.5 and 15.5.
    for (int t = 1; t <= tanks; ++t)
        inventory += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(7, 2) + rb::single(1000.0f * t) + rb::single(990)
                     + rb::single(9000) + rb::single(40.0f + t) + rb::single(0.5f) + rb::single(12.5f) + rb::single(15.5f);
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "i20100", rb::computer("i20100", inventory)));
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "i10100", rb::computer("i10100", "00")));
    console = std::make_unique<SimulatorProcess>(QStringLiteral("consolesim"));
    const QStringList line = connection == "3" ? QStringList{"--port", "0"} : QStringList{"--pty"};
    ASSERT_TRUE(console->start(QStringList{"--fixtures", fixtures.path(), "--record", fixtures.filePath("record.txt")} + line
                               + consoleArguments))
        << console->errorText().toStdString();
    // The path is known once the simulator has started. It becomes the device of port 1, the one a
    // test asks about with portOpen(1).
    if (connection == "1") ASSERT_TRUE(SerialPortNames::setDeviceName(1, console->ptyPath()));
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [TCPAddress], [TCPPort],"
                     " [COM Port], [Modem COM Port], [Data Speed], [Modem Speed], [Data Bits], [Data Parity],"
                     " [Data Stop Bits], [DispType], [QuickConnect])"
                     " VALUES (?, 'Alpha', '1', ?, '127.0.0.1', ?, '0', '0', 9600, 9600, '8', 'N', '0', '0', 0)",
                     {kSite, connection, console->tcpPort()}));
    for (int t = 1; t <= tanks; ++t)
        ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag])"
                         " VALUES (?, ?, 2)",
                         {kSite, t}));
}

void TerminalRoadTest::silence(const QByteArray &command)
{
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), command, "silence\n"));
}

QStringList TerminalRoadTest::recorded() const
{
    QFile f(fixtures.filePath(QStringLiteral("record.txt")));
    // A record file that cannot be opened counts as no commands. Empty parts are skipped, so a
    // newline at the end adds no entry: two recorded lines give a list of 2.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int TerminalRoadTest::portOpen(int port) { return scalar("SELECT [Open] FROM [OpenPorts] WHERE [Port] = ?", {port}).toInt(); }

bool TerminalRoadTest::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is asked before the deadline, so one that already holds passes even with a
    // time-out of 0, and one met in the last round still counts.
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // processEvents returns early when nothing is pending; the sleep keeps the loop from
        // spinning.
        QThread::msleep(10);
    }
    return true;
}

bool TerminalRoadTest::openSiteWindow(std::unique_ptr<frmTankGraphics> &window, TerminalWindows &windows)
{
    window = std::make_unique<frmTankGraphics>(windows, NativeLinks::factory());
    windows.setSiteWindow(window.get());
    window->setPauseFunction([](int) {});
    if (!window->Form_Load({QString::number(kSite)})) return false;
    window->tmrOneSecond.stop();
    window->tmrOneSecAlwaysOn.stop();
    return true;
}

void TerminalRoadTest::openProgram(std::unique_ptr<TerminalProgramParts> &parts, std::unique_ptr<frmTankGraphics> &window,
                                   TerminalWindows &windows)
{
    parts = std::make_unique<TerminalProgramParts>(windows);
    window = std::make_unique<frmTankGraphics>(windows, NativeLinks::factory());
    parts->attach(*window);
    window->setPauseFunction([](int) {});
    loadCollected(*window);
}

void TerminalRoadTest::loadCollected(frmTankGraphics &window)
{
    ASSERT_TRUE(window.Form_Load({QString::number(kSite)}));
    // The limits are counted in ticks: 100 ticks of 20 ms make two seconds.
    window.logic().engine().setReplyTimeLimits(100, 100);
    window.tmrOneSecond.setInterval(20);
    window.tmrOneSecond.start();
    window.tmrOneSecAlwaysOn.stop();
    RequestEngineState &s = window.logic().engine().state();
    // The flag alone is not enough, as requests may still be queued; both must hold within 60
    // seconds, or the failure prints the commands the console got.
    ASSERT_TRUE(waitFor([&] { return s.bSetupCollectionDone && window.logic().engine().queue().isEmpty(); }, 60000))
        << recorded().join(' ').toStdString();
}
