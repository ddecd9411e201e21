// The NRV frame check and the packed date texts.
#include "uNRVData.h"
#include "uNRVTextInterface.h"
#include "uExceptions.h"
#include <gtest/gtest.h>

TEST(NRVFraming, CrcAndReplyCheck)
{
    TNRVCommand c;
    // 29B1 is the well-known check value of the CRC-16 with polynomial 1021 and start value FFFF.
    EXPECT_EQ(c.CreateCRC("123456789"), "29B1");
    // The literal is split after \x01 because a hex escape would otherwise swallow the digits that
    // follow.
    const QByteArray body = "\x01" "43217200" "453012";
    const QByteArray crc = c.CreateCRC(body).toLatin1();
    EXPECT_TRUE(c.CheckCRC(body + crc + "\x03"));
    EXPECT_TRUE(c.CheckCRC(body + crc.toLower() + "\x03"));
    // The last two hold four characters that a lenient hex parser would accept as a number, sign
    // or prefix included; the check has to refuse them.
    const struct {
        QByteArray reply;
    } bad[] = {{body + "0000\x03"}, {"\x01" "12\x03"}, {QByteArray()}, {body + "+1F3\x03"}, {body + "0x1F\x03"}};
    for (const auto &b : bad)
        EXPECT_FALSE(c.CheckCRC(b.reply)) << b.reply.toStdString();
}

TEST(NRVFraming, PackedTimesAndDates)
{
    EXPECT_EQ(TNRVDate::UnscrambleNRVTime("453012"), "12:30:45");
    EXPECT_THROW(TNRVDate::UnscrambleNRVTime("4530"), ENonFatalError);
    // Six characters of time as seconds, minutes, hours, then year, month, day and a weekday
    // digit. The closing 6 stands for Sunday although this date is a Saturday, so the digit does
    // not affect the result.
    EXPECT_EQ(TNRVDate::UnscrambleNRVTimeDate("453012202701026"), QDateTime(QDate(2027, 1, 2), QTime(12, 30, 45)));
    // Month 0 and day 0 make no date, so an all-zero field throws instead of giving an empty time.
    EXPECT_THROW(TNRVDate::UnscrambleNRVTimeDate("000000000000000"), ENonFatalError);
    // Weekday digit: 0 Monday .. 6 Sunday.
    EXPECT_EQ(TNRVDate::DateText(QDateTime(QDate(2027, 1, 3), QTime(1, 2, 3))), "202701036");
    EXPECT_EQ(TNRVDate::DateText(QDateTime(QDate(2027, 1, 4), QTime(1, 2, 3))), "202701040");
    EXPECT_EQ(TNRVDate::TimeText(QDateTime(QDate(2027, 1, 4), QTime(1, 2, 3))), "030201");
}
