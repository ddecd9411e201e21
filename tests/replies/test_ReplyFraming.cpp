/*
 * Checks how a stream of console bytes is cut into replies, how the command a reply echoes is
 * recognised, and where a reply ends. Cutting starts at SOH and uses the end characters in force,
 * while the end rules return plain offsets counted from 0. The tests need no fixture, since the
 * results depend on the arguments alone.
 */
#include "OmbrixFixture.h"
#include "ReplyBuilder.h"
#include "ReplyFraming.h"

using namespace ReplyBuilder;

namespace {

// replies holds the expected pieces in stream order, each with its SOH and its end characters.
struct FramingCase {
    const char *name;
    QByteArray stream;
    ReplyEndStrings ends;
    QList<QByteArray> replies;
};

TEST(ReplyFraming, CutsAStreamByTheEndCharactersInForce)
{
    const QByteArray inv = computer("i20100", "0110000012345");
    const QByteArray alarms = computer("i11300", "0000");
    const ReplyEndStrings crlf = ReplyEndStrings::fromCodes(13, 10, 13, 10);
    const QByteArray invCrlf = computer("i20100", "01", endString(13, 10));
    // An end-character reply lists ETX in its data: only the one after the checksum closes it.
    const QByteArray ends = computer("i53700", QByteArray("03\x03") + "00");
    const QByteArray disp = display("I20100", {"IN-TANK INVENTORY", "TANK 1"});
    // Bytes outside a reply are dropped, but a reply cut short is still handed out from its SOH
    // on, so a caller can receive an incomplete piece. Without an SOH nothing comes out, even if
    // an end character is there.
    const std::vector<FramingCase> cases = {
        {"two replies", inv + alarms, ReplyEndStrings{}, {inv, alarms}},
        {"noise before, between and after", "xx" + inv + "\r\n" + alarms + "zz", ReplyEndStrings{}, {inv, alarms}},
        {"end character inside the data", ends + inv, ReplyEndStrings{}, {ends, inv}},
        {"two end characters", invCrlf + invCrlf, crlf, {invCrlf, invCrlf}},
        {"display reply then computer reply", disp + inv, ReplyEndStrings{}, {disp, inv}},
        {"cut short", inv.left(10), ReplyEndStrings{}, {inv.left(10)}},
        {"no SOH", "abc\x03", ReplyEndStrings{}, {}},
    };
    for (const FramingCase &c : cases)
        EXPECT_EQ(ReplyFraming::split(c.stream, c.ends), c.replies) << c.name;
}

TEST(ReplyFraming, NamesTheEchoedCommandAndFunctionCode)
{
    EXPECT_EQ(ReplyFraming::echoedCommand(computer("i61200", "01")), QStringLiteral("i61200"));
    // The function code is the first four characters of the six echoed: i61200 gives i612.
    EXPECT_EQ(ReplyFraming::functionCode(computer("i61200", "01")), QStringLiteral("i612"));
    EXPECT_EQ(ReplyFraming::echoedCommand(display("I7B100", {"A"})), QStringLiteral("I7B100"));
    EXPECT_EQ(ReplyFraming::functionCode(display("I7B100", {"A"})), QStringLiteral("I7B1"));
    EXPECT_EQ(ReplyFraming::echoedCommand(m2("100", "1234567")), QStringLiteral("100"));
    // A shift report's command carries the shift after the item, which the reply does not echo.
    EXPECT_EQ(ReplyFraming::echoedCommand(computer("iC0300", "01")), QString());
    EXPECT_EQ(ReplyFraming::functionCode(QByteArray("\x01")), QStringLiteral("?"));
}

// The end rules the request engine's assembly shares: the position after the end string, -1 when
// none lies wholly in the range.
TEST(ReplyFraming, EndRulesGiveThePositionAfterTheEndString)
{
    const QByteArray etx(1, '\x03'), crlf("\r\n");
    // Offsets: SOH at 0, && at 9, the checksum at 11 to 14, ETX at 15, x at 16 and a second ETX at
    // 17. The two ETX therefore give the end positions 16 and 18.
    const QByteArray reply("\x01i20100AB&&F00D\x03" "x\x03");
    struct Case {
        const char *name;
        qsizetype got, expected;
    };
    // The limit is exclusive, so a search from 16 to 17 sees only the x. computerEnd gets the
    // offset of && and skips it and four checksum characters: 9 + 2 + 4 = 15, where the ETX
    // stands, giving 16. In the last case the ETX at 2 counts as a checksum character, so the one
    // at 6 closes the reply and the result is 7.
    const Case cases[] = {
        {"first end", ReplyFraming::firstEnd(reply, etx), 16},
        {"first end from a later start", ReplyFraming::firstEnd(reply, etx, 16), 18},
        {"first end beyond the limit", ReplyFraming::firstEnd(reply, etx, 16, 17), -1},
        {"last end", ReplyFraming::lastEnd(reply, etx), 18},
        {"last end before the limit", ReplyFraming::lastEnd(reply, etx, 0, 17), 16},
        {"last end before the start", ReplyFraming::lastEnd(reply, etx, 17, 17), -1},
        {"a limit shorter than the end", ReplyFraming::lastEnd(QByteArray("\r\n\r"), crlf, 0, 1), -1},
        {"the latest of several ends", ReplyFraming::lastEnd(QByteArray("a\r\nb\x03" "c"), {etx, crlf}), 5},
        {"after the checksum", ReplyFraming::computerEnd(reply, 9, etx), 16},
        {"checksum not all in", ReplyFraming::computerEnd(reply.left(14), 9, etx), -1},
        {"end inside the checksum is not it", ReplyFraming::computerEnd(QByteArray("&&\x03" "BCD\x03"), 0, etx), 7},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
    const QByteArray closed = m2("100", "1234567");
    EXPECT_TRUE(ReplyFraming::m2Closed(closed, closed.size()));
    // One byte less than the whole reply must not count as closed, or the reply would be taken
    // before its last character is in.
    EXPECT_FALSE(ReplyFraming::m2Closed(closed, closed.size() - 1));
    EXPECT_FALSE(ReplyFraming::m2Closed(closed, 3));
}

}
