// The real site manager serves a console that calls in over TCP: its one-second tick clocks the
// session through the main window's dial-in part.
#include "DialInFixture.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include "SiteManagerFakes.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

using namespace SiteManagerFakes;

TEST_F(DialInTest, TheSiteManagerAnswersATcpCallAndStoresTheConsolesAlarms)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
    writeAnswers(answers(headersOf("North")));
    const quint16 port = freePort();
    setSystem(QStringLiteral("0DialInTCPEnabled"), QStringLiteral("1"));
    setSystem(QStringLiteral("0DialInTCPPort"), QString::number(port));
    SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "ListenerPort", QString::number(freePort()));

    QProcess sm;
    QByteArray out;
    ASSERT_TRUE(startSiteManager(sm, env().processEnvironment(), &out)) << out.toStdString();

    SimulatorProcess caller(QStringLiteral("consolesim"));
    const QString record = path("record.txt");
    ASSERT_TRUE(caller.start({"--fixtures", fixtures, "--record", record, "--call-in", QString::number(port)}))
        << caller.errorText().toStdString();
    EXPECT_TRUE(waitUntil([&] { return caller.process().state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(caller.process().exitCode(), 0);
    EXPECT_EQ(readRecord(record).join(' ').toStdString(),
              "i50301 i50302 i50303 i50304 i90200 i11300 i11100 i11200 S01000");
    EXPECT_EQ(count("[Alarm Data]", "[Site ID] = 12 AND [Sent To Email Engine] = 0"), 1);

    ::kill(pid_t(sm.processId()), SIGTERM);
    ASSERT_TRUE(sm.waitForFinished(30000));
    EXPECT_EQ(sm.exitCode(), 0);
}
