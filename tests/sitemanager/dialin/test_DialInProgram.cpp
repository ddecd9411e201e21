// The real site manager serves a console that calls in over TCP: its one-second tick clocks the
// session through the main window's dial-in part.
#include "DialInFixture.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include "SiteManagerFakes.h"
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <csignal>

using namespace SiteManagerFakes;

// The real site manager with the TCP dial-in on, and a site whose console answers.
class DialInProgram : public DialInTest {
protected:
    void SetUp() override
    {
        DialInTest::SetUp();
        addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
        writeAnswers(answers(headersOf("North")));
        port = freePort();
        setSystem(QStringLiteral("0DialInTCPEnabled"), QStringLiteral("1"));
        setSystem(QStringLiteral("0DialInTCPPort"), QString::number(port));
        SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "ListenerPort", QString::number(freePort()));
        QByteArray out;
        ASSERT_TRUE(startSiteManager(sm, env().processEnvironment(), &out)) << out.toStdString();
    }
    void TearDown() override
    {
        if (sm.state() != QProcess::NotRunning) {
            ::kill(pid_t(sm.processId()), SIGTERM);
            EXPECT_TRUE(sm.waitForFinished(30000));
            EXPECT_EQ(sm.exitCode(), 0);
        }
        DialInTest::TearDown();
    }
    // consolesim calls in and is collected in full.
    void expectAConsoleServed()
    {
        SimulatorProcess caller(QStringLiteral("consolesim"));
        const QString record = path("record.txt");
        ASSERT_TRUE(caller.start({"--fixtures", fixtures, "--record", record, "--call-in", QString::number(port)}))
            << caller.errorText().toStdString();
        EXPECT_TRUE(waitUntil([&] { return caller.process().state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(caller.process().exitCode(), 0);
        EXPECT_EQ(readRecord(record).join(' ').toStdString(),
                  "i50301 i50302 i50303 i50304 i90200 i11300 i11100 i11200 S01000");
        EXPECT_EQ(count("[Alarm Data]", "[Site ID] = 12 AND [Sent To Email Engine] = 0"), 1);
    }

    quint16 port = 0;
    QProcess sm;
};

TEST_F(DialInProgram, TheSiteManagerAnswersATcpCallAndStoresTheConsolesAlarms)
{
    expectAConsoleServed();
}

// A caller that floods the real site manager with a reply that never ends is hung up, and the
// console that calls next is served.
TEST_F(DialInProgram, TheSiteManagerHangsUpAFloodingCallerAndServesTheNextConsole)
{
    QTcpSocket flood;
    flood.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitUntil([&] { return flood.bytesAvailable() > 0 || flood.waitForReadyRead(10); }, 20000));
    const QByteArray chunk(16 * 1024, '7');
    qint64 sent = 0;
    EXPECT_TRUE(waitUntil([&] {
        flood.readAll();
        if (flood.state() != QAbstractSocket::ConnectedState)
            return true;
        if (flood.bytesToWrite() < 64 * 1024 && sent < 8 * 1024 * 1024) {
            flood.write(sent == 0 ? "\x01" + chunk : chunk);
            sent += chunk.size();
        }
        return false;
    }, 30000));
    EXPECT_LT(sent, 1024 * 1024);

    expectAConsoleServed();
}
