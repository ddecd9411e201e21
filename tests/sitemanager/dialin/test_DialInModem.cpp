// The dial-in modem line: modemsim answers a call on a pseudo-terminal and bridges it to
// consolesim; the session runs over the modem, hangs up and initialises the modem again.
#include "DialInFixture.h"
#include "SerialPortNames.h"
#include "SettingsStore.h"
#include "PtyPort.h"
#include "SimulatorProcess.h"
#include "SiteManagerFakes.h"
#include <QFile>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

namespace {
constexpr int kPort = 3;

// True when `want` appear in `lines` in this order (other lines may come between).
bool inOrder(const QStringList &lines, const QStringList &want)
{
    qsizetype at = 0;
    for (const QString &w : want) {
        at = lines.indexOf(w, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}
}

class DialInModem : public DialInTest {
protected:
    void SetUp() override
    {
        DialInTest::SetUp();
        addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
        writeAnswers(answers(headersOf("North")));
        ASSERT_TRUE(console.start({"--fixtures", fixtures, "--port", "0", "--dial-in", "--frame-gap-ms", "5", "--record",
                                   path("console.txt")}))
            << console.errorText().toStdString();
        ASSERT_TRUE(modem.start({"--console-port", QString::number(console.tcpPort()), "--guard-ms", "40", "--call-after-ms",
                                 QString::number(callAfterMs), "--connect-code", "10", "--record", path("modem.txt")}))
            << modem.errorText().toStdString();
        SerialPortNames::setDeviceName(kPort, modem.ptyPath());
        setSystem(QStringLiteral("0DialInModemEnabled"), QStringLiteral("1"));
        setSystem(QStringLiteral("0DialInModemPort"), QString::number(kPort));
        setSystem(QStringLiteral("0DialInModemBPS"), QStringLiteral("9600"));
        // A pseudo-terminal keeps neither parity nor 7 data bits: the line runs 8N1 here.
        setSystem(QStringLiteral("0DialInModemParity"), QStringLiteral("N"));
        setSystem(QStringLiteral("0DialInModemDataBits"), QStringLiteral("8"));
        setSystem(QStringLiteral("0DialInModemStopBits"), QStringLiteral("1"));
        makeService();
    }
    int openMark() { return scalar("SELECT [Open] FROM [OpenPorts] WHERE [Port] = ?", {kPort}).toInt(); }

    int callAfterMs = 200; // a call rings this long after the modem is set to answer
    SimulatorProcess console{QStringLiteral("consolesim")};
    SimulatorProcess modem{QStringLiteral("modemsim")};
};

TEST_F(DialInModem, ACallIsAnsweredCollectedHungUpAndTheModemInitialisedAgain)
{
    setSystem(QStringLiteral("ComPortInitRetry"), QStringLiteral("x"));
    service->modem.InitializeModemDialIn();
    ASSERT_TRUE(service->modem.comDialIn.PortOpen()) << service->modem.comDialIn.lastErrorText().toStdString();
    EXPECT_EQ(service->modem.comDialIn.settings().settingsString(), "9600,N,8,1");
    const auto odd = DialInSerialPort::parseSettings(kPort, "9600,O,7,1");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->settingsString(), "9600,O,7,1");
    for (const char *bad : {",O,7,1", "9600,X,7,1", "9600,O,7", "fast,O,7,1"})
        EXPECT_FALSE(DialInSerialPort::parseSettings(kPort, bad)) << bad;
    EXPECT_EQ(openMark(), 1);
    ASSERT_TRUE(tickUntil([this] { return service->dialIn.bDialInCallUp; }));
    EXPECT_TRUE(state.bDialInCallActive);
    EXPECT_EQ(state.nDialInCallPort, kPort);
    // The session, the hang-up and the token-by-token initialisation once the modem answers.
    ASSERT_TRUE(tickUntil([this] { return readRecord(path("modem.txt")).contains("ATV0S0=1"); }, 30000));
    EXPECT_FALSE(service->dialIn.bModemInitialising);
    EXPECT_FALSE(service->dialIn.bDialInCallUp);
    EXPECT_FALSE(state.bDialInCallActive);
    EXPECT_EQ(state.nDialInCallPort, -1);
    EXPECT_EQ(readRecord(path("console.txt")).join(' ').toStdString(),
              "i50301 i50302 i50303 i50304 i90200 i11300 i11100 i11200 S01000");
    EXPECT_EQ(count("[Alarm Data]", "[Site ID] = 12 AND [Sent To Email Engine] = 0"), 1);
    EXPECT_EQ(intervals, QList<qint32>{7000});
    EXPECT_EQ(toggles, QList<bool>{true});
    const QString init = QStringLiteral("ATE0X4&C1&D2Q0S7=90V0S0 = 1");
    const QStringList m = readRecord(path("modem.txt"));
    EXPECT_TRUE(inOrder(m, {init, "<RING>", "<ANSWER>", "ATH0", "ATE0", init, "ATX4", "AT&C1", "AT&D2", "ATQ0",
                            "ATS7=90", "ATV0S0=1"}))
        << m.join(' ').toStdString();
    EXPECT_EQ(openMark(), 1);
    EXPECT_TRUE(service->modem.comDialIn.PortOpen());
    EXPECT_EQ(SettingsStore::GetSetting(SettingsStore::kApp, "System", "ComPortInitRetry"), "2");
}

TEST_F(DialInModem, ClosingThePortDuringACallDropsTheLineAndReleasesThePort)
{
    service->modem.InitializeModemDialIn();
    ASSERT_TRUE(tickUntil([this] { return service->dialIn.bDialInCallUp; }));
    service->modem.CloseDialInPort();
    EXPECT_FALSE(service->modem.comDialIn.PortOpen());
    EXPECT_FALSE(service->dialIn.bDialInCallUp);
    EXPECT_EQ(state.nDialInSiteId, -99);
    EXPECT_EQ(openMark(), 0);
    ASSERT_TRUE(tickUntil([this] { return readRecord(path("modem.txt")).contains("+++"); }, 5000));
    const QStringList m = readRecord(path("modem.txt"));
    EXPECT_TRUE(inOrder(m, {"<ANSWER>", "+++", "AT"})) << m.join(' ').toStdString();
}

// A modem on which no call rings during the test.
class DialInModemQuiet : public DialInModem {
protected:
    DialInModemQuiet() { callAfterMs = 600000; }
};

TEST_F(DialInModemQuiet, ATcpCallClosesTheModemPortUntilItEnds)
{
    const quint16 port = SiteManagerFakes::freePort();
    setSystem(QStringLiteral("0DialInTCPEnabled"), QStringLiteral("1"));
    setSystem(QStringLiteral("0DialInTCPPort"), QString::number(port));
    setSystem(QStringLiteral("0DialInModemEnabled"), QStringLiteral("1"));
    service->tcp.InitializeTCPDialIn();
    service->modem.InitializeModemDialIn();
    ASSERT_TRUE(service->modem.comDialIn.PortOpen());
    SimulatorProcess caller(QStringLiteral("consolesim"));
    ASSERT_TRUE(caller.start({"--fixtures", fixtures, "--call-in", QString::number(port), "--frame-gap-ms", "5"}))
        << caller.errorText().toStdString();
    ASSERT_TRUE(tickUntil([this] { return service->dialIn.bDialInCallUp; }));
    EXPECT_FALSE(service->modem.comDialIn.PortOpen());
    // The launcher freeing the modem's port for a child leaves the socket call alone.
    service->modem.CloseDialInPort();
    EXPECT_TRUE(service->dialIn.bDialInCallUp);
    EXPECT_GE(service->dialIn.nDialInStep, 1);
    ASSERT_TRUE(tickUntil([&] { return caller.process().state() == QProcess::NotRunning && !service->dialIn.bDialInCallUp; }));
    EXPECT_TRUE(service->modem.comDialIn.PortOpen());
    EXPECT_TRUE(service->tcp.isListening());
}

TEST_F(DialInModem, SwitchingTheModemPathOffClosesThePortAndFreesItsMark)
{
    setSystem(QStringLiteral("ModemInitString1.10"), QStringLiteral("ATV1E0X4"));
    service->modem.InitializeModemDialIn();
    ASSERT_TRUE(service->modem.comDialIn.PortOpen());
    EXPECT_EQ(openMark(), 1);
    setSystem(QStringLiteral("0DialInModemEnabled"), QStringLiteral("0"));
    service->modem.InitializeModemDialIn();
    EXPECT_FALSE(service->modem.comDialIn.PortOpen());
    EXPECT_EQ(openMark(), 0);
    ASSERT_TRUE(tickUntil([this] { return readRecord(path("modem.txt")).contains("ATS0 = 0"); }, 5000));
    EXPECT_TRUE(readRecord(path("modem.txt")).contains("ATE0X4V0S0 = 1"));
    // Switched off while closed: nothing is sent. Settings the port refuses, or no port: quietly closed.
    service->modem.InitializeModemDialIn();
    setSystem(QStringLiteral("0DialInModemEnabled"), QStringLiteral("1"));
    for (auto [key, value] : {std::pair{"0DialInModemBPS", ""}, {"0DialInModemParity", "X"}, {"0DialInModemPort", ""}}) {
        setSystem(QString::fromLatin1(key), QString::fromLatin1(value));
        service->modem.InitializeModemDialIn();
        EXPECT_FALSE(service->modem.comDialIn.PortOpen()) << key;
        EXPECT_TRUE(env().prompts.isEmpty()) << key;
    }
    EXPECT_EQ(readRecord(path("modem.txt")).count("ATS0 = 0"), 1);
}

// The modem's results on a line the test plays itself: what starts a call and what does not,
// however the results are cut into reads.
class DialInModemResults : public DialInTest {
protected:
    // The service's modem line on port 4, a pseudo-terminal whose other end `line` plays, opened
    // and set to answer; what the site manager writes gathers in `fromManager`. `ring` stands in
    // for the port's ring-indicator line (a pseudo-terminal has none).
    void openLine(PtyPort &line, QByteArray &fromManager, DialInSerialPort::PinSource ring = {})
    {
        QString error;
        ASSERT_TRUE(line.open(&error)) << error.toStdString();
        QObject::connect(&line, &PtyPort::received, [&fromManager](const QByteArray &b) { fromManager += b; });
        SerialPortNames::setDeviceName(4, line.slaveName());
        for (auto [key, value] : {std::pair{"0DialInModemEnabled", "1"}, {"0DialInModemPort", "4"}, {"0DialInModemBPS", "9600"},
                                  {"0DialInModemParity", "N"}, {"0DialInModemDataBits", "8"}, {"0DialInModemStopBits", "1"}})
            setSystem(QString::fromLatin1(key), QString::fromLatin1(value));
        makeService();
        service->modem.comDialIn.setRingIndicatorSource(std::move(ring));
        service->modem.InitializeModemDialIn();
        ASSERT_TRUE(service->modem.comDialIn.PortOpen());
        ASSERT_TRUE(tickUntil([&] { return fromManager.contains("V0S0 = 1\r"); }, 5000));
    }
    // Lets events run for `ms`.
    static void settle(int ms)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

TEST_F(DialInModemResults, ConnectResultsStartTheSessionWhateverTheirReads)
{
    struct Case {
        const char *name;
        QList<QByteArray> reads;
        bool call;
    } cases[] = {
        {"numeric ring and connect", {"2\r", "10\r"}, true},
        {"ring and connect in one read", {"2\r10\r"}, true},
        {"connect split over two reads", {"2\r", "1", "0\r"}, true},
        {"ring split, then a text connect", {"\r\n2", "\r\nCONNECT 9600\r\n"}, true},
        {"no carrier", {"2\r", "3\r"}, false},
        {"text ring is no ring", {"\r\nRING\r\n", "\r\nCONNECT 9600\r\n"}, false},
        {"a result not yet ended", {"2\r", "10"}, false},
        {"a connect code that is none", {"2\r", "20\r"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PtyPort line;
        QByteArray fromManager;
        openLine(line, fromManager);
        if (HasFatalFailure())
            return;
        for (const QByteArray &r : c.reads) {
            line.write(r);
            settle(150);
        }
        EXPECT_EQ(service->dialIn.bDialInCallUp, c.call);
        EXPECT_EQ(fromManager.contains("\x01i50301"), c.call);
        service.reset();
    }
}

// A modem left in text-result mode: its text RING starts nothing, the ring-indicator line does.
// The modem answers on the first ring, so a ring shorter than the one-second tick must be seen
// while it lasts; the CONNECT that follows starts the session.
TEST_F(DialInModemResults, TheRingIndicatorLineAnswersAModemInTextMode)
{
    PtyPort line;
    QByteArray fromManager;
    bool ring = false;
    ASSERT_NO_FATAL_FAILURE(openLine(line, fromManager, [&ring] { return std::optional<bool>(ring); }));
    line.write("\r\nRING\r\n");
    settle(300);
    EXPECT_FALSE(service->dialIn.bDialInAnswering);

    ring = true;
    QDeadlineTimer ringing(300);
    while (!ringing.hasExpired() && !service->dialIn.bDialInAnswering)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(service->dialIn.bDialInAnswering) << "a ring of 300 ms went unseen";
    EXPECT_EQ(service->dialIn.nDialInLinkType, 0);
    settle(int(ringing.remainingTime()));
    ring = false;
    settle(200);

    line.write("\r\nCONNECT 9600\r\n");
    ASSERT_TRUE(tickUntil([&] { return fromManager.contains("\x01i50301"); }, 5000, 100000));
    EXPECT_TRUE(service->dialIn.bDialInCallUp);

    // The pseudo-terminal's own pins: no ring indicator to read, and the line stays open.
    service->modem.comDialIn.setRingIndicatorSource({});
    EXPECT_EQ(service->modem.comDialIn.RingIndicator(), std::nullopt);
    EXPECT_TRUE(service->modem.comDialIn.PortOpen());
}

// A caller on the modem line whose reply never ends: the next tick hangs up and the modem is set to
// answer again; what arrives meanwhile is not kept.
TEST_F(DialInModemResults, AFloodOnTheModemLineIsHungUpAtTheNextTick)
{
    PtyPort line;
    QByteArray fromManager;
    ASSERT_NO_FATAL_FAILURE(openLine(line, fromManager));
    line.write("2\r10\r");
    ASSERT_TRUE(tickUntil([&] { return fromManager.contains("\x01i50301"); }, 5000, 100000));
    fromManager.clear();
    const QByteArray chunk = "\x01" + QByteArray(16 * 1024, '7');
    for (int i = 0; i < 10 && !service->dialIn.bDropPending; ++i) {
        line.write(chunk);
        QDeadlineTimer settle(100);
        while (!settle.hasExpired() && !service->dialIn.bDropPending)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(service->dialIn.bDropPending);
    EXPECT_TRUE(service->dialIn.sDialInReply.isEmpty());
    line.write(chunk);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(service->dialIn.sDialInReply.isEmpty());
    service->session.DialInWatchdog();
    EXPECT_FALSE(service->dialIn.bDialInCallUp);
    EXPECT_FALSE(service->dialIn.bDropPending);
    EXPECT_TRUE(logText("ombrix_s").contains("without its end")) << logText("ombrix_s").left(2000).toStdString();
    ASSERT_TRUE(tickUntil([&] { return fromManager.contains("ATH0\r") && fromManager.contains("V0S0 = 1\r"); }, 10000));
    EXPECT_TRUE(service->modem.comDialIn.PortOpen());
}
