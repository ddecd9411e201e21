// The block-mode driver over the real modem and port layer against the qvsim station on a
// pseudo-terminal and loopback TCP: session, keep-alive, clock, configuration and table
// definitions, upload, memory images, and the faults the station injects on demand.
#include "OmbrixFixture.h"
#include "SerialPortNames.h"
#include "SimulatorProcess.h"
#include "dm_BmpCom.h"
#include "dm_ComModem.h"
#include "uExceptions.h"
#include "uQVClock.h"
#include <QElapsedTimer>
#include <QFile>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {
// Neighbouring bytes differ by 7, which is odd, so the sequence repeats after exactly 256 bytes.
// Swapped or missing fragments of 1000 or 1950 bytes therefore shift the data visibly, and another
// seed gives other content at every position.
QByteArray pattern(int size, int seed)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 7 + seed) & 0xFF);
    return out;
}

// A test starts the station, connects, issues a request and waits for the state number that marks
// its end. It then compares three views: what the driver holds, what the station recorded and what
// the trace file says.
class BmpSession : public OmbrixTest {
protected:
    BmpSession() { openDatabase = false; }
    void TearDown() override
    {
        // The driver goes first, while the station and the modem it uses still exist.
        bmp.reset();
        simp.reset();
        OmbrixTest::TearDown();
    }
    // Starts qvsim with these options and opens a session at this baud; tcp: over loopback TCP.
    void start(QStringList args, bool tcp = false)
    {
        recordFile = env().path("station.rec");
        traceFile = env().path("site ZtCom BMP Trace.log");
        // Port 0 lets the system pick a free port, which is read back from the simulator below.
        args << "--record" << recordFile << (tcp ? QStringList{"--port", "0"} : QStringList{"--pty"});
        simp = std::make_unique<SimulatorProcess>(QStringLiteral("qvsim"));
        SimulatorProcess &sim = *simp;
        ASSERT_TRUE(sim.start(args)) << sim.errorText().toStdString();
        if (tcp) {
            modem.ComPort.useSocketLayer("127.0.0.1", QByteArray::number(sim.tcpPort()));
        } else {
            // Maps COM port 3 to the pseudo-terminal; connect opens that same number.
            ASSERT_TRUE(SerialPortNames::setDeviceName(3, sim.ptyPath()));
        }
        bmp = std::make_unique<TdmBmpCom>(modem);
        bmp->Trace(traceFile);
        // All texts go to messages and those of type stError also to errors, so a test can require
        // that errors stays empty.
        bmp->OnMessage = [this](TdmBmpCom &, const QString &, TStatusType type, const QString &text, const QString &) {
            messages << text;
            if (type == stError)
                errors << text;
        };
    }
    void connect(int baud = 9600, quint16 security = 1234) { bmp->Connect(3, quint16(baud), false, 69, security); }
    // Reads the file anew on each call, so a test can watch it grow during a session. An
    // unreadable file gives an empty list and thus counts of 0.
    QList<QByteArray> recorded() const
    {
        QFile f(recordFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>();
    }
    int countRecorded(const QByteArray &prefix) const
    {
        int n = 0;
        for (const QByteArray &l : recorded())
            n += l.startsWith(prefix) ? 1 : 0;
        return n;
    }
    QByteArray trace() const
    {
        QFile f(traceFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // An empty result means the state was reached. Otherwise the text of the exception is
    // returned, so a test can compare either outcome in one line.
    QString waitError(int done)
    {
        try {
            bmp->WaitForState(done);
        } catch (Exception &e) {
            return e.Message();
        }
        return QString();
    }

    std::unique_ptr<SimulatorProcess> simp;
    // Declared before bmp, which is built on it, so that the driver is destroyed before the modem.
    TdmComModem modem;
    std::unique_ptr<TdmBmpCom> bmp;
    QString recordFile, traceFile;
    QStringList messages, errors;
};
}

TEST_F(BmpSession, WholeRoadOnAPseudoTerminal)
{
    start({"--config-size", "2500", "--fragment", "1000", "--memory", "1301=0a05"});
    connect();
    EXPECT_EQ(bmp->ConnectState, 5);
    EXPECT_EQ(bmp->MaxAttempts, 7);
    EXPECT_EQ(bmp->PacketTimeoutTicks, 39);

    // Set the clock, read it back.
    bmp->SetClockValue(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)));
    bmp->SetClock(true, false);
    EXPECT_EQ(waitError(9), "");
    bmp->GetClock(true, false);
    EXPECT_EQ(waitError(7), "");
    // The response is one leading byte and the six clock bytes; the leading byte is cut off before
    // decoding.
    ASSERT_EQ(bmp->ResponseData.size(), 7);
    const QDateTime read = uQVClock::DateTimeFromSeconds(double(uQVClock::ClockFromBytes(bmp->ResponseData.mid(1))) / 100000.0);
    // The station's clock keeps running between setting and reading, hence the tolerance of 5
    // seconds.
    EXPECT_LE(qAbs(read.secsTo(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)))), 5);

    // A three-fragment configuration, then the table definitions.
    bmp->GetTable_Config(5, 0, true, false);
    EXPECT_EQ(waitError(13), "");
    EXPECT_EQ(bmp->ResponseData, pattern(2500, 3));
    // ResponseLength is one less than the 2500 bytes held. The fragments are 1000, 1000 and 500
    // bytes and are numbered from 0, so the last is number 2.
    EXPECT_EQ(bmp->ResponseLength, 2499);
    EXPECT_EQ(bmp->FragmentNumber(), 2);
    EXPECT_GT(countRecorded("rx continuation"), 0); // fragments of 1000 bytes span several packets
    bmp->GetTable_Config(14, 0, true, false);
    EXPECT_EQ(waitError(25), "");
    EXPECT_EQ(bmp->ResponseLength, 600);

    // A 4000-byte upload in fragments of 1950, 1950 and 100; the station returns it on the next download.
    bmp->SendData = pattern(4000, 99);
    bmp->SendConfig(true, false);
    EXPECT_EQ(waitError(11), "");
    QList<QByteArray> fragments;
    for (const QByteArray &l : recorded())
        if (l.startsWith("rx upload-fragment"))
            fragments << l.mid(19, l.indexOf(" bytes") - 19);
    // The prefix with its space is 19 characters long, and cutting at " bytes" leaves the fragment
    // number and the word that tells whether more follow.
    EXPECT_EQ(fragments, (QList<QByteArray>{"0 more", "1 more", "2 last"}));
    bmp->GetTable_Config(5, 0, true, false);
    EXPECT_EQ(waitError(13), "");
    EXPECT_EQ(bmp->ResponseData, pattern(4000, 99));

    // Memory images.
    bmp->GetMemoryImage(1301, 2);
    // The two memory bytes given at the start come back behind a leading 00.
    EXPECT_EQ(bmp->ResponseData, QByteArray::fromHex("000a05"));
    bmp->SendMemoryImage(82, QByteArray(1, char(0xFB)));
    bmp->GetMemoryImage(82, 1);
    EXPECT_EQ(bmp->ResponseData, QByteArray::fromHex("00fb"));
    // The keep-alive timer has to be running while the session is idle.
    EXPECT_TRUE(bmp->SwapTimerActive());

    bmp->Disconnect();
    EXPECT_EQ(bmp->ConnectState, 0);
    EXPECT_EQ(countRecorded("rx close"), 1);
    bmp->ClosePort();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // The trace: session lines, headers, packet descriptions; the security word never in clear.
    const QByteArray t = trace();
    // The trace is taken after ClosePort, as it's expected to hold the closing session line as
    // well.
    EXPECT_TRUE(t.startsWith("*** Session started at "));
    EXPECT_TRUE(t.contains("\nCOM3:, Baud Rate=9600, Data Bits=8, Parity=None, Stop Bits=1\n\n"));
    EXPECT_TRUE(t.contains("\n>> Transmit at "));
    EXPECT_TRUE(t.contains("  Client Packet #0 Swap\n    Reset Session\n    Buffer Size=232\n"));
    EXPECT_TRUE(t.contains("Read Clock\n    End Of Application\n    Reset Session\n"));
    EXPECT_TRUE(t.contains("    Close Session\n"));
    EXPECT_TRUE(t.contains("Fragment #2 (Last) Send Configuration"));
    EXPECT_TRUE(t.contains("*** Session completed at "));
    // 1234 = 04 D2: after priority and transaction bytes the security word shows as stars.
    EXPECT_TRUE(t.contains("** ** "));
    EXPECT_FALSE(t.contains("04 D2"));
}

