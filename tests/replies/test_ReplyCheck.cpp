/*
 * Builds console replies, correct ones and ones with a shifted checksum or broken framing, and
 * checks whether the reply check accepts them and which fault it names. Most tests pass the end
 * characters explicitly; the last one uses the overload that takes them from the current site,
 * which is global state and is put back at the end. The end characters matter because a carriage
 * return elsewhere in a reply excuses a wrong checksum.
 */
#include "OmbrixFixture.h"
#include "ReplyBuilder.h"
#include "ReplyCheck.h"
#include "SiteSetupRecord.h"

using namespace ReplyBuilder;

namespace {

// A delta of 0 would give a correct reply; any other value shifts the checksum while command and
// data stay intact, so the checksum is the only thing wrong.
QByteArray withDelta(const QByteArray &command, const QByteArray &data, int delta, const QByteArray &end = kETX)
{
    Computer c;
    c.command = command;
    c.data = data;
    c.end = end;
    c.checksumDelta = delta;
    return c.build();
}

QByteArray m2WithDelta(const QByteArray &echo, const QByteArray &data, int delta)
{
    M2 m;
    m.echo = echo;
    m.data = data;
    m.checksumDelta = delta;
    return m.build();
}

// accepted and fault are separate expectations because an accepted reply can still name a fault,
// as an unknown command does.
struct CheckCase {
    const char *name;
    QByteArray reply;
    bool accepted;
    ReplyFault fault;
};

const QByteArray kCRLF = endString(13, 10);

class ReplyCheck : public OmbrixTest {
protected:
    ReplyCheck() { openDatabase = false; }
};

TEST_F(ReplyCheck, AcceptsAndRejectsAsTheConsoleWritesThem)
{
    const QByteArray inv = "0110000012345";
    // The checksum is 65536 minus the sum of the characters from SOH on: for 9999 that is 1 + 4 *
    // 57 = 229, and 65536 - 229 is FF1B. Only its low byte decides, so an error of 256 passes and
    // an error of 1 does not. A wrong checksum is also let through for i602 and i609 and when the
    // data holds a carriage return. The end may be one or two characters, not none or three.
    const std::vector<CheckCase> cases = {
        {"unknown command, model-M2 form", QByteArray("\x01" "9999FF1B\x03"), true, ReplyFault::UnknownCommand},
        {"unknown command, short form", QByteArray("\x01" "999FF54\x03"), false, ReplyFault::UnknownCommand},
        {"computer format, ETX", computer("i20100", inv), true, ReplyFault::None},
        {"two end characters", computer("i20100", inv, endString(3, 10)), true, ReplyFault::None},
        {"three end characters", computer("i20100", inv, endString(3, 10) + "\x03"), false, ReplyFault::EndCharacters},
        {"no end character", computer("i20100", inv, QByteArray()), false, ReplyFault::EndCharacters},
        {"checksum off by 256", withDelta("i20100", inv, 256), true, ReplyFault::None},
        {"checksum off by 1", withDelta("i20100", inv, 1), false, ReplyFault::Checksum},
        {"checksum off by -1", withDelta("i20100", inv, -1), false, ReplyFault::Checksum},
        {"CR inside the data, bad checksum", withDelta("i20100", "01\r02", 7), true, ReplyFault::None},
        {"i602 with a bad checksum", withDelta("i60200", "01", 5), true, ReplyFault::None},
        {"i609 with a bad checksum", withDelta("i60900", "01", 5), true, ReplyFault::None},
        {"i603 with a bad checksum", withDelta("i60300", "01", 5), false, ReplyFault::Checksum},
        {"display format (lines split by CR)", display("I20100", {"IN-TANK INVENTORY", "TANK 1"}), true, ReplyFault::None},
        {"set reply without CR", QByteArray("\x01\x0bS60100\x03"), false, ReplyFault::Framing},
        {"model M2", m2("100", "1234567"), true, ReplyFault::None},
        {"model M2, bad checksum", m2WithDelta("100", "1234567", 3), false, ReplyFault::Checksum},
        {"model M2, checksum off by 256", m2WithDelta("1A0", "0", 256), true, ReplyFault::None},
        {"empty", QByteArray(), false, ReplyFault::Framing},
        {"only SOH", QByteArray("\x01"), false, ReplyFault::Framing},
        {"no && and no 9", QByteArray("\x01i20100051231143001\x03"), false, ReplyFault::Framing},
    };
    for (const CheckCase &c : cases) {
        EXPECT_EQ(General::CheckReplyChecksum(c.reply, ReplyEndStrings{}), c.accepted) << c.name;
        // Both entry points judge the same reply, so the plain yes or no cannot drift away from
        // the detailed verdict.
        const ReplyVerdict v = General::CheckReply(c.reply, ReplyEndStrings{});
        EXPECT_EQ(v.accepted, c.accepted) << c.name;
        // Compared as int so that a failure prints numbers, with the fault's text beside them.
        EXPECT_EQ(int(v.fault), int(c.fault)) << c.name << ": " << ReplyFaultText(v.fault);
    }
}

TEST_F(ReplyCheck, ChecksumCharactersMustBeHexDigits)
{
    QByteArray r = computer("i20100", "0101");
    // Index of the first of the four checksum digits. The data holds no && of its own, so the
    // first match is the right one.
    const qsizetype at = r.indexOf("&&") + 2;
    for (char bad : {'G', ' ', '\0', '-', '&'}) {
        // Only the second digit is replaced, so the other three are still valid hex.
        QByteArray b = r;
        b[at + 1] = bad;
        EXPECT_FALSE(General::CheckReplyChecksum(b, ReplyEndStrings{})) << int(bad);
    }
    // A lower-case checksum of the right value passes.
    QByteArray lower = r;
    for (int i = 0; i < 4; ++i) lower[at + i] = QChar::toLower(char32_t(uchar(r[at + i])));
    EXPECT_TRUE(General::CheckReplyChecksum(lower, ReplyEndStrings{}));
}

TEST_F(ReplyCheck, SiteEndCharactersHoldingACarriageReturnDoNotExcuseABadChecksum)
{
    const ReplyEndStrings crlf = ReplyEndStrings::fromCodes(13, 10, 13, 10);
    const ReplyEndStrings cr = ReplyEndStrings::fromCodes(13, 0, 13, 0);
    EXPECT_TRUE(General::CheckReplyChecksum(computer("i20100", "0101", kCRLF), crlf));
    // The only carriage return here belongs to the site's end characters, so it does not count as
    // part of the content and the error of 1 is refused.
    EXPECT_FALSE(General::CheckReplyChecksum(withDelta("i20100", "0101", 1, kCRLF), crlf));
    // After the request engine removes line feeds only the CR is left.
    EXPECT_FALSE(General::CheckReplyChecksum(withDelta("i20100", "0101", 1, "\r"), crlf));
    EXPECT_FALSE(General::CheckReplyChecksum(withDelta("i20100", "0101", 1, "\r"), cr));
    // A CR in the data still accepts, and display replies still pass by their lines.
    EXPECT_TRUE(General::CheckReplyChecksum(withDelta("i20100", "01\r01", 1, kCRLF), crlf));
    EXPECT_TRUE(General::CheckReplyChecksum(display("I20100", {"A", "B"}, kCRLF), crlf));
    // With ETX end characters, a CR after the checksum accepts as before.
    EXPECT_TRUE(General::CheckReplyChecksum(withDelta("i20100", "0101", 1, "\r"), ReplyEndStrings{}));
}

TEST_F(ReplyCheck, WrapperTakesTheEndCharactersOfTheCurrentSite)
{
    // A copy, not a reference, so the changes below do not reach it. The expectations do not end
    // the test, so the restore in its last line is still reached when one fails.
    SiteSetupRecord saved = CurrentSite();
    const QByteArray bad = withDelta("i20100", "0101", 1, kCRLF);
    // With ETX as the end, the CR and LF after the checksum are not end characters, so the CR
    // excuses the wrong checksum. With 13 and 10 set further down, the same bytes are refused.
    CurrentSite().SiteETXComputer1 = 3;
    CurrentSite().SiteETXComputer2 = 0;
    EXPECT_TRUE(General::CheckReplyChecksum(bad));
    CurrentSite().SiteETXComputer1 = 13;
    CurrentSite().SiteETXComputer2 = 10;
    EXPECT_FALSE(General::CheckReplyChecksum(bad));
    EXPECT_TRUE(General::CheckReplyChecksum(computer("i20100", "0101", kCRLF)));
    // Shows that the end string follows the site's fields as they are now, with no separate update
    // needed.
    EXPECT_EQ(General::CurrentSiteEndStrings().computer, kCRLF);
    CurrentSite() = saved;
}

}
