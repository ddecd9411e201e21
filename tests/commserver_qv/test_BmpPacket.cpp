// The block-mode wire: signature, escaping, numbering, the reply decoder's assembly, validation
// and message split, the clock values and the trace layout.
#include "OmbrixFixture.h"
#include "uBmpPacket.h"
#include "uBmpReply.h"
#include "uBmpTrace.h"
#include "uExceptions.h"
#include "uQVClock.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// A reply as the station sends it: body bytes (already escaped), flags, signature, delimiter.
QByteArray reply(const QByteArray &escapedBody, quint8 flags)
{
    // Counted as the receiver does: an escape takes the next byte, the flags byte included.
    QByteArray out = escapedBody + char(flags);
    // Computes the signature over the values before escaping, so the pair bc da counts as the
    // single byte BA. If the body ends in an escape, the flags byte is taken as its second half:
    // 0x10 then counts as 0xF0, which the split-escape test relies on.
    quint16 s = Bmp::SignatureSeed;
    for (qsizetype i = 0; i < out.size(); ++i) {
        auto b = quint8(out[i]);
        if (b == Bmp::Escape && i + 1 < out.size())
            b = quint8(quint8(out[++i]) - 0x20);
        s = Bmp::AddByte(s, b);
    }
    // The high byte goes first, and a signature byte with a reserved value is escaped like data.
    // The closing delimiter stays bare because it marks the end of the reply.
    const quint16 f = Bmp::Final(s);
    for (quint8 b : {quint8(f >> 8), quint8(f)}) {
        if (Bmp::isReserved(b))
            out += char(Bmp::Escape), out += char(b + 0x20);
        else
            out += char(b);
    }
    return out + char(Bmp::Delimiter);
}

// Returns the result of the last byte alone, so an earlier Complete or Overrun within the input
// isn't reported. Empty input gives NeedMore.
TBmpReplyDecoder::Assembly feed(TBmpReplyDecoder &d, const QByteArray &bytes)
{
    auto a = TBmpReplyDecoder::Assembly::NeedMore;
    for (char c : bytes)
        a = d.AddByte(quint8(c));
    return a;
}
}

TEST(BmpPacket, SwapAndContinuationPacketsOnTheWire)
{
    TBmpTransmitter tx;
    tx.StartPacket();
    tx.Control = 0x34;
    tx.SendTrailer(0, Bmp::OwnBufferSize);
    EXPECT_EQ(tx.Buffer(), hex("ba3a3427b0ba"));
    // No Control is set for this packet, so the 0x34 of the first one must not carry over: number
    // 1 is expected as 21, with no size byte before it.
    tx.StartPacket();
    tx.SendTrailer(1, Bmp::OwnBufferSize);
    EXPECT_EQ(tx.Buffer(), hex("ba2116e0ba"));
}

TEST(BmpPacket, ReservedBytesAreEscapedExceptMarkAndDelimiters)
{
    // The second argument sends a byte bare and is true for the end-of-message mark alone, which
    // therefore stays bb while the same value as data becomes bc db. The opening ba comes from
    // StartPacket and is left out of the signature.
    TBmpTransmitter tx;
    tx.StartPacket();
    for (quint8 b : {0xBA, 0xBB, 0xBC, 0x41})
        tx.SendByte(b, false, true);
    tx.SendByte(Bmp::EndOfMessage, true, true);
    EXPECT_EQ(tx.Buffer(), hex("babcdabcdbbcdc41bb"));
    // The signature counts the values before escaping.
    quint16 s = Bmp::SignatureSeed;
    for (quint8 b : {0xBA, 0xBB, 0xBC, 0x41, 0xBB})
        s = Bmp::AddByte(s, b);
    EXPECT_EQ(tx.Signature(), s);
}

TEST(BmpPacket, APacketNeverOutgrowsTheTransmitBuffer)
{
    TBmpTransmitter tx;
    tx.StartPacket();
    // The opening delimiter and 125 escaped pairs make 1 + 250 = 251 bytes. One more pair would
    // need 253, so it has to be refused with an exception.
    for (int i = 0; i < 125; ++i)
        tx.SendByte(0xBA, false, true);
    EXPECT_EQ(tx.Buffer().size(), 251);
    EXPECT_THROW(tx.SendByte(0xBB, false, true), Exception);
    EXPECT_LE(tx.Buffer().size(), Bmp::TransmitBufferSize);
}