TEST_F(BmpSession, KeepAliveAndClockOverTcp)
{
    start({}, true);
    connect(9600);
    EXPECT_EQ(bmp->ConnectState, 5);
    bmp->GetClock(true, false);
    EXPECT_EQ(waitError(7), "");
    EXPECT_EQ(bmp->ResponseData.size(), 7);
    // Connecting already produces swaps, so the test waits for one more than this count.
    const int swaps = countRecorded("rx swap");
    QElapsedTimer t;
    t.start();
    // The keep-alive depends on the event loop, so events are processed while waiting. The
    // 25-second limit turns a missing swap into a failed comparison instead of a hang.
    while (countRecorded("rx swap") == swaps && t.elapsed() < 25000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(countRecorded("rx swap"), swaps + 1);
    // A request after the keep-alive shows that the swap left the packet numbering usable.
    bmp->GetClock(true, false);
    EXPECT_EQ(waitError(7), "");
    bmp->Disconnect();
    EXPECT_EQ(bmp->ConnectState, 0);
}

TEST_F(BmpSession, WrongSecurityCodeEndsTheConnectWithTheTextOfCode1)
{
    start({"--security", "4321"});
    try {
        connect(9600, 1234);
        FAIL();
    } catch (EComNoSession &e) {
        EXPECT_TRUE(e.Message().contains("Connection attempt was unsuccessful!")) << e.Message().toStdString();
    }
    // The exception has a general text; the station's own reason is kept in ErrorText with its
    // code.
    EXPECT_EQ(bmp->ErrorText, "Security code is invalid! Change it in the station properties dialog! (Code: 1)");
}

// Corrupt replies are resent at once up to the attempt limit of the baud class.
TEST_F(BmpSession, CorruptRepliesEndAtTheAttemptLimitOfEachBaudClass)
{
    const struct {
        int baud, attempts;
    } rows[] = {{9600, 7}, {4800, 4}, {300, 2}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.baud);
        // The list collects over all rows, and the check below looks at its first entry.
        errors.clear();
        start({"--corrupt", "3"});
        connect(r.baud);
        EXPECT_EQ(bmp->MaxAttempts, r.attempts);
        bmp->GetClock(true, false);
        const QString err = waitError(7);
        EXPECT_TRUE(err.contains("Connection was lost!")) << err.toStdString();
        EXPECT_EQ(bmp->ConnectState, 3);
        EXPECT_EQ(errors.value(0), QStringLiteral("Attempted to read clock on QV %1 times...Disconnecting!").arg(r.attempts));
        // A request is recorded as a header the first time and may be recorded as a repeat when
        // sent again, so both are added. One header belongs to the connect and is taken off; at
        // 9600 baud 7 must remain.
        EXPECT_EQ(countRecorded("rx header pn=") - 1 + countRecorded("rx repeat"), r.attempts); // poll data + clock packets
        EXPECT_TRUE(trace().contains("\x86Invalid packet signature!...expected "));
        bmp->Disconnect();
        // The next start replaces the simulator before the driver, so both are dropped here in the
        // right order.
        bmp.reset();
        simp.reset();
    }
}

