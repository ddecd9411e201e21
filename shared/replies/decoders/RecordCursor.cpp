#include "RecordCursor.h"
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

// Optional blanks in front, an optional sign, then digits only.
bool isDecimalField(const char *f, int n)
{
    int i = 0;
    while (i < n && f[i] == ' ') ++i;
    if (i < n && (f[i] == '-' || f[i] == '+')) ++i;
    if (i >= n) return false;
    for (; i < n; ++i)
        if (f[i] < '0' || f[i] > '9') return false;
    return true;
}

bool isHexField(const char *f, int n)
{
    if (n <= 0) return false;
    for (int i = 0; i < n; ++i)
        if (!isHex(f[i])) return false;
    return true;
}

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
    if (width <= 15) {
        // Blanks, an optional sign and one digit or more: the value is exact in a 64-bit integer.
        int i = 0;
        while (i < width && f[i] == ' ') ++i;
        const bool negative = i < width && f[i] == '-';
        if (i < width && (f[i] == '-' || f[i] == '+')) ++i;
        if (i >= width) fail("not a decimal field");
        qint64 v = 0;
        for (; i < width; ++i) {
            const unsigned d = unsigned(f[i]) - '0';
            if (d > 9) fail("not a decimal field");
            v = v * 10 + d;
        }
        if (negative) v = -v;
        if (v < -32768 || v > 32767) throw utilities::FieldError("overflow");
        pos += width;
        return int(v);
    }
    if (!isDecimalField(f, width)) fail("not a decimal field");
    const qint16 v = toInt16(utilities::DecimalValue(f, width));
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
        v = v * 16 + hexValue(f[i]);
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
            v = v * 16 + hexValue(f[i]);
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
        v = v * 16 + quint64(hexValue(f[i]));
    }
    pos += width;
    return qint32(quint32(v)); // the low 32 bits, as the console's 32-bit value
}

double RecordCursor::single()
{
    need(8);
    const auto *f = reinterpret_cast<const unsigned char *>(at());
    // Eight digit values; any character that is no digit makes their OR negative.
    const signed char *v = kHexDigits.v;
    const int d0 = v[f[0]], d1 = v[f[1]], d2 = v[f[2]], d3 = v[f[3]], d4 = v[f[4]], d5 = v[f[5]], d6 = v[f[6]], d7 = v[f[7]];
    pos += 8;
    if ((d0 | d1 | d2 | d3 | d4 | d5 | d6 | d7) >= 0) {
        const quint32 bits = quint32(d0) << 28 | quint32(d1) << 24 | quint32(d2) << 20 | quint32(d3) << 16
                             | quint32(d4) << 12 | quint32(d5) << 8 | quint32(d6) << 4 | quint32(d7);
        return utilities::SingleBitsValue(bits);
    }
    // A leading "?" or blank is the console's mark of a value it does not have (reads 0).
    if (f[0] != '?' && f[0] != ' ') {
        pos -= 8;
        fail("not an IEEE single field");
    }
    return 0.0;
}

double RecordCursor::real(int width)
{
    need(width);
    const char *f = at();
    if (!isDecimalField(f, width)) fail("not a decimal field");
    const double v = utilities::DecimalValue(f, width);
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
