// TCP dial-in: consolesim calls the listener on loopback, the session runs over the socket.
#include "DialInFixture.h"
#include "SimulatorProcess.h"
#include "SiteManagerFakes.h"
#include "SettingsStore.h"
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

class DialInTcp : public DialInTest {
protected:
    void SetUp() override
    {
        DialInTest::SetUp();
        port = SiteManagerFakes::freePort();
        setSystem(QStringLiteral("0DialInTCPEnabled"), QStringLiteral("1"));
        setSystem(QStringLiteral("0DialInTCPPort"), QString::number(port));
        makeService();
        service->tcp.InitializeTCPDialIn();
        ASSERT_TRUE(service->tcp.isListening());
    }
    bool call(const QStringList &extra = {})
    {
        return caller.start(QStringList{"--fixtures", fixtures, "--record", record(), "--call-in", QString::number(port),
                                        "--frame-gap-ms", "5"}
                            + extra);
    }
    bool callEnded() { return caller.process().state() == QProcess::NotRunning; }
    QString record() const { return path("console.txt"); }

    quint16 port = 0;
    SimulatorProcess caller{QStringLiteral("consolesim")};
};

TEST_F(DialInTcp, AConsoleCallsInIsCollectedAndTheListenerIsBack)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
    writeAnswers(answers(headersOf("North")));
    ASSERT_TRUE(call()) << caller.errorText().toStdString();
    ASSERT_TRUE(tickUntil([this] { return callEnded() && !service->dialIn.bDialInCallUp; }));
    EXPECT_EQ(caller.process().exitCode(), 0);
    EXPECT_EQ(readRecord(record()).join(' ').toStdString(), "i50301 i50302 i50303 i50304 i90200 i11300 i11100 i11200 S01000");
    EXPECT_EQ(count("[Alarm Data]", "[Site ID] = 12 AND [Sent To Email Engine] = 0"), 1);
    EXPECT_EQ(state.DialInSiteID, 12);
    EXPECT_EQ(state.nDialInSiteId, -99);
    EXPECT_EQ(intervals, QList<qint32>{7000});
    EXPECT_EQ(toggles, QList<bool>{true});
    EXPECT_TRUE(state.bRebuildSiteTree);
    EXPECT_TRUE(service->tcp.isListening());
    QTcpSocket again;
    again.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(again.waitForConnected(3000));
}

TEST_F(DialInTcp, AConsoleThatStaysAfterTheEndIsDroppedAndTheTimerArmedOnce)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"));
    writeAnswers(answers(headersOf("North")));
    ASSERT_TRUE(call({"--stay"})) << caller.errorText().toStdString();
    ASSERT_TRUE(tickUntil([this] { return service->dialIn.nDialInStep == 81; }));
    // The silence passes 100 ticks: the console is dropped by the site manager.
    ASSERT_TRUE(tickUntil([this] { return callEnded(); }, 20000, 5));
    EXPECT_EQ(readRecord(record()).count("S01000"), 1);
    EXPECT_EQ(intervals.size(), 1);
    EXPECT_EQ(toggles, QList<bool>{true});
    EXPECT_FALSE(service->dialIn.bDialInCallUp);
    EXPECT_TRUE(service->tcp.isListening());
}

TEST_F(DialInTcp, AnUnknownConsoleEndsAfterTheHeadersAndASecondCallerCannotDisturbACall)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"));
    writeAnswers(answers(headersOf("Stranger")));
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures, "i50301", "delay-ms 300\n"));
    ASSERT_TRUE(call()) << caller.errorText().toStdString();
    ASSERT_TRUE(tickUntil([this] { return service->dialIn.bDialInCallUp; }));
    // A socket error is logged once and leaves the call as it is.
    const qint16 step = service->dialIn.nDialInStep;
    service->tcp.Error(10053, QStringLiteral("Connection is aborted"), QStringLiteral("wskTCPComm"));
    const QString log = logText("ombrix_s");
    EXPECT_EQ(log.count("wskTCPComm_Error"), 1);
    EXPECT_TRUE(log.contains("Err #10053\r\nDesc: Connection is aborted\r\nScode:10053\r\nSource:wskTCPComm")) << log.toStdString();
    EXPECT_TRUE(service->dialIn.bDialInCallUp);
    EXPECT_EQ(service->dialIn.nDialInStep, step);
    QTcpSocket intruder;
    intruder.connectToHost(QHostAddress::LocalHost, port);
    intruder.write("\x01i50301");
    ASSERT_TRUE(tickUntil([this] { return callEnded() && !service->dialIn.bDialInCallUp; }));
    EXPECT_EQ(readRecord(record()).join(' ').toStdString(), "i50301 i50302 i50303 i50304 S01000");
    EXPECT_EQ(state.nDialInSiteId, -99);
    EXPECT_EQ(count("[Site Setup]", "[Header1] = 'Stranger 1'"), 0);
    EXPECT_TRUE(intruder.state() != QAbstractSocket::ConnectedState || !intruder.waitForReadyRead(200));
}

TEST_F(DialInTcp, ASilentConsoleIsAskedSixTimesForItsFirstHeader)
{
    writeAnswers(answers(headersOf("North")));
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures, "i50301", "silence\n"));
    ASSERT_TRUE(call()) << caller.errorText().toStdString();
    ASSERT_TRUE(tickUntil([this] { return readRecord(record()).contains("i50302"); }, 30000, 30));
    const QStringList r = readRecord(record());
    EXPECT_EQ(r.count("i50301"), 6);
    EXPECT_EQ(r.indexOf("i50302"), 6);
}

TEST_F(DialInTcp, TheListenerFollowsTheTcpSwitch)
{
    // Off after the call: the end of the call does not listen again.
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"));
    writeAnswers(answers(headersOf("North")));
    ASSERT_TRUE(call()) << caller.errorText().toStdString();
    ASSERT_TRUE(tickUntil([this] { return service->dialIn.bDialInCallUp; }));
    setSystem(QStringLiteral("0DialInTCPEnabled"), QStringLiteral("0"));
    ASSERT_TRUE(tickUntil([this] { return callEnded() && !service->dialIn.bDialInCallUp; }));
    EXPECT_FALSE(service->tcp.isListening());
    // A port that is taken: message 6010 and the path stored as off.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
    setSystem(QStringLiteral("0DialInTCPEnabled"), QStringLiteral("1"));
    setSystem(QStringLiteral("0DialInTCPPort"), QString::number(other.serverPort()));
    env().prompts.clear();
    service->tcp.InitializeTCPDialIn();
    EXPECT_FALSE(service->tcp.isListening());
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("already in use"));
    EXPECT_EQ(SettingsStore::GetSetting(SettingsStore::kApp, "System", "0DialInTCPEnabled"), "0");
    // No port stored: the same.
    setSystem(QStringLiteral("0DialInTCPEnabled"), QStringLiteral("1"));
    SettingsStore::SaveSetting(SettingsStore::kApp, "System", "0DialInTCPPort", QString());
    service->tcp.InitializeTCPDialIn();
    EXPECT_EQ(env().prompts.size(), 2);
    EXPECT_EQ(SettingsStore::GetSetting(SettingsStore::kApp, "System", "0DialInTCPEnabled"), "0");
}
