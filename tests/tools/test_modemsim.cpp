/*
 * Tests the simulated modem end to end with two processes: a console simulator that serves
 * fixtures over TCP, and a modem simulator that is given the console's port and offers a
 * pseudo-terminal. The tests type AT commands on that terminal and compare the raw bytes that
 * return, echo and line ends included. After a CONNECT the same terminal carries console traffic
 * until the escape, a hang-up at either end or the closing of the port. Both processes keep a
 * record file, which shows what reached each of them.
 */
#include "ConsoleFixtures.h"
#include "RawPty.h"
#include "ReplyBuilder.h"
#include "SimulatorProcess.h"
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Handed to the modem and also used by escape(), so the two cannot drift apart. Raising it
// lengthens each escape.
constexpr int kGuardMs = 200;
const QByteArray kOk = "\r\nOK\r\n";

class ModemSimTest : public ::testing::Test {
protected:
    // The order is fixed: the modem needs the console's port on its command line, and the
    // terminal's path is known only once the modem runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString fixtures = m_dir.filePath(QStringLiteral("fixtures"));
        ASSERT_TRUE(QDir().mkpath(fixtures));
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "i20100", inventory));
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "i11300", alarms));
        // Lets the far end drop the call in the middle of a reply, which
        // FarEndHangingUpGivesNoCarrier relies on.
        ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures, "i11300", "hangup-after 10\n"));
        ASSERT_TRUE(console.start({QStringLiteral("--fixtures"), fixtures, QStringLiteral("--record"), consoleRecord()}))
            << console.errorText().toStdString();
        // Numbers are matched without punctuation: 555-0001 is dialled as 5550001. A number not
        // listed here, such as 5551234, connects to the console.
        ASSERT_TRUE(modem.start({QStringLiteral("--console-port"), QString::number(console.tcpPort()),
                                 QStringLiteral("--guard-ms"), QString::number(kGuardMs), QStringLiteral("--record"),
                                 modemRecord(), QStringLiteral("--number"), QStringLiteral("555-0001=busy"),
                                 QStringLiteral("--number"), QStringLiteral("5550002=no-carrier"),
                                 QStringLiteral("--number"), QStringLiteral("5550003=no-dialtone"),
                                 QStringLiteral("--number"), QStringLiteral("5550004=silence")}))
            << modem.errorText().toStdString();
        ASSERT_TRUE(pty.open(modem.ptyPath()));
    }

    QString consoleRecord() const { return m_dir.filePath(QStringLiteral("console.txt")); }
    QString modemRecord() const { return m_dir.filePath(QStringLiteral("modem.txt")); }

    // Sends a line and returns what came back up to the given ending.
    QByteArray ask(const QByteArray &text, const QByteArray &ending, int timeoutMs = 5000)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value. The result holds everything read, so an echo comes back in front
        // of the answer.
        EXPECT_TRUE(pty.write(text));
        return pty.readUntil([&](const QByteArray &got) { return got.contains(ending); }, timeoutMs);
    }

    // Quiet, "+++", quiet: the escape back to command mode.
    QByteArray escape(const QByteArray &ok = kOk)
    {
        QThread::msleep(kGuardMs + 100); // the guard time is part of the escape itself
        EXPECT_TRUE(pty.write("+++"));
        return pty.readUntil(ok, 5000);
    }

    bool waitForLine(const QString &path, const QByteArray &line)
    {
        // The record is written by another process, so the file is read again every 10 ms. The
        // last look after the loop decides, so a line that arrives just at the deadline still
        // counts.
        QDeadlineTimer deadline(5000);
        while (!lines(path).contains(line) && !deadline.hasExpired()) QThread::msleep(10);
        return lines(path).contains(line);
    }

    QList<QByteArray> lines(const QString &path) const
    {
        QFile f(path);
        // A file that does not exist yet counts as empty, so waitForLine() may start before the
        // first record is written.
        if (!f.open(QIODevice::ReadOnly)) return {};
        QList<QByteArray> l = f.readAll().split('\n');
        // The newline after the last record leaves an empty item: "AT\nATO\n" splits into AT, ATO
        // and "". Only that one is dropped.
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }

    const QByteArray inventory = ReplyBuilder::computer("i20100", "0101" + ReplyBuilder::dec(777, 8));
    const QByteArray alarms = ReplyBuilder::computer("i11300", QByteArray(30, '0'));
    SimulatorProcess console{QStringLiteral("consolesim")};
    SimulatorProcess modem{QStringLiteral("modemsim")};
    RawPty pty;

