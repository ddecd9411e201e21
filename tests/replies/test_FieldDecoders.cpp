/*
 * Checks the functions that turn fixed-position fields of a console reply into numbers, flags,
 * text and dates, and then the record cursor that reads such fields in sequence. Positions count
 * from 1, and the readers return the number of characters the caller moves on by while the value
 * goes to an out parameter. Much of the checking is about which bad input yields a default, which
 * leaves the target unchanged and which raises FieldError. The date tests depend on process-wide
 * state, the TZ variable and the Clock, so that state has to be put back before another test runs.
 */
#include "OmbrixFixture.h"
#include "Clock.h"
#include "DecodingContext.h"
#include "ReplyBuilder.h"
#include "utilities.h"
#include "decoders/RecordCursor.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>
#include <string>

using namespace utilities;

namespace {

class FieldDecoders : public OmbrixTest {
protected:
    FieldDecoders() { openDatabase = false; }
};

// The length matters: position 18 is the last one that CharCodeAt reads from 20 characters, so the
// digits at 19 and 20 come back as 0.
const QByteArray k20 = "ABCDEFGHIJKLMNOPQR12"; // 20 characters

TEST_F(FieldDecoders, CharCodeAtReadsZeroForTheLastTwoCharacters)
{
    EXPECT_EQ(CharCodeAt(k20, 18), quint8('R'));
    EXPECT_EQ(CharCodeAt(k20, 19), 0);
    EXPECT_EQ(CharCodeAt(k20, 20), 0);
    EXPECT_EQ(CharCodeAt(k20, 500), 0);
    // Four characters make position 2 the last readable one. The byte 0xff must come out as 255,
    // not as a negative char.
    EXPECT_EQ(CharCodeAt(QByteArray("\x01\xff" "ab"), 2), 0xff);
    // Past the end reads 0, but a position before the first character raises.
    EXPECT_THROW(CharCodeAt(k20, 0), FieldError);
    quint8 c = 9;
    EXPECT_EQ(ReadCharCode(k20, 1, c), 1);
    EXPECT_EQ(c, quint8('A'));
}

TEST_F(FieldDecoders, IntFieldNeedsACharacterBeyondTheField)
{
    // The field fills positions 18 and 19, and start plus width must stay below the length: 18 + 2
    // = 20 is not below 20, so the result is 0, while one more character makes it 12.
    EXPECT_EQ(IntField(QByteArray(17, 'x') + "12X", 18, 2), 0);  // length 20
    EXPECT_EQ(IntField(QByteArray(17, 'x') + "12XY", 18, 2), 12); // length 21
    // Counting from 1, the 7 stands at 3, 1.5 starts at 8, 12E1 at 16, ab at 21 and the last
    // field, 9, line feed, 9, at 27. Changing this text shifts the positions used below.
    const QByteArray t = "x 7 -3 1.5 2.5 12E1 ab 4a 9\n9 zz";
    EXPECT_EQ(IntField(t, 2, 2), 7);
    EXPECT_EQ(IntField(t, 4, 3), -3);
    EXPECT_EQ(IntField(t, 8, 3), 2);   // 1.5 rounds to even
    EXPECT_EQ(IntField(t, 12, 3), 2);  // 2.5 rounds to even
    EXPECT_EQ(IntField(t, 16, 4), 120);
    EXPECT_EQ(IntField(t, 21, 2), 0);  // no number
    EXPECT_EQ(IntField(t, 24, 2), 4);  // stops at the letter
    EXPECT_EQ(IntField(t, 27, 3), 99); // line feeds are skipped
    // 99999 does not fit 16 bits and raises, unlike a field without a number, which reads 0.
    EXPECT_THROW(IntField("99999xx", 1, 5), FieldError);
    qint16 v = 0;
    EXPECT_EQ(ReadIntField(t, 2, 2, v), 2);
    EXPECT_EQ(v, 7);
}

TEST_F(FieldDecoders, HexFields)
{
    EXPECT_EQ(HexFieldValue("x7FFFxy", 2, 4), 32767);
    // 8000 is 32768, one above the largest qint16; it reads as 0 and neither wraps to -32768 nor
    // raises.
    EXPECT_EQ(HexFieldValue("x8000xy", 2, 4), 0);
    EXPECT_EQ(HexFieldValue("x10xy", 2, 2), 16);
    // The G keeps its place as a zero digit: 1 * 16 + 0 = 16.
    EXPECT_EQ(HexFieldValue("x1Gxy", 2, 2), 16); // a non-digit counts 0
    EXPECT_EQ(HexFieldValue("x10", 2, 2), 0);   // no character beyond the field
    EXPECT_EQ(HexFieldValue("x10x", 0, 2), 0);  // never raises
    EXPECT_EQ(HexByteValue("G1"), 1);
    EXPECT_EQ(HexByteValue("0Z"), 0);
    EXPECT_EQ(HexByteValue("ff"), 255);
    EXPECT_EQ(HexDigitValue("b"), 11);
    EXPECT_EQ(HexDigitValue("?"), 0);
    // Too few characters raise here, whereas a wrong character only counts as 0.
    EXPECT_THROW(HexDigitValue(""), FieldError);
    EXPECT_THROW(HexByteValue("1"), FieldError);
    qint16 v = 0;
    EXPECT_EQ(ReadHexField("x7FFFxy", 2, 4, v), 4);
    EXPECT_EQ(v, 32767);
}

TEST_F(FieldDecoders, OtherReaders)
{
    // Starts at 5 so that the 0 read next proves the target was written.
    qint16 f = 5;
    EXPECT_EQ(ReadFlagField("x0yz", 2, f), 1);
    EXPECT_EQ(f, 0);
    ReadFlagField("x3yz", 2, f);
    // A set flag is stored as -1 in an integer, whatever nonzero digit was sent; a bool target
    // gets true.
    EXPECT_EQ(f, -1);
    bool b = false;
    ReadFlagField("x3yz", 2, b);
    EXPECT_TRUE(b);

    QByteArray t;
    // Returns the width asked for, 10, although only three characters are left, so a caller's
    // position moves by the layout and not by the text found.
    EXPECT_EQ(ReadTextField("abcdef", 4, 10, t), 10);
    EXPECT_EQ(t, "def");
    ReadTextField("abcdef", 9, 2, t);
    EXPECT_EQ(t, "");
    EXPECT_THROW(ReadTextField("abc", 0, 1, t), FieldError);

    qint16 iv = 0;
    // Here the field may end with the reply; by the rule of IntField the same text would read 0.
    EXPECT_EQ(ReadIntValField("x12", 2, 2, iv), 2); // no length test
    EXPECT_EQ(iv, 12);
    EXPECT_THROW(ReadIntValField("x40000", 2, 5, iv), FieldError);
    double r = 0;
    EXPECT_EQ(ReadRealField("x-12.5e1", 2, 7, r), 7);
    EXPECT_DOUBLE_EQ(r, -125.0);
    EXPECT_EQ(LongField("x 123456 x", 2, 8), 123456);
    // A letter raises instead of ending the number as in IntField, and a blank field raises too.
    EXPECT_THROW(LongField("x12a", 2, 3), FieldError);
    EXPECT_THROW(LongField("x  ", 2, 2), FieldError);
}

TEST_F(FieldDecoders, HexSingles)
{
    struct Case {
        QByteArray field;
        double value;
    };
    // The exponent is applied without the special cases of IEEE 754: 80000000 has exponent 0 and
    // gives -1 * 2^-127 instead of negative zero, and 7F800000 gives 2^128 instead of infinity.
    // Only all-zero bits mean 0. A question mark or blank in front makes the value 0, while one at
    // the end, as in 3F80000?, counts as a zero digit.
    const std::vector<Case> cases = {
        {"3F800000", 1.0},
        {"C0000000", -2.0},
        {"????????", 0.0},
        {"00000000", 0.0},
        {" 3F80000", 0.0},
        {"80000000", -std::ldexp(1.0, -127)},
        {"00000001", std::ldexp(1.0 + std::ldexp(1.0, -23), -127)},
        {"7F800000", std::ldexp(1.0, 128)},
        {"3f800000", 1.0},
        {"3F80000?", 1.0},
        {ReplyBuilder::single(1234.5f), 1234.5},
        {ReplyBuilder::single(-0.0625f), -0.0625},
    };
    for (const Case &c : cases) {
        // 99 is none of the expected values, so a reader that leaves the target alone is noticed.
        double out = 99;
        EXPECT_EQ(ReadHexSingle("x" + c.field + "x", 2, out), 8) << c.field.constData();
        EXPECT_DOUBLE_EQ(out, c.value) << c.field.constData();
    }
    double out = 99;
    // The return value is still 8 when nothing was stored, so it cannot tell a caller whether a
    // value was read.
    EXPECT_EQ(ReadHexSingle("x3F80", 2, out), 8); // cut short: unchanged
    EXPECT_EQ(out, 99);
    EXPECT_EQ(ReadHexSingle("3F800000", 0, out), 8);
    EXPECT_EQ(out, 99);

    // Unlike ReadHexSingle, this reports refusal through its result: seven digits or a leading
    // question mark give false and leave the target at 99.
    EXPECT_FALSE(HexToSingle("3F80000", out));
    EXPECT_FALSE(HexToSingle("?0000000", out));
    EXPECT_EQ(out, 99);
    EXPECT_TRUE(HexToSingle("40490FDB", out));
    EXPECT_NEAR(out, 3.14159265, 1e-6);
    EXPECT_EQ(SingleToHex(1.0f), "3F800000");
    EXPECT_EQ(SingleToHex(-2.0f), "C0000000");
    EXPECT_EQ(SingleToHex(0.0f), "00000000");
}

TEST_F(FieldDecoders, ResponseDates)
{
    // The text is yyMMddHHmm. Year 89 means 1989 but 88 means 2088, so the century changes between
    // them.
    EXPECT_EQ(ParseResponseDate("8901021304"), QDateTime(QDate(1989, 1, 2), QTime(13, 4)));
    EXPECT_EQ(ParseResponseDate("8812312359"), QDateTime(QDate(2088, 12, 31), QTime(23, 59)));
    // Month and day roll over instead of failing: month 13 of 2005 becomes January 2006, and day
    // 00 of March becomes 28 February.
    EXPECT_EQ(ParseResponseDate("0513011200"), QDateTime(QDate(2006, 1, 1), QTime(12, 0)));
    EXPECT_EQ(ParseResponseDate("0503001200"), QDateTime(QDate(2005, 2, 28), QTime(12, 0)));
    // Hour 25 and minute 60 do not roll over as months and days do; they give the zero date, as do
    // blank, short, non-numeric and empty texts.
    for (const QByteArray &bad : {QByteArray("0501012500"), QByteArray("0501010060"), QByteArray("          "),
                                  QByteArray("05010112"), QByteArray("05AB011200"), QByteArray()})
        EXPECT_EQ(ParseResponseDate(bad), parser::zeroDate()) << bad.constData();
}

// The zone of the process for one test, and the one before it afterwards.
class ZoneScope {
public:
    // The old value is copied into a string before TZ is changed, because setenv may invalidate
    // the pointer getenv returned. An empty optional records that TZ was not set at all, and the
    // destructor then removes it again.
    explicit ZoneScope(const char *zone)
    {
        if (const char *old = std::getenv("TZ")) m_old = old;
        set(zone);
    }
    ~ZoneScope() { set(m_old ? m_old->c_str() : nullptr); }
    static void set(const char *zone)
    {
        // The 1 makes setenv replace an existing value; tzset then makes the C library take up the
        // change.
        if (zone) ::setenv("TZ", zone, 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> m_old;
};

// Every minute of the days around a change of offset read as a reply date: always the date and
// time the console sent, the hour that does not exist here included; where the local value exists,
// that value (instant and offset; the hour that exists twice takes its first pass), also a day and
// an hour away.
TEST_F(FieldDecoders, ResponseDatesAroundAChangeOfOffsetAreTheLocalValues)
{
    struct Case {
        const char *zone;
        QDate change;
    };
    // Berlin moves by a whole hour and Lord Howe by 30 minutes, each once forward and once back.
    // The January date has no change near it and serves as the plain case.
    const Case cases[] = {{"Europe/Berlin", QDate(2024, 3, 31)}, {"Europe/Berlin", QDate(2024, 10, 27)},
                          {"Australia/Lord_Howe", QDate(2024, 4, 7)}, {"Australia/Lord_Howe", QDate(2024, 10, 6)},
                          {"Europe/Berlin", QDate(2024, 1, 15)}};
    for (const Case &c : cases) {
        const ZoneScope zone(c.zone);
        for (qint64 day = -3; day <= 3; ++day) {
            const QDate d = c.change.addDays(day);
            // Steps of 7 minutes give 206 times a day, and since 7 does not divide 60 they fall on
            // different minutes from hour to hour.
            for (int minute = 0; minute < 24 * 60; minute += 7) {
                const QTime t(minute / 60, minute % 60);
                const QByteArray text = d.toString(QStringLiteral("yyMMdd")).toLatin1() + t.toString(QStringLiteral("HHmm")).toLatin1();
                SCOPED_TRACE(std::string(c.zone) + " " + text.toStdString());
                const QDateTime read = ParseResponseDate(text), local(d, t);
                ASSERT_TRUE(read.isValid());
                EXPECT_EQ(read.date(), d);
                EXPECT_EQ(read.time(), t);
                // Where Qt finds no such local time there is no instant to compare with, so only
                // the date and time checked above count.
                if (!local.isValid()) continue;
                EXPECT_EQ(read.toMSecsSinceEpoch(), local.toMSecsSinceEpoch());
                // In the repeated hour the same clock time has two offsets; this shows that both
                // values mean the same pass.
                EXPECT_EQ(read.offsetFromUtc(), local.offsetFromUtc());
                EXPECT_EQ(read, local);
                for (const qint64 secs : {-86400, -3600, 3600, 86400}) {
                    const QDateTime a = read.addSecs(secs), b = local.addSecs(secs);
                    EXPECT_EQ(a.date(), b.date()) << secs;
                    EXPECT_EQ(a.time(), b.time()) << secs;
                }
                for (const qint64 days : {-1, 1}) {
                    const QDateTime a = read.addDays(days), b = local.addDays(days);
                    // A day's step can land in the skipped hour, so validity must agree first, and
                    // values are compared only where one exists.
                    EXPECT_EQ(a.isValid(), b.isValid()) << days;
                    if (b.isValid()) EXPECT_EQ(a, b) << days;
                }
            }
        }
    }
}

// The same reply date read in another zone gives that zone's local value.
TEST_F(FieldDecoders, ResponseDatesFollowAChangeOfZone)
{
    // The same two texts are read in each zone, so a result kept from the zone before would show:
    // noon on 15 January is 11:00 UTC in Berlin, 17:00 in New York and 06:30 in Kolkata.
    for (const char *name : {"Europe/Berlin", "America/New_York", "Asia/Kolkata", "UTC"}) {
        const ZoneScope zone(name);
        EXPECT_EQ(ParseResponseDate("2401151200").toMSecsSinceEpoch(), QDateTime(QDate(2024, 1, 15), QTime(12, 0)).toMSecsSinceEpoch())
            << name;
        EXPECT_EQ(ParseResponseDate("2401151201").offsetFromUtc(), QDateTime(QDate(2024, 1, 15), QTime(12, 1)).offsetFromUtc())
            << name;
    }
}

TEST_F(FieldDecoders, ShortDatesTakeTheYearFromToday)
{
    // The expectations are non-fatal, so a failed one still lets the test reach Clock::reset at
    // its end.
    Clock::set(QDateTime(QDate(2024, 1, 10), QTime(9, 0)));
    // With today at 10 January 2024, 30 December falls in the year before, yet 5 June stays in
    // 2024 although it is still to come.
    EXPECT_EQ(ParseShortDate("12301015", false, 0, 0), QDateTime(QDate(2023, 12, 30), QTime(10, 15)));
    EXPECT_EQ(ParseShortDate("01051015", false, 0, 0), QDateTime(QDate(2024, 1, 5), QTime(10, 15)));
    EXPECT_EQ(ParseShortDate("06051015", false, 0, 0), QDateTime(QDate(2024, 6, 5), QTime(10, 15)));
    EXPECT_EQ(ParseShortDate("06051015", true, 6, 2019), QDateTime(QDate(2019, 6, 5), QTime(10, 15)));
    // With the flag set, the given month and year replace today: December seen from January 2019
    // is December 2018.
    EXPECT_EQ(ParseShortDate("12051015", true, 1, 2019), QDateTime(QDate(2018, 12, 5), QTime(10, 15)));
    Clock::set(QDateTime(QDate(2024, 12, 20), QTime(9, 0)));
    EXPECT_EQ(ParseShortDate("01021015", false, 0, 0), QDateTime(QDate(2025, 1, 2), QTime(10, 15)));
    EXPECT_EQ(ParseShortDate("01022515", false, 0, 0), parser::zeroDate());
    Clock::reset();
}

TEST_F(FieldDecoders, TextHelpers)
{
    EXPECT_EQ(IntToBinaryText(5), "000000000000101");
    // The text has 15 digits and no place for a sign, so a negative number gives all zeros.
    EXPECT_EQ(IntToBinaryText(-1), "000000000000000");
    EXPECT_EQ(IntToBinaryText(32767), "111111111111111");
    EXPECT_EQ(ZeroPadNumber(7, 4), "0007");
    // A number that is too long keeps its last digits; a minus sign is padded like a digit, giving
    // 0-5.
    EXPECT_EQ(ZeroPadNumber(12345, 3), "345");
    EXPECT_EQ(ZeroPadNumber(-5, 3), "0-5");
    EXPECT_THROW(ZeroPadNumber(40000, 3), FieldError);

    // Without a delimiter the count is 0, not 1, and the list keeps its old content, so callers
    // must look at the count first.
    QList<QByteArray> p = {"old"};
    EXPECT_EQ(SplitByDelimiter(QByteArray("ab"), QByteArray(","), p), 0);
    EXPECT_EQ(p, QList<QByteArray>{"old"});
    EXPECT_EQ(SplitByDelimiter(QByteArray("a,b"), QByteArray(","), p), 2);
    EXPECT_EQ(SplitByDelimiter(QByteArray("a,b,"), QByteArray(","), p), 3);
    EXPECT_EQ(p, (QList<QByteArray>{"a", "b", ""}));
    EXPECT_EQ(SplitByDelimiter(QByteArray("a&&b&&c"), QByteArray("&&"), p), 3);
    QStringList s;
    EXPECT_EQ(SplitByDelimiter(QStringLiteral("x;y"), QStringLiteral(";"), s), 2);
}

TEST_F(FieldDecoders, DecimalValueReadsLikeANumericTextReader)
{
    // Blanks are skipped even between digits. Reading stops at the first character that cannot
    // continue the number, and an E without digits after it is ignored.
    EXPECT_DOUBLE_EQ(DecimalValue(" 1 2 3"), 123);
    EXPECT_DOUBLE_EQ(DecimalValue("\t-4.25xyz"), -4.25);
    EXPECT_DOUBLE_EQ(DecimalValue("+.5"), 0.5);
    EXPECT_DOUBLE_EQ(DecimalValue("1E"), 1);
    EXPECT_DOUBLE_EQ(DecimalValue("1e-2"), 0.01);
    EXPECT_DOUBLE_EQ(DecimalValue("2D3"), 2000);
    EXPECT_DOUBLE_EQ(DecimalValue(""), 0);
    EXPECT_DOUBLE_EQ(DecimalValue("-"), 0);
    // The explicit length 4 keeps the zero byte and the 3 in the array; reading then stops at the
    // zero byte.
    EXPECT_DOUBLE_EQ(DecimalValue(QByteArray("12\0" "3", 4)), 12);
    EXPECT_THROW(DecimalValue("1e999"), FieldError);
}


namespace {
// A single field as read character by character: 0 when its hexadecimal reading up to the first
// other character is 0 (a missing value: "?" or blank first), else the value with each blank a 0
// digit, or no value when another character is in it (the read is refused and the position stays).
std::optional<double> singleByCharacters(const QByteArray &field)
{
    // bits takes in all eight characters, prefix only the digits before the first other character.
    // Eight digits of 4 bits fill the 32 bits exactly.
    quint32 bits = 0, prefix = 0;
    bool inPrefix = true, other = false;
    for (char c : field) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (d < 0) inPrefix = false;
        if (inPrefix) prefix = prefix << 4 | quint32(d);
        if (d < 0 && c != ' ' && c != '\t' && c != '\n') other = true;
        bits = bits << 4 | quint32(d < 0 ? 0 : d);
    }
    // Must come before the refusal: 0?3F8000 has prefix 0 and reads as 0 despite its question
    // mark, while 3F80000? is refused.
    if (prefix == 0) return 0.0;
    if (other) return std::nullopt;
    return SingleBitsValue(bits);
}

void expectSingleReadAsCharacters(const QByteArray &field)
{
    SCOPED_TRACE(field.toHex().toStdString());
    const QByteArray reply = "xx" + field + "&&";
    // The field fills positions 3 to 10, so a successful read leaves the cursor at 11 and a
    // refused one at 3.
    decoders::RecordCursor c(reply, 3, reply.size());
    const std::optional<double> want = singleByCharacters(field);
    if (!want) {
        EXPECT_THROW(c.single(), FieldError);
        EXPECT_EQ(c.pos, 3);
        return;
    }
    const double got = c.single();
    // Comparing bytes is stricter than ==, which would take 0.0 and -0.0 as equal.
    EXPECT_EQ(std::memcmp(&got, &*want, sizeof got), 0) << got << " " << *want;
    EXPECT_EQ(c.pos, 11);
}
} // namespace

TEST_F(FieldDecoders, SinglesReadEightCharactersAtOnceAsOneByOne)
{
    // Every character at every place among digits, then mixed fields of near-digit characters.
    for (int place = 0; place < 8; ++place)
        for (int ch = 0; ch < 256; ++ch) {
            QByteArray field = "4A7f00C3";
            field[place] = char(ch);
            expectSingleReadAsCharacters(field);
        }
    // Holds the neighbours of the digit ranges, such as / and : around 0 to 9 or @ and G around A
    // to F, and also 0x10 and 0x19, which differ from 0 and 9 by one bit.
    const QByteArray near = "0123456789abcdefABCDEF/:@G`g?* \x80\xff\x10\x19\x41\x61\x46\x66\x47\x67";
    // The fixed seed gives the same 20000 fields on every run, so a failure can be repeated.
    std::mt19937 random(78);
    for (int i = 0; i < 20000; ++i) {
        QByteArray field(8, '0');
        for (char &c : field) c = near[int(random() % near.size())];
        expectSingleReadAsCharacters(field);
    }
    for (const QByteArray f : {"00000000", "80000000", "7F800000", "FFFFFFFF", "00000001", "3F800000", "????????", "        ",
                               "0?3F8000", "00 12345", "3F8000 0", "3F80000?"})
        expectSingleReadAsCharacters(f);
}

// Blanks in a number field are a value: skipped anywhere in a decimal field (a field of blanks
// reads 0), the digit 0 in a hexadecimal one; only a character that cannot be part of the number
// refuses the field (and ends the record).
TEST_F(FieldDecoders, RecordFieldsReadBlanksAsAValue)
{
    struct Case {
        const char *field;
        char kind; // d decimal, r real, h hex, f flag
        std::optional<double> value;
    };
    // An empty value means refused. The blank's place matters in hex: A followed by a blank is 10
    // * 16 = 160, a blank before it leaves 10. A decimal is limited by its value and not its
    // length, so 99999 is refused while many zeros before a 7 are fine. The real kind takes no
    // decimal point.
    const Case cases[] = {
        {"02", 'd', 2},      {" 2", 'd', 2},       {"2 ", 'd', 2},      {"  ", 'd', 0},     {"1 2", 'd', 12},
        {"\t-3\n", 'd', -3}, {" - 4", 'd', -4},    {"2X", 'd', {}},     {"??", 'd', {}},    {"+ ", 'd', {}},
        {"  12345  ", 'd', 12345}, {"99999", 'd', {}}, {"  000000000000000007 ", 'd', 7},
        {" 12 ", 'r', 12},   {"    ", 'r', 0},      {"1.5", 'r', {}},
        {"0A", 'h', 10},     {" A", 'h', 10},      {"A ", 'h', 160},    {"  ", 'h', 0},     {"G1", 'h', {}},
        {"1", 'f', -1},      {"0", 'f', 0},        {" ", 'f', 0},       {"x", 'f', {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const QByteArray field(c.field);
        const QByteArray reply = "xx" + field + "&&";
        decoders::RecordCursor cursor(reply, 3, reply.size());
        const int width = int(field.size());
        // Returns each kind as double so that one comparison serves all; the reference to the
        // cursor lets its position be checked afterwards.
        auto read = [&]() -> double {
            switch (c.kind) {
            case 'd': return cursor.dec(width);
            case 'r': return cursor.real(width);
            case 'h': return cursor.hex(width);
            default: return cursor.flag();
            }
        };
        if (!c.value) {
            EXPECT_THROW(read(), FieldError);
            EXPECT_EQ(cursor.pos, 3);
            continue;
        }
        EXPECT_DOUBLE_EQ(read(), *c.value);
        EXPECT_EQ(cursor.pos, 3 + width);
    }
}

}
