// The modem and port layer and the text transport on a pseudo-terminal, and the console module's
// sends one at a time.
#include "PtyPeer.h"
#include "SerialPortNames.h"
#include "SettingsStore.h"
#include "ServerTestSupport.h"
#include "dm_TextCom.h"
#include "uComManager.h"
#include "uComThreads.h"
#include "uExceptions.h"
#include "uZtCom.h"
#include "ModemList.h"
#include "unt_CommandParser.h"
#include <QTest>
#include <QTimer>

namespace {
class TransportTest : public OmbrixTest {
protected:
    TransportTest() { openDatabase = false; }
    void SetUp() override
    {
        OmbrixTest::SetUp();
        ASSERT_FALSE(peer.slavePath().isEmpty());
        ASSERT_TRUE(SerialPortNames::setDeviceName(2, peer.slavePath()));
        ASSERT_TRUE(com.OpenPort(2, 9600));
        // With one second as the packet time, a reply that has no ETX ends after that much
        // silence, which keeps these tests short.
        com.PacketTicks = dm_ComModem::SecsToTicks(1);
    }
    PtyPeer peer;
    TdmTextCom com;
};
}

TEST(SerialPortNamesRule, SettingOrDefaultDevice)
{
    TestEnvironment env;
    // Without a setting of its own, a port takes the serial device numbered one lower: COM1 is
    // ttyS0 and COM12 is ttyS11.
    EXPECT_EQ(SerialPortNames::deviceName(1), "/dev/ttyS0");
    EXPECT_EQ(SerialPortNames::deviceName(12), "/dev/ttyS11");
    EXPECT_EQ(SerialPortNames::deviceName(0), "");
    ASSERT_TRUE(SerialPortNames::setDeviceName(12, "/dev/pts/9"));
    EXPECT_EQ(SettingsStore::GetSetting("Ombrix", "System", "SerialDevice12"), "/dev/pts/9");
    EXPECT_EQ(SerialPortNames::deviceName(12), "/dev/pts/9");
    ASSERT_TRUE(SerialPortNames::setDeviceName(12, ""));
    EXPECT_EQ(SerialPortNames::deviceName(12), "/dev/ttyS11");
}

TEST(ModemProblems, TableOfTextsStatusesAndValues)
{
    // Clients see the last column as the result of Connect(), as in the modem test over the bus.
    // It does not name the problem uniquely: an answer timeout and a modem error both give 101.
    const struct {
        TModemStatus status;
        const char *text;
        TClientConnectStatus connect;
        int value;
    } rows[] = {
        {msModemBusy, "The phone line is busy at this station!...Try again later.", ccBusy, 102},
        {msModemVoice, "A voice answered the call!", ccBusy, 103},
        {msModemNoCarrier, "Your modem could not synchronize with the remote modem!...Try a lower baud rate.", ccResourceInUse, 104},
        {msModemNoDialTone, "There was no dial tone...check the phone line!", ccNoDialTone, 105},
        {msGotErrCorrection, "You need to turn error correction off!", ccResourceInUse, 106},
        {msGotDataCompression, "You need to turn data compression off!", ccResourceInUse, 107},
        {msDialTimeout, "There was no answer at this station! (Dial Timeout)", ccTimedOut, 108},
        {msAnswerTimeout, "Answer Timeout...Aborting!", ccAborted, 101},
        {msModemError, "Modem Error...Aborting!", ccAborted, 101},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(TdmComModem::ProblemText(r.status), r.text);
        EXPECT_EQ(TdmComModem::ProblemStatus(r.status), r.connect);
        EXPECT_EQ(TdmComModem::ProblemValue(r.status), r.value);
    }
    // A busy line and a missing answer have exception classes of their own, so a caller can catch
    // them apart.
    EXPECT_THROW(TdmComModem::RaiseProblem(msModemBusy, "x"), EComBusy);
    EXPECT_THROW(TdmComModem::RaiseProblem(msDialTimeout, "x"), EComNoAnswer);
}

