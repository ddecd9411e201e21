// The real site manager serves a console that calls in over TCP: its one-second tick clocks the
// session through the main window's dial-in part.
#include "DialInProgramTest.h"
#include "SimulatorProcess.h"
#include <QFile>
#include <QTcpSocket>

using namespace SiteManagerFakes;

// The real site manager with the TCP dial-in on, and a site whose console answers.
class DialInProgram : public DialInProgramTest {
protected:
    void SetUp() override
    {
        DialInTest::SetUp();
        addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
        writeAnswers(answers(headersOf("North")));
        startProgram();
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