TEST_F(BmpSession, OneLostOrMisnumberedReplyIsResentAndTheRequestSucceeds)
{
    // The number after the colon limits the fault to one reply: the first clock reply is lost, and
    // the first memory reply has a wrong packet number. Both requests must succeed on the second
    // attempt without an error message.
    start({"--lose", "3:1", "--wrong-number", "13:1"});
    connect();
    bmp->GetClock(true, false);
    EXPECT_EQ(waitError(7), "");
    bmp->GetMemoryImage(0, 2);
    EXPECT_EQ(bmp->ResponseData.size(), 3);
    EXPECT_TRUE(trace().contains("\x86" "Expected packet #"));
    EXPECT_TRUE(trace().contains("(Attempt #2) Read Clock"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(BmpSession, LostRepliesAtTheAttemptLimitDisconnect)
{
    // Without a count the fault hits every reply of this type, so the resends run out.
    start({"--lose", "3"});
    connect();
    bmp->GetClock(true, false);
    EXPECT_TRUE(waitError(7).contains("Connection was lost!"));
    EXPECT_EQ(bmp->ConnectState, 3);
    EXPECT_EQ(errors.value(0), "Attempted to read clock on QV 7 times...Disconnecting!");
    EXPECT_EQ(countRecorded("rx header pn=") - 1 + countRecorded("rx repeat"), 7);
}

TEST_F(BmpSession, ASilentLineEndsTheConnect)
{
    start({"--silent-after", "0"});
    try {
        // The lowest baud class gives up after 2 attempts, which keeps the waiting for timeouts
        // short.
        connect(300);
        FAIL();
    } catch (EComNoSession &e) {
        EXPECT_TRUE(e.Message().contains("Connection attempt was unsuccessful!"));
    }
    EXPECT_EQ(errors.value(0), "Attempted to initialize connection 2 times...Disconnecting!");
    EXPECT_EQ(bmp->ConnectState, 3);
}

TEST_F(BmpSession, StatusNotificationInsideAReply)
{
    start({"--status", "2:SYSTEM NUMBER CHANGED"});
    connect();
    // The station sends just the first line. The driver adds the two lines of advice, and the
    // notification is delivered during the connect, before any other request.
    EXPECT_TRUE(messages.contains("SYSTEM NUMBER CHANGED\r\n\tThe configuration may have changed!\r\n\tYou may want to retrieve the configuration!"))
        << messages.join('|').toStdString();
}
