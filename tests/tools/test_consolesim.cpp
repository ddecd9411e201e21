/*
 * Runs the simulator as a separate process and talks to it as a client would, over TCP or a
 * pseudo-terminal. The tests file replies and behaviour text per command, start the process, write
 * framed commands and compare the bytes that come back with what was filed. The simulator's record
 * of received commands is the second witness: it shows what was taken as a command, and in which
 * order. The last test needs no process and checks how fixture files are named.
 */
#include "ConsoleSimTest.h"
#include "ReplyBuilder.h"
#include "ReplyCheck.h"
#include <csignal>

using namespace ReplyBuilder;

namespace {

// The same reply is filed as the fixture and expected back byte for byte; the name only labels a
// failure.
struct KindCase {
    const char *name;
    QByteArray command;
    QByteArray reply;
};

const QList<KindCase> kKinds = {
    {"computer", "i20100", computer("i20100", "0101" + dec(12345, 8))},
    {"display", "I20100", display("I20100", {"INVENTORY REPORT", "TANK 1   1234 GAL"})},
    {"set", "S50C00", display("S50C00", {})},
    {"modelM2", "100", m2("100", "01020304")},
};

}

TEST_P(ConsoleSimLineTest, AnswersEachCommandKindFromItsFixture)
{
    for (const KindCase &c : kKinds) reply(c.command, c.reply);
    startConsole();
    auto line = openLine(overPty());
    ASSERT_TRUE(line);
    for (const KindCase &c : kKinds) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(line->write(framed(c.command)));
        // Reading exactly the expected length keeps the line in step: a surplus byte would turn up
        // at the start of the next kind's reply.
        const QByteArray got = line->read(c.reply.size());
        EXPECT_EQ(got, c.reply);
        EXPECT_TRUE(General::CheckReplyChecksum(got, ReplyEndStrings()));
    }
    QList<QByteArray> expected;
    for (const KindCase &c : kKinds) expected << c.command;
    EXPECT_EQ(recorded(), expected);
}

TEST_P(ConsoleSimLineTest, AnswersAnUnknownCommandWithTheUnknownAnswer)
{
    startConsole();
    auto line = openLine(overPty());
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->write(framed("i99900")));
    const QByteArray got = line->read(10);
    // The literal is split after \x01 because a hex escape would swallow the digits that follow.
    // The checksum brings the sum to 0x10000: 0x01 plus four times 0x39 is 0xE5, and 0xFF1B + 0xE5
    // = 0x10000.
    EXPECT_EQ(got, QByteArray("\x01" "9999FF1B\x03"));
    EXPECT_TRUE(General::CheckReplyChecksum(got, ReplyEndStrings()));
}

// False gives the TCP line, true the pseudo-terminal. In gtest this covers each TEST_P of the
// suite linked into the same program, also those from another source file.
INSTANTIATE_TEST_SUITE_P(Lines, ConsoleSimLineTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "pty" : "tcp"; });

TEST_F(ConsoleSimTest, UnknownAnswerEndsWithTheConfiguredEndCharacters)
{
    // The lower-case command gets the first pair (3,10 is ETX LF), the upper-case one the second
    // (13,10 is CR LF). Both answers are 1 + 8 + 2 = 11 bytes with the same checksum, so end
    // characters are not summed.
    startConsole({QStringLiteral("--etx-computer"), QStringLiteral("3,10"), QStringLiteral("--etx-display"),
                  QStringLiteral("13,10")});
    auto line = openLine(false);
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->write(framed("i99900")));
    EXPECT_EQ(line->read(11), QByteArray("\x01" "9999FF1B\x03\n"));
    ASSERT_TRUE(line->write(framed("I99900")));
    EXPECT_EQ(line->read(11), QByteArray("\x01" "9999FF1B\r\n"));
}

TEST_F(ConsoleSimTest, TakesCommandsInPiecesAndIgnoresBytesOutsideAFrame)
{
    const QByteArray answer = computer("i20100", "0101");
    reply("i20100", answer);
    startConsole();
    auto line = openLine(false);
    ASSERT_TRUE(line);
    // The first piece ends in CR but no \x01 came before it, so it is dropped and not recorded.
    // The other three join into one i20100.
    for (const QByteArray piece : {QByteArray("noise\r"), QByteArray("\x01" "i2"), QByteArray("01"), QByteArray("00\r")})
        ASSERT_TRUE(line->write(piece));
    EXPECT_EQ(line->read(answer.size()), answer);
    EXPECT_EQ(recorded(), QList<QByteArray>{"i20100"});
}