TEST(BmpPacket, NumberingWrapsAndTextsCoverEveryCode)
{
    EXPECT_EQ(Bmp::NextTransaction(100), 101);
    // The last transaction number is followed by 101, not by 0. Packet numbers run from 0 to 3, so
    // both 3 and 255 lead to 0.
    EXPECT_EQ(Bmp::NextTransaction(4094), 101);
    EXPECT_EQ(Bmp::NextPacketNumber(3), 0);
    EXPECT_EQ(Bmp::NextPacketNumber(255), 0);
    EXPECT_EQ(Bmp::ResponseText(1), "Security code is invalid! Change it in the station properties dialog!");
    EXPECT_EQ(Bmp::ResponseText(10), "Waiting for response");
    EXPECT_EQ(Bmp::ResponseText(11), "Unknown response code");
    EXPECT_EQ(Bmp::ResponseText(255), "Unknown response code");
    EXPECT_EQ(Bmp::PacketTypeName(2), "Read Clock");
    EXPECT_EQ(Bmp::PacketTypeName(14), "Get Table Definitions");
}

TEST(BmpReply, ValidatesWithEscapedSignatureBytesAndSplitsMessages)
{
    // Find flags whose signature needs escaping in one or both bytes.
    int seen = 0;
    // Tries different data until one signature with a single escaped byte and one with two have
    // been seen. The value v is spread over three 7-bit bytes, which stay below 0x80 and can't
    // collide with the reserved values.
    for (int v = 0; v < (1 << 21) && seen != 3; ++v) {
        const QByteArray body = QByteArray(1, '\x03') + hex("fffe0045") + char(0x80) + char(v & 0x7F) + char((v >> 7) & 0x7F)
                                + char((v >> 14) & 0x7F) + char(0xBB);
        const QByteArray r = reply(body, 0x10);
        // The body holds no escape of its own, so this counts the escaped signature bytes. The
        // counts 1 and 2 also serve as bits of seen, which makes 3 the sign that both cases were
        // tested.
        const int escapes = int(r.count(char(Bmp::Escape)));
        if (escapes == 0 || (seen & escapes))
            continue;
        seen |= escapes;
        TBmpReplyDecoder d;
        d.Reset();
        ASSERT_EQ(feed(d, r), TBmpReplyDecoder::Assembly::Complete);
        ASSERT_EQ(d.Validate(0), TBmpReplyDecoder::Validity::Good) << r.toHex().constData();
        // The first byte of v ends up in the transaction number, where the 0x80 before it adds
        // nothing, and the other two are the message data. The closing bb completes the message
        // and isn't counted.
        ASSERT_TRUE(d.ParseHeader(2, 3, 0x45));
        EXPECT_EQ(d.MessageType, 3);
        QByteArray data;
        EXPECT_EQ(d.ReadMessageData(data, 100), 2);
        EXPECT_TRUE(d.MessageComplete);
        EXPECT_EQ(d.StationTransaction, v & 0x7F);
    }
    EXPECT_EQ(seen, 3);
}

TEST(BmpReply, BadRepliesAreRejected)
{
    const QByteArray good = reply(hex("0102"), 0x11);
    TBmpReplyDecoder d;
    d.Reset();
    feed(d, good);
    // The flags 0x11 carry packet number 1, so a check against 0 fails on the number although the
    // signature is right.
    EXPECT_EQ(d.Validate(0), TBmpReplyDecoder::Validity::WrongPacketNumber);
    d.Reset();
    QByteArray bad = good;
    // Flips one bit in the byte just before the delimiter, which belongs to the signature.
    bad[bad.size() - 2] = char(bad[bad.size() - 2] ^ 1);
    feed(d, bad);
    EXPECT_EQ(d.Validate(1), TBmpReplyDecoder::Validity::BadSignature);
    // These replies hold at most two bytes before the delimiter, too few for the flags and a
    // 2-byte signature.
    for (const QByteArray &shortOne : {hex("ba"), hex("10ba"), hex("1011ba")}) {
        d.Reset();
        feed(d, shortOne);
        EXPECT_EQ(d.Validate(0), TBmpReplyDecoder::Validity::BadSignature);
    }
}

TEST(BmpReply, OverlongReplyResetsTheBufferAtTheStationBufferSize)
{
    TBmpReplyDecoder d;
    d.Reset();
    // 251 bytes still fit; the next one overruns and empties the buffer.
    EXPECT_EQ(feed(d, QByteArray(251, 'x')), TBmpReplyDecoder::Assembly::NeedMore);
    EXPECT_EQ(d.AddByte('x'), TBmpReplyDecoder::Assembly::Overrun);
    EXPECT_EQ(d.ReceiveLength(), 0);
}