private:
    QTemporaryDir m_dir;
};

}

TEST_F(ModemSimTest, EchoesUntilE0AndAnswersNumericallyAfterV0)
{
    EXPECT_EQ(ask("AT\r", kOk), "AT\r" + kOk);
    // The echo is switched off only after the line that asks for it, so ATE0 itself still comes
    // back.
    EXPECT_EQ(ask("ATE0\r", kOk), "ATE0\r" + kOk);
    EXPECT_EQ(ask("AT\r", kOk), kOk);
    EXPECT_EQ(ask("ATV0\r", "0\r"), "0\r");
    // The wait ends at the first CR, which works only with the echo off: an echoed command would
    // end it too early.
    EXPECT_EQ(ask("ATJ\r", "\r"), "4\r");      // unknown command: ERROR
    EXPECT_EQ(ask("ATV1\r", kOk), kOk);
    EXPECT_EQ(ask("ATS7\r", "ERROR\r\n"), "\r\nERROR\r\n"); // a register without "=" or "?"
}

TEST_F(ModemSimTest, TakesInitialisationStrings)
{
    ask("ATE0\r", kOk);
    for (const QByteArray line : {QByteArray("AT&F"), QByteArray("ATZ"), QByteArray("AT&C1"), QByteArray("ATS0=0"),
                                  QByteArray("ATV1E0X4&C1&D2Q0S7=90"), QByteArray("AT&FE0F1"),
                                  QByteArray("ATB1L0M3V1X4"), QByteArray("AT&A0&B1&C1&D2&H1&M0&N6"),
                                  QByteArray("at+gmi"), QByteArray("+++AT")}) {
        SCOPED_TRACE(line.toStdString());
        ask("ATE0\r", kOk); // ATZ and AT&F switch the echo back on
        EXPECT_EQ(ask(line + "\r", kOk), kOk);
    }
    ask("ATS7=90\r", kOk);
    // Register values are printed with three digits, so 90 reads back as 090.
    EXPECT_EQ(ask("ATS7?\r", kOk), "\r\n090\r\n" + kOk);
}

TEST_F(ModemSimTest, DialOutcomesInWordsAndNumbers)
{
    struct Case {
        QByteArray number, words, code;
    };
    const QList<Case> cases = {
        {"5550001", "BUSY", "7"},
        {"5550002", "NO CARRIER", "3"},
        {"5550003", "NO DIALTONE", "6"},
        {"5551234", "CONNECT 9600", "1"},
    };
    ask("ATE0\r", kOk);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        for (bool numeric : {false, true}) {
            // The switch is answered in the new format already: ATV0 gives 0 and CR, ATV1 gives
            // the word OK.
            ask(numeric ? "ATV0\r" : "ATV1\r", numeric ? "0\r" : kOk);
            const QByteArray expected = numeric ? c.code + "\r" : "\r\n" + c.words + "\r\n";
            EXPECT_EQ(ask("ATDT," + c.number + "\r\n", expected), expected);
            // Only a connected call leaves command mode. Without the escape and ATH0, the next ATV
            // line would go to the console instead of the modem.
            if (c.code == "1") {
                EXPECT_EQ(escape(numeric ? "0\r" : kOk), numeric ? "0\r" : kOk);
                ask("ATH0\r", numeric ? "0\r" : kOk);
            }
        }
    }
}