TEST_F(ConsoleSimTest, AnswersTheNthAskFromItsOwnFixture)
{
    Computer bad;
    bad.command = "i20100";
    bad.checksumDelta = 1;
    const QByteArray good = computer("i20100");
    reply("i20100", good);
    // The trailing 1 files this reply for the first ask only; the unnumbered one serves the
    // second.
    reply("i20100", bad.build(), 1);
    startConsole();
    auto line = openLine(false);
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->write(framed("i20100")));
    EXPECT_EQ(line->read(good.size()), bad.build());
    ASSERT_TRUE(line->write(framed("i20100")));
    EXPECT_EQ(line->read(good.size()), good);
}

TEST_F(ConsoleSimTest, HonoursTheSecurityCodeAndNeverRecordsIt)
{
    const QByteArray answer = computer("i20100");
    reply("i20100", answer);
    startConsole({QStringLiteral("--security"), QStringLiteral("A1B2C3")});
    auto line = openLine(false);
    ASSERT_TRUE(line);
    // A wrong code, and none at all, get no answer: the reply to the right one comes first.
    ASSERT_TRUE(line->write(framed("i20100", "ZZZZZZ")));
    // Without a code, the six characters of i20100 stand where the code is expected, so the record
    // shows "!badcode " with nothing after it.
    ASSERT_TRUE(line->write(framed("i20100")));
    ASSERT_TRUE(line->write(framed("i20100", "A1B2C3")));
    EXPECT_EQ(line->read(answer.size()), answer);
    EXPECT_TRUE(line->readFor(300).isEmpty());
    const QList<QByteArray> expected{"!badcode i20100", "!badcode ", "i20100"};
    EXPECT_EQ(recorded(), expected);
    QFile f(recordPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("A1B2C3"));
}

TEST_F(ConsoleSimTest, AnswersAWrongCodeAsUnknownWhenAsked)
{
    reply("i20100", computer("i20100"));
    startConsole({QStringLiteral("--security"), QStringLiteral("A1B2C3"), QStringLiteral("--answer-bad-code")});
    auto line = openLine(true);
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->write(framed("i20100", "ZZZZZZ")));
    EXPECT_EQ(line->read(10), QByteArray("\x01" "9999FF1B\x03"));
}

TEST_F(ConsoleSimTest, EscAbortsTheReplyInProgress)
{
    // At 100 bytes per second, 200 data bytes take over two seconds, which leaves time for the ESC
    // to land mid-reply.
    const QByteArray slow = computer("i20100", QByteArray(200, '0'));
    const QByteArray next = computer("i11300");
    reply("i20100", slow);
    behaviour("i20100", "bytes-per-second 100\n");
    reply("i11300", next);
    startConsole();
    auto line = openLine(false);
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->write(framed("i20100")));
    const QByteArray first = line->read(3);
    ASSERT_EQ(first, slow.left(3));
    ASSERT_TRUE(line->write("\x1b"));
    ASSERT_TRUE(line->write(framed("i11300")));
    // What was on its way before the ESC arrived, then the next reply; the rest is dropped.
    const QByteArray rest = line->read(slow.size() + next.size(), 5000);
    // The read asked for more than could still come, even from a reply that ran to its end, so a
    // missed abort shows as a rest that is too long.
    ASSERT_TRUE(rest.endsWith(next));
    EXPECT_LT(rest.size(), slow.size() / 2);
    EXPECT_TRUE(slow.startsWith(first + rest.left(rest.size() - next.size())));
    const QList<QByteArray> expected{"i20100", "<ESC>", "i11300"};
    EXPECT_EQ(recorded(), expected);
}

TEST_F(ConsoleSimTest, EndsCleanlyOnSigtermAndWhenItsInputCloses)
{
    startConsole();
    ASSERT_EQ(::kill(pid_t(sim->process().processId()), SIGTERM), 0);
    ASSERT_TRUE(sim->process().waitForFinished(5000));
    // QProcess reports a death by signal as a crash, so a normal exit proves that the simulator
    // handled SIGTERM itself.
    EXPECT_EQ(sim->process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim->process().exitCode(), 0);

    startConsole();
    sim->process().closeWriteChannel();
    ASSERT_TRUE(sim->process().waitForFinished(5000));
    EXPECT_EQ(sim->process().exitCode(), 0);
}

TEST(ConsoleFixtureNames, KeepCommandTextAndEscapeWhatAFileNameCannotHold)
{
    // Escapes are % and two upper-case hex digits: "/" is 0x2F and becomes %2F. The percent sign
    // is escaped too, so an escape cannot be confused with command text.
    const QList<QPair<QByteArray, QString>> cases = {
        {"i20100", QStringLiteral("i20100")},
        {"i*0100", QStringLiteral("i*0100")},
        {"I@A200", QStringLiteral("I@A200")},
        {"a/b.c d%\x7f", QStringLiteral("a%2Fb%2Ec%20d%25%7F")},
    };
    for (const auto &c : cases) EXPECT_EQ(ConsoleFixtures::fileStem(c.first), c.second) << c.first.toStdString();
}
