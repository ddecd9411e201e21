/*
 * Checks the faults that a behaviour text can add to a filed reply: silence, a spoilt checksum,
 * pieces with pauses, a slow rate, a delay and a hang-up. Each test files the intact reply and the
 * fault under the same command, starts the console and compares what arrives, or when, with the
 * intact reply. All of them run over both kinds of line. The timing tests set lower bounds only,
 * so a busy machine cannot fail them by being slow.
 */
#include "ConsoleSimTest.h"
#include "ReplyBuilder.h"
#include "ReplyCheck.h"
#include <QElapsedTimer>

using namespace ReplyBuilder;

namespace {

const ReplyEndStrings kEnds;

// Holds the intact reply; what arrives must have its length but not its content.
struct SpoilCase {
    const char *name;
    QByteArray command;
    QByteArray reply;
};

}

TEST_P(ConsoleSimLineTest, SilenceSendsNothingAndTheNextCommandIsAnswered)
{
    const QByteArray answer = computer("i11300");
    reply("i20100", computer("i20100"));
    behaviour("i20100", "silence\n");
    reply("i11300", answer);
    startConsole();
    auto line = openLine(overPty());
    ASSERT_TRUE(line);
    // Both commands go out in one write, so the second is already waiting behind the silent one.
    // If the first were answered, its bytes would come ahead of the expected answer.
    ASSERT_TRUE(line->write(framed("i20100") + framed("i11300")));
    EXPECT_EQ(line->read(answer.size()), answer);
    EXPECT_TRUE(line->readFor(300).isEmpty());
}

TEST_P(ConsoleSimLineTest, BadChecksumFailsTheReplyCheck)
{
    const QList<SpoilCase> cases = {
        {"computer", "i20100", computer("i20100", "0101" + dec(5, 4))},
        {"twoEndCharacters", "i11300", computer("i11300", "00", endString(3, 10))},
        {"modelM2", "1A0", m2("1A0", "0000")},
    };
    for (const SpoilCase &c : cases) {
        reply(c.command, c.reply);
        behaviour(c.command, "bad-checksum\n");
    }
    startConsole();
    auto line = openLine(overPty());
    ASSERT_TRUE(line);
    for (const SpoilCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The intact reply must pass first, or the later failure would prove nothing about the
        // spoiling. The second code follows the reply's own ending: 10 for the one closed by ETX
        // LF, 0 for those with a single end character.
        ASSERT_TRUE(General::CheckReplyChecksum(c.reply, ReplyEndStrings::fromCodes(3, c.reply.endsWith('\n') ? 10 : 0, 3, 0)));
        ASSERT_TRUE(line->write(framed(c.command)));
        const QByteArray got = line->read(c.reply.size());
        ASSERT_EQ(got.size(), c.reply.size());
        EXPECT_NE(got, c.reply);
        EXPECT_FALSE(General::CheckReplyChecksum(got, ReplyEndStrings::fromCodes(3, got.endsWith('\n') ? 10 : 0, 3, 0)));
    }
}

TEST_P(ConsoleSimLineTest, ReplyInPiecesArrivesWithThePauses)
{
    const QByteArray answer = computer("i20100", QByteArray(40, '1'));
    reply("i20100", answer);
    behaviour("i20100", "chunks 5,10 # then the rest\npause-ms 250\n");
    startConsole();
    auto line = openLine(overPty());
    ASSERT_TRUE(line);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(line->write(framed("i20100")));
    const QByteArray first = line->read(1);
    // Timing starts at the first byte, so start-up and command handling do not count towards the
    // pauses. The bound is 2 * 250 - 50 = 450 ms.
    const qint64 firstAt = clock.elapsed();
    const QByteArray got = first + line->read(answer.size() - first.size());
    EXPECT_EQ(got, answer);
    EXPECT_GE(clock.elapsed() - firstAt, 2 * 250 - 50); // two pauses between three pieces
}

TEST_P(ConsoleSimLineTest, SlowLineKeepsToItsByteRate)
{
    const QByteArray answer = computer("i20100", QByteArray(30, '2')); // 53 bytes
    reply("i20100", answer);
    behaviour("i20100", "bytes-per-second 100\n");
    startConsole();
    auto line = openLine(overPty());
    ASSERT_TRUE(line);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(line->write(framed("i20100")));
    EXPECT_EQ(line->read(answer.size()), answer);
    // 100 bytes per second is 10 ms a byte. The first byte need not wait, hence one gap fewer than
    // there are bytes, and 50 ms are allowed for timer slack.
    EXPECT_GE(clock.elapsed(), (answer.size() - 1) * 10 - 50);
}

TEST_P(ConsoleSimLineTest, DelayHoldsTheFirstByte)
{
    const QByteArray answer = computer("i20100");
    reply("i20100", answer);
    behaviour("i20100", "delay-ms 400\n");
    startConsole();
    auto line = openLine(overPty());
    ASSERT_TRUE(line);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(line->write(framed("i20100")));
    EXPECT_EQ(line->read(answer.size()), answer);
    EXPECT_GE(clock.elapsed(), 350);
}

TEST_P(ConsoleSimLineTest, HangsUpMidReplyAndServesANewLine)
{
    const QByteArray answer = computer("i20100", QByteArray(20, '3'));
    reply("i20100", answer);
    // Limited to the first ask, so the same command gets the whole reply afterwards.
    behaviour("i20100", "hangup-after 12\n", 1);
    startConsole();
    auto line = openLine(overPty());
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->write(framed("i20100")));
    EXPECT_EQ(line->read(answer.size()), answer.left(12));
    EXPECT_TRUE(line->waitHungUp());

    // TCP takes a new connection; the pseudo-terminal is replaced by a new one.
    if (overPty()) {
        QString path;
        ASSERT_TRUE(sim->waitForNewPty(5000, &path));
        line = ConsoleLine::pty(path);
    } else {
        line = ConsoleLine::tcp(sim->tcpPort());
    }
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->write(framed("i20100")));
    // The count of asks outlives the line: were it started afresh for a new connection, this reply
    // would be cut at 12 bytes again.
    EXPECT_EQ(line->read(answer.size()), answer);
}