TEST_F(ModemSimTest, SilentDialEndsWithNoCarrierOnAKey)
{
    ask("ATE0\r", kOk);
    EXPECT_TRUE(pty.write("ATDP5550004\r\n"));
    EXPECT_TRUE(pty.readFor(500).isEmpty());
    // Any byte ends the silent dial. It is neither echoed nor kept, as the plain AT that follows
    // is still understood.
    EXPECT_EQ(ask("x", "\r\nNO CARRIER\r\n"), "\r\nNO CARRIER\r\n");
    EXPECT_EQ(ask("AT\r", kOk), kOk);
}

TEST_F(ModemSimTest, ConnectBridgesTheConsoleUntilEscapeAndHangUp)
{
    // The suite's own dialogue: escape and reset, set-up string, dial.
    EXPECT_TRUE(ask("+++", "+++", 2000).endsWith("+++"));
    // The earlier "+++" is still in the modem's input, so it sees "+++AT"; the record below shows
    // that only AT is kept.
    EXPECT_TRUE(ask("AT\r\n", kOk).contains(kOk));
    EXPECT_TRUE(ask("ATV1E0X4&C1&D2Q0S7=90\r", kOk).endsWith(kOk));
    EXPECT_EQ(ask("ATDT,5551234\r\n", "CONNECT 9600\r\n"), "\r\nCONNECT 9600\r\n");

    // The reply's last byte is its end character, so waiting for it collects the whole reply.
    EXPECT_EQ(ask("\x01" "i20100\r", inventory.right(1)), inventory);
    EXPECT_EQ(escape(), kOk);
    EXPECT_EQ(ask("ATO\r", "\r\nCONNECT 9600\r\n"), "\r\nCONNECT 9600\r\n");
    EXPECT_EQ(ask("\x01" "i20100\r", inventory.right(1)), inventory);
    // The suite's hang-up: a set command, "+++", ATH0.
    EXPECT_TRUE(pty.write("\x01" "S01000"));
    EXPECT_EQ(escape(), kOk);
    EXPECT_EQ(ask("ATH0\r", kOk), kOk);
    EXPECT_EQ(ask("ATO\r", "\r\nNO CARRIER\r\n"), "\r\nNO CARRIER\r\n");

    EXPECT_EQ(lines(consoleRecord()), (QList<QByteArray>{"i20100", "i20100"}));
    const QList<QByteArray> expected{"AT", "ATV1E0X4&C1&D2Q0S7=90", "ATDT,5551234", "+++", "ATO", "+++", "ATH0", "ATO"};
    EXPECT_EQ(lines(modemRecord()), expected);
}

TEST_F(ModemSimTest, FarEndHangingUpGivesNoCarrier)
{
    ask("ATE0\r", kOk);
    EXPECT_EQ(ask("ATD5551234\r", "CONNECT 9600\r\n"), "\r\nCONNECT 9600\r\n");
    EXPECT_EQ(ask("\x01" "i11300\r", "\r\nNO CARRIER\r\n"), alarms.left(10) + "\r\nNO CARRIER\r\n");
    EXPECT_EQ(ask("AT\r", kOk), kOk);
}

TEST_F(ModemSimTest, ClosingThePortHangsUp)
{
    ask("ATE0\r", kOk);
    EXPECT_EQ(ask("ATD5551234\r", "CONNECT 9600\r\n"), "\r\nCONNECT 9600\r\n");
    pty.close();
    // Reopening before the modem has noticed the close could hide the drop, so the test waits for
    // its record.
    ASSERT_TRUE(waitForLine(modemRecord(), "<DTR drop>"));
    ASSERT_TRUE(pty.open(modem.ptyPath()));
    // Back in command mode, with no connection left to return to.
    EXPECT_EQ(ask("ATO\r", "\r\nNO CARRIER\r\n", 5000), "\r\nNO CARRIER\r\n");
}