TEST_F(TransportTest, ReplyEndsAtEtxAndKeepsTheRestOfItsBatch)
{
    peer.onData = [&](const QByteArray &) { peer.write("\x01i20100&&ABCD\x03tail"); };
    QByteArray reply;
    // SendZtCommand() puts the 01 and the carriage return round the command. ETX ends the wait,
    // and bytes that arrived in the same batch stay in the reply.
    com.SendZtCommand("i20100", false, reply);
    EXPECT_EQ(peer.received, "\x01i20100\r");
    EXPECT_EQ(reply, "\x01i20100&&ABCD\x03tail");
}

TEST_F(TransportTest, AReplyEndedBySilenceReturnsWhatArrived)
{
    peer.onData = [&](const QByteArray &) {
        peer.write("REPORT LINE 1\r\n");
        // 300 ms is well inside the one-second packet time, so the pause between the lines does
        // not end the reply. With no ETX sent, only silence can.
        QTimer::singleShot(300, [&] { peer.write("REPORT LINE 2\r\n"); });
    };
    QByteArray reply;
    com.SendRawCommand("L", reply);
    EXPECT_EQ(reply, "REPORT LINE 1\r\nREPORT LINE 2\r\n");
}

TEST_F(TransportTest, ASendWhileAnotherWaitsIsRefused)
{
    QString inner;
    peer.onData = [&](const QByteArray &) {
        // The first send is still waiting and runs the event loop, so this timer fires inside it.
        // The exception is caught here because it must not pass through Qt's event handling.
        QTimer::singleShot(0, [&] {
            try {
                QByteArray r;
                com.SendRawCommand("second", r);
            } catch (EFatalError &e) {
                inner = e.Message();
            }
            peer.write("one\x03");
        });
    };
    QByteArray reply;
    com.SendRawCommand("first", reply);
    EXPECT_EQ(reply, "one\x03");
    EXPECT_EQ(inner, "Another command is waiting for its reply. [dmTextCom.SendRawCommand]");
    // The refusal comes before any write: nothing of the second command reached the port.
    EXPECT_EQ(peer.received, "first");
    com.ClosePort();
    EXPECT_THROW(com.SendRawCommand("x", reply), EFatalError);
}

TEST_F(TransportTest, ModemSetUpCommandsAreTerminatedOnceAndCounted)
{
    com.ClosePort();
    peer.onData = [&](const QByteArray &) { peer.write("\r\nOK\r\n"); };
    com.Modem.ConfigCmd = "ATZ|AT&F^m";
    com.ComPort.ComNumber = 2;
    com.ComPort.open();
    com.InitializeModem();
    // The bar separates commands and is not sent. ATZ gains the missing ^M, while AT&F keeps the
    // ^m it has, since either case of the letter counts.
    EXPECT_EQ(com.Modem.ConfigCmd, "ATZ^M|AT&F^m");
    EXPECT_EQ(peer.received, "ATZ\rAT&F\r");
}

TEST(ModemConnect, APortThatDoesNotExistIsTagged)
{
    TestEnvironment env;
    ASSERT_TRUE(SerialPortNames::setDeviceName(3, env.path("no-such-tty")));
    TdmTextCom com;
    try {
        // The error has to name the method and the port, so the check is on the end of the text
        // and leaves the wording before it open.
        com.Connect("5551234", 3, 9600);
        FAIL() << "connected";
    } catch (EFatalError &e) {
        EXPECT_TRUE(e.Message().endsWith("  [dm_TextCom.Connect]\r  Attempted to connect using COM3:")) << e.Message().toStdString();
    }
    // An empty phone number only configures the port.
    ASSERT_TRUE(SerialPortNames::setDeviceName(3, ""));
}