TEST(BmpReply, AnEscapeSplitAcrossPacketsGivesOneByteAndBuffersAreNeverOverrun)
{
    TBmpReplyDecoder d;
    d.Reset();
    feed(d, reply(hex("41bc"), 0x10));
    ASSERT_EQ(d.Validate(0), TBmpReplyDecoder::Validity::Good);
    QByteArray data;
    EXPECT_EQ(d.ReadMessageData(data, 100), 1);
    EXPECT_TRUE(d.PendingEscape);
    // ClearReceive drops the packet but must keep the pending escape. The next packet's leading db
    // then becomes db - 20 = bb as data, while the bare bb at its end closes the message.
    d.ClearReceive();
    feed(d, reply(hex("db42bb"), 0x11));
    ASSERT_EQ(d.Validate(1), TBmpReplyDecoder::Validity::Good);
    EXPECT_EQ(d.ReadMessageData(data, 100), 2);
    EXPECT_EQ(data, hex("41bb42"));
    // A message longer than its buffer is refused; the buffer keeps its capacity.
    d.ClearReceive();
    feed(d, reply(QByteArray(20, 'z') + char(0xBB), 0x12));
    ASSERT_EQ(d.Validate(2), TBmpReplyDecoder::Validity::Good);
    QByteArray small;
    // The 20 bytes don't fit into 8: the first 8 are kept and the rest of the packet is used up,
    // so nothing remains to be read.
    EXPECT_EQ(d.ReadMessageData(small, 8), -1);
    EXPECT_EQ(small.size(), 8);
    EXPECT_FALSE(d.BytesRemain());
}

TEST(QVClock, SecondsAndClockValues)
{
    using namespace uQVClock;
    EXPECT_EQ(SecondsSince1990(QDateTime(QDate(1990, 1, 1), QTime(0, 0))), 0);
    EXPECT_EQ(SecondsSince1990(QDateTime(QDate(1990, 1, 2), QTime(0, 0))), 86400);
    EXPECT_EQ(DateTimeFromSeconds(0), Epoch());
    // The ten years from 1990 to 2000 contain two leap days, 1992 and 1996. Clock values count
    // hundred-thousandths of a second, giving 315532800 * 100000, sent as six bytes.
    const qint64 tenYears = (3650 + 2) * 86400LL;
    EXPECT_EQ(ClockValue(QDateTime(QDate(2000, 1, 1), QTime(0, 0))), tenYears * 100000);
    EXPECT_EQ(ClockBytes(tenYears * 100000), hex("1cb2920bc000"));
    EXPECT_EQ(ClockFromBytes(ClockBytes(tenYears * 100000)), tenYears * 100000);
    try {
        ClockValue(QDateTime(QDate(1989, 12, 31), QTime(23, 59, 59)));
        FAIL();
    } catch (ENonFatalError &e) {
        EXPECT_TRUE(e.Message().startsWith("You have attempted to set the clock to "));
        EXPECT_TRUE(e.Message().endsWith("!  The QV will not accept a date older than January 1, 1990!"));
    }
}

TEST_F(OmbrixTest, BmpTraceLayoutAndMaskedSecurityWord)
{
    const QString file = env().path("t.log");
    {
        // The inner block destroys the trace before the file is read back.
        TBmpTrace t;
        t.Open(file);
        t.Byte(0xBA, TBmpDirection::Transmit);
        t.Byte(0x41, TBmpDirection::Transmit);
        t.Byte(0x12, TBmpDirection::Transmit, true);
        t.Byte(0x34, TBmpDirection::Transmit, true);
        t.Line("  Client Packet #0 -");
        t.Line("Read Clock");
        t.EndDescription();
        t.Byte(0xBB, TBmpDirection::Receive);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], ">> Transmit at 0.000 seconds:");
    // A row has room for 16 bytes at three characters each: the four bytes here take 12, and 36
    // spaces fill up to 48. Masked bytes show as stars in the text column too.
    EXPECT_EQ(lines[1], "BA 41 ** ** " + QByteArray(36, ' ') + "  |\xB6" "A**|");
    // A line ending in a dash is joined with the next one, and the dash itself is dropped.
    EXPECT_EQ(lines[2], "  Client Packet #0 Read Clock");
    EXPECT_TRUE(lines[3].startsWith(">> Receive  at "));
    EXPECT_EQ(lines[4], "BB " + QByteArray(45, ' ') + "  |\xA7|");
    EXPECT_EQ(TBmpTrace::HeaderLine(TBmpDirection::Retry, 61500), ">> Retry    at 1 minutes, 1.500 seconds:");
}
