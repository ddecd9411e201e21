// The real site manager serves a console that calls in over TCP: its one-second tick clocks the
// session through the main window's seams.
#include "DialInFixture.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include "SiteManagerFakes.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

using namespace SiteManagerFakes;

// The call-in port is stored before the program starts, and the caller starts after the "running"
// line has been seen. Both sides are separate processes, so the test judges them by the caller's
// record, the database and the exit codes.
TEST_F(DialInTest, TheSiteManagerAnswersATcpCallAndStoresTheConsolesAlarms)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
    // One reply file per key goes into the folder that the simulator is given with --fixtures.
    const auto a = answers(headersOf("North"));
    for (auto it = a.begin(); it != a.end(); ++it)
        ASSERT_TRUE(ConsoleFixtures::writeReply(dir.path(), it.key(), it.value()));
    const quint16 port = freePort();
    setSystem(QStringLiteral("0DialInTCPEnabled"), QStringLiteral("1"));
    setSystem(QStringLiteral("0DialInTCPPort"), QString::number(port));
    SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "ListenerPort", QString::number(freePort()));

    QProcess sm;
    sm.setEnvironment(env().processEnvironment());
    sm.setProgram(binary("ombrix_s"));
    sm.setStandardErrorFile(QProcess::nullDevice());
    sm.start();
    QByteArray out;
    ASSERT_TRUE(waitUntil([&] {
        out += sm.readAllStandardOutput();
        return out.contains("ombrix_s: running");
    }, 30000)) << out.toStdString();

    SimulatorProcess caller(QStringLiteral("consolesim"));
    const QString record = dir.filePath(QStringLiteral("record.txt"));
    ASSERT_TRUE(caller.start({"--fixtures", dir.path(), "--record", record, "--call-in", QString::number(port)}))
        << caller.errorText().toStdString();
    // The caller ends by itself once the session is over; up to a minute is allowed, as the site
    // manager moves the session on by its one-second tick.
    EXPECT_TRUE(waitUntil([&] { return caller.process().state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(caller.process().exitCode(), 0);
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Line ends become blanks and the last one is trimmed, so the record compares as one line,
    // order included.
    EXPECT_EQ(f.readAll().replace('\n', ' ').trimmed().toStdString(),
              "i50301 i50302 i50303 i50304 i90200 i11300 i11100 i11200 S01000");
    EXPECT_EQ(count("[Alarm Data]", "[Site ID] = 12 AND [Sent To Email Engine] = 0"), 1);

    ::kill(pid_t(sm.processId()), SIGTERM);
    // After SIGTERM the program has to end by itself with code 0.
    ASSERT_TRUE(sm.waitForFinished(30000));
    EXPECT_EQ(sm.exitCode(), 0);
}
