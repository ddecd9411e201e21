#include "RecordCursor.h"
#include <QtEndian>
#include <cmath>

namespace decoders {
namespace {

// Hex digit values; -1 for any other character.
struct HexDigits {
    signed char v[256];
    constexpr HexDigits() : v()
    {
        for (int i = 0; i < 256; ++i) v[i] = -1;
        for (int i = 0; i < 10; ++i) v['0' + i] = char(i);
        for (int i = 0; i < 6; ++i) {
            v['A' + i] = char(10 + i);
            v['a' + i] = char(10 + i);
        }
    }
};
constexpr HexDigits kHexDigits;

inline int hexValue(char c) { return kHexDigits.v[static_cast<unsigned char>(c)]; }
inline bool isHex(char c) { return hexValue(c) >= 0; }

// Eight hex digits as the number they write, the first digit the highest; false (out unchanged)
// when a character is no hex digit. The eight characters are tested and turned together, a byte
// of a 64-bit word each.
inline bool eightHexDigits(const char *f, quint32 &out)
{
    constexpr quint64 ones = 0x0101010101010101ULL, high = ones * 0x80;
    const quint64 x = qFromLittleEndian<quint64>(f);
    if (x & high)
        return false;
    // Per byte (all below 0x80, so no carry crosses a byte): the high bit set when lo <= byte <= hi.
    const auto within = [](quint64 v, unsigned lo, unsigned hi) {
        return (v + ones * (0x80 - lo)) & ~(v + ones * (0x7F - hi)) & high;
    };
    const quint64 digit = within(x, '0', '9');
    const quint64 letter = within(x | (ones * 0x20), 'a', 'f'); // "A".."F" as "a".."f"
    if ((digit | letter) != high)
        return false;
    const quint64 nibbles = (x & (ones * 0x0F)) + (letter >> 7) * 9; // "a" is 1 + 9
    // Two digits a byte, then two bytes a half word, then the halves.
    const quint64 bytes = ((nibbles & 0x000F000F000F000FULL) << 4) | ((nibbles >> 8) & 0x000F000F000F000FULL);
    const quint64 halves = ((bytes & 0x000000FF000000FFULL) << 8) | ((bytes >> 16) & 0x000000FF000000FFULL);
    out = quint32(((halves & 0xFFFF) << 16) | ((halves >> 32) & 0xFFFF));
    return true;
}

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// An optional sign, then digits only (the field without its blanks).
bool isDecimalField(const char *f, int n)
{
    int i = 0;
    if (i < n && (f[i] == '-' || f[i] == '+')) ++i;
    if (i >= n) return false;
    for (; i < n; ++i)
        if (f[i] < '0' || f[i] > '9') return false;
    return true;
}

// The field without its blanks, tabs and line feeds, which a numeric text reader skips anywhere
// (kept on the stack for the usual widths).
class WithoutBlanks {
public:
    WithoutBlanks(const char *f, int n)
    {
        char *out = n <= int(sizeof m_small) ? m_small : (m_large.resize(n), m_large.data());
        for (int i = 0; i < n; ++i)
            if (!isBlank(f[i])) out[m_size++] = f[i];
        m_data = out;
    }
    const char *data() const { return m_data; }
    int size() const { return m_size; }

private:
    char m_small[32];
    QByteArray m_large;
    const char *m_data = nullptr;
    int m_size = 0;
};

// Hex digits, where a blank counts 0 (as the digit reader gives it); false for any other character.
bool isHexField(const char *f, int n)
{
    if (n <= 0) return false;
    for (int i = 0; i < n; ++i)
        if (!isHex(f[i]) && !isBlank(f[i])) return false;
    return true;
}

inline int hexOrBlank(char c) { return isBlank(c) ? 0 : hexValue(c); }

// The field value rounded half to even into 16 bits, as the integer field reader gives it.
qint16 toInt16(double v)
{
    const double r = std::nearbyint(v);
    if (!(r >= -32768.0 && r <= 32767.0)) throw utilities::FieldError("overflow");
    return static_cast<qint16>(r);
}

} // namespace

void fail(const char *what) { throw utilities::FieldError(what); }

int checkedTank(int tank)
{
    if (tank < 0 || tank > 32) fail("tank number out of range");
    return tank;
}

RecordCursor::RecordCursor(const QByteArray &reply, qint32 start, qint32 end)
    : pos(start), m_reply(reply), m_end(end), m_limit(end)
{
    if (m_limit > qint32(reply.size()) + 1) m_limit = qint32(reply.size()) + 1;
    // With two end characters the end position is the second "&": the data stops before the first.
    if (m_limit >= 2 && m_limit <= reply.size() && reply.at(m_limit - 2) == '&' && reply.at(m_limit - 1) == '&')
        --m_limit;
}

bool RecordCursor::atEnd() const
{
    return pos >= m_end || pos >= m_limit || utilities::CharCodeAt(m_reply, pos) == '&';
}


int RecordCursor::dec(int width)
{
    need(width);
    const char *f = at();
    if (width == 2) {
        // Most fields: two digits.
        const unsigned d0 = unsigned(f[0]) - '0', d1 = unsigned(f[1]) - '0';
        if (d0 <= 9 && d1 <= 9) {
            pos += 2;
            return int(d0 * 10 + d1);
        }
    }
    // Blanks anywhere are skipped, a field of blanks reads 0; what is left must be a number.
    const WithoutBlanks digits(f, width);
    const int n = digits.size();
    if (n == 0) {
        pos += width;
        return 0;
    }
    const char *d = digits.data();
    if (!isDecimalField(d, n)) fail("not a decimal field");
    qint16 v;
    if (n <= 15) {
        // The value is exact in a 64-bit integer.
        qint64 w = 0;
        for (int i = 0; i < n; ++i)
            if (d[i] >= '0' && d[i] <= '9') w = w * 10 + (d[i] - '0');
        if (d[0] == '-') w = -w;
        if (w < -32768 || w > 32767) throw utilities::FieldError("overflow");
        v = qint16(w);
    } else {
        v = toInt16(utilities::DecimalValue(d, n));
    }
    pos += width;
    return v;
}

int RecordCursor::hex(int width)
{
    need(width);
    const char *f = at();
    if (!isHexField(f, width)) fail("not a hexadecimal field");
    int v = 0;
    for (int i = 0; i < width; ++i) {
        v = v * 16 + hexOrBlank(f[i]);
        if (v > 32767) fail("hexadecimal field out of range");
    }
    pos += width;
    return v;
}

int RecordCursor::hexStatus(int width)
{
    need(width);
    const char *f = at();
    if (!isHexField(f, width)) fail("not a hexadecimal field");
    // As utilities::HexFieldValue reads it: 0 past 16 bits, and 0 for a field that reaches the
    // reply's last character.
    int v = 0;
    if (qint64(pos) + width < m_reply.size()) {
        for (int i = 0; i < width && v <= 32767; ++i)
            v = v * 16 + hexOrBlank(f[i]);
        if (v > 32767)
            v = 0;
    }
    pos += width;
    return v;
}

qint32 RecordCursor::hexLong(int width)
{
    need(width);
    const char *f = at();
    if (!isHexField(f, width)) fail("not a hexadecimal field");
    quint64 v = 0;
    for (int i = 0; i < width; ++i) {
        if (v > (~quint64(0) >> 4)) fail("hexadecimal field out of range");
        v = v * 16 + quint64(hexOrBlank(f[i]));
    }
    pos += width;
    return qint32(quint32(v)); // the low 32 bits, as the console's 32-bit value
}

double RecordCursor::single()
{
    need(8);
    quint32 bits;
    if (eightHexDigits(at(), bits)) {
        pos += 8;
        return utilities::SingleBitsValue(bits);
    }
    // A field whose hexadecimal reading (up to its first other character) is 0 reads 0: the
    // console marks a value it does not have with "?" or a blank in front. Otherwise a blank is
    // the digit 0, and any other character cannot be part of the value.
    const char *f = at();
    int i = 0;
    bool nonZero = false;
    for (; i < 8 && isHex(f[i]); ++i) nonZero = nonZero || hexValue(f[i]) != 0;
    if (!nonZero) {
        pos += 8;
        return 0.0;
    }
    if (!isHexField(f, 8)) fail("not an IEEE single field");
    bits = 0;
    for (i = 0; i < 8; ++i) bits = bits << 4 | quint32(hexOrBlank(f[i]));
    pos += 8;
    return utilities::SingleBitsValue(bits);
}

double RecordCursor::real(int width)
{
    need(width);
    const WithoutBlanks digits(at(), width);
    if (digits.size() > 0 && !isDecimalField(digits.data(), digits.size())) fail("not a decimal field");
    const double v = digits.size() == 0 ? 0.0 : utilities::DecimalValue(digits.data(), digits.size());
    pos += width;
    return v;
}

QByteArray RecordCursor::dateText()
{
    need(10);
    const QByteArray f = m_reply.mid(pos - 1, 10);
    pos += 10;
    return f;
}

QDateTime RecordCursor::date()
{
    need(10);
    const QDateTime d = utilities::ParseResponseDate(QByteArrayView(at(), 10));
    pos += 10;
    return d;
}

QByteArray RecordCursor::text(int width)
{
    need(width);
    const QByteArray f = m_reply.mid(pos - 1, width);
    pos += width;
    return f;
}

QString RecordCursor::latin1(int width)
{
    need(width);
    const QString f = width > 0 ? QString::fromLatin1(at(), width) : QString::fromLatin1(m_reply.mid(pos - 1, width));
    pos += width;
    return f;
}

int RecordCursor::flag()
{
    need(1);
    const char c = *at();
    if (isBlank(c)) {
        ++pos; // a blank reads 0
        return 0;
    }
    if (c < '0' || c > '9') fail("not a flag digit");
    ++pos;
    return c == '0' ? 0 : -1;
}

void RecordCursor::skip(int width)
{
    need(width);
    pos += width;
}

}