TEST_F(ServerTest, DirectSendsRunOneAtATimeInTheirOrder)
{
    // The module and the parser are registered by hand in this process; the module class is taken
    // out again at the end so that later tests do not find it.
    uZtCom::Register();
    unt_CommandParser::Register();
    PtyPeer console;
    ASSERT_TRUE(SerialPortNames::setDeviceName(4, console.slavePath()));
    QStringList log;
    console.onData = [&](const QByteArray &bytes) {
        log << "cmd " + QString::fromLatin1(bytes).trimmed();
        // The number is the log's length once the command is noted: 1 for the first, and 3 for the
        // second, because "reply 1" stands between them. The timer gets a copy, since the log may
        // grow before it fires.
        const int n = int(log.size());
        // The delay leaves room for an overlap: if the second command were sent early, it would be
        // logged before "reply 1".
        QTimer::singleShot(300, [&, n] {
            log << QStringLiteral("reply %1").arg(n);
            console.write(QStringLiteral("R%1\x03").arg(n).toLatin1());
        });
    };
    object->Advise(&sink);
    object->SetEquipmentType(oetJQXM5);
    object->SetPacketTimeOut(3);
    ASSERT_EQ(object->Connect(oCOM_PORT, "4", "", "", "", 9600, 0, 8, 1, ""), 0);
    EXPECT_EQ(object->DirectSend("\x01i20100\r", 8), 0);
    EXPECT_EQ(object->DirectSend("\x01i20200\r", 8), 0);
    auto replies = [&] {
        QStringList r;
        for (const RecordingSink::Event &e : sink.events)
            if (e.dispid == evOnDirectReturn)
                r << e.args.at(0).toString();
        return r;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies().size() == 2; }, 10000)) << log.join(", ").toStdString();
    EXPECT_EQ(replies(), QStringList({"R1\x03", "R3\x03"}));
    EXPECT_EQ(log, QStringList({"cmd \x01i20100", "reply 1", "cmd \x01i20200", "reply 3"}));

    // A console-format answer that cannot be built whole goes out not at all; the reason is logged.
    EXPECT_EQ(object->DirectZtSend("i99900", 6), 0);
    // Waits for the sending thread to finish; a check for a missing event made earlier would pass
    // even if the event were still to come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return TSendThread::RunningCount() == 0; }, 10000));
    EXPECT_FALSE(sink.dispids().contains(evOnDirectZtReturn));
    EXPECT_TRUE(readFile("Log/ErrorLog.csv").contains("There was an error loading command fields."));
    EXPECT_EQ(object->Disconnect(), 0);
    ComModuleClasses::UnregisterClass("TZtComModule");
}

TEST(ModemListOfDefinitions, PortsAndModels)
{
    TestEnvironment env;
    // "Twin" and "twin" differ only in case, and a search finds the later one, at index 2. "Loose"
    // gets no AttachedTo setting, so it is listed without a usable port.
    const QList<std::pair<QString, QString>> defined = {{"Fast Modem", "COM12"}, {"Twin", "COM2"}, {"twin", "COM5"}, {"Loose", ""}};
    SettingsStore::SaveSetting("Ombrix", "Modem", "ModemCount", QString::number(defined.size()));
    for (int i = 0; i < defined.size(); ++i) {
        SettingsStore::SaveSetting("Ombrix", "Modem", QStringLiteral("Model%1").arg(i), defined.at(i).first);
        if (!defined.at(i).second.isEmpty())
            SettingsStore::SaveSetting("Ombrix", "Modem", QStringLiteral("AttachedTo%1").arg(i), defined.at(i).second);
    }
    TModemList list;
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.About(), "v1.03 - 06/18/98");
    EXPECT_EQ(list.Items(list.IndexOfModel("fast modem")).ComPortNumber(), 12);
    EXPECT_EQ(list.IndexOfModel("TWIN"), 2);
    EXPECT_EQ(list.IndexOfModel("none"), -1);
    const TModemInfo &loose = list.Items(list.IndexOfModel("Loose"));
    EXPECT_EQ(loose.PortName, "<Unknown>");
    try {
        // The number is worked out from the port name on request, so this call fails and not the
        // loading of the list.
        loose.ComPortNumber();
        FAIL();
    } catch (Exception &e) {
        EXPECT_EQ(e.Message(), "Modem is on \"<Unknown>\" which is an invalid com port.  [TModemList]");
    }
}
