#include "utilities.h"
#include "DecodingContext.h"
#include "DecodeLog.h"
#include "Clock.h"
#include "WallClock.h"
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace utilities {
namespace {

[[noreturn]] void raise(const char *what) { throw FieldError(what); }

struct HexTable {
    signed char v[256];
    unsigned char z[256]; // the digit, or 0 for any other character
    constexpr HexTable() : v(), z()
    {
        for (int i = 0; i < 256; ++i) v[i] = -1;
        for (int i = 0; i < 10; ++i) v['0' + i] = char(i);
        for (int i = 0; i < 6; ++i) {
            v['A' + i] = char(10 + i);
            v['a' + i] = char(10 + i);
        }
        for (int i = 0; i < 256; ++i) z[i] = v[i] < 0 ? 0 : static_cast<unsigned char>(v[i]);
    }
};
constexpr HexTable kHex;

inline int hexDigit(char c) { return kHex.v[static_cast<unsigned char>(c)]; }

inline bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Round half to even, as the console tools' integer conversion does.
inline double roundEven(double v) { return std::nearbyint(v); }

qint16 toInt16(double v)
{
    const double r = roundEven(v);
    if (!(r >= -32768.0 && r <= 32767.0)) raise("overflow");
    return static_cast<qint16>(r);
}

// A whole text as one number (blanks around it allowed); false when it is not one.
bool wholeNumber(QByteArrayView field, double &value)
{
    const char *p = field.constData();
    const char *e = p + field.size();
    while (p < e && (*p == ' ' || *p == '\t')) ++p;
    while (e > p && (e[-1] == ' ' || e[-1] == '\t')) --e;
    if (p == e) return false;
    std::string s(p, e);
    if (s[0] == '+') s.erase(0, 1);
    if (s.empty()) return false;
    for (char &c : s) {
        if (c == 'd' || c == 'D') c = 'e';
    }
    const char *b = s.c_str();
    const char *end = b + s.size();
    auto [ptr, ec] = std::from_chars(b, end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// Eight hex digits as the 32 bits of a single; a character that is no hex digit counts as 0.
inline quint32 hexBits(const char *p)
{
    quint32 bits = 0;
    for (int i = 0; i < 8; ++i) {
        bits = (bits << 4) | kHex.z[static_cast<unsigned char>(p[i])];
    }
    return bits;
}

inline double decodeSingleBits(quint32 b) { return SingleBitsValue(b); }

// The field read as one hex number up to its first non-hex character is 0.
bool leadingHexIsZero(const char *p, qint32 n)
{
    for (qint32 i = 0; i < n; ++i) {
        const int v = hexDigit(p[i]);
        if (v < 0) return true;
        if (v != 0) return false;
    }
    return true;
}

// Local dates and times. Qt asks the C library for every local value, and with TZ unset the C
// library looks at the system zone file each time. So the UTC offset of a local day is worked out
// once, and a minute of a day whose offset holds from two days before it to two days after it is
// built at that fixed offset: the same instant, date and time of day as the local value, also
// after a day or so added or taken away. A day nearer to a change of offset takes the clock time
// as the console sent it (`WallClock::at`, the hour a change skips included). The day is worked
// out again when TZ changes and at least once a second, so that a change of the system's zone is
// still seen.
struct ZoneDay {
    qint64 day = 0;
    bool known = false, plain = false;
    int offset = 0;
    bool hasZone = false;
    std::string zone;
    std::chrono::steady_clock::time_point checked;
};

// Offsets sampled every day around noon: a change of offset and its undoing within one day of
// each other is not in any zone's rules.
bool plainDay(QDate d, int &offset)
{
    const QDateTime noon(d, QTime(12, 0));
    if (!noon.isValid()) return false;
    offset = noon.offsetFromUtc();
    const qint64 at = noon.toMSecsSinceEpoch();
    constexpr qint64 kHour = 3600 * 1000;
    for (const qint64 h : {-60, -36, -12, 12, 36, 60}) {
        if (QDateTime::fromMSecsSinceEpoch(at + h * kHour, Qt::LocalTime).offsetFromUtc() != offset) return false;
    }
    return true;
}

QDateTime localDateTime(QDate d, int hour, int minute)
{
    thread_local ZoneDay z;
    const char *zone = std::getenv("TZ");
    const auto now = std::chrono::steady_clock::now();
    if (!z.known || z.day != d.toJulianDay() || z.hasZone != (zone != nullptr) || (zone && z.zone != zone)
        || now - z.checked > std::chrono::seconds(1)) {
        z.plain = plainDay(d, z.offset);
        z.day = d.toJulianDay();
        z.known = true;
        z.hasZone = zone != nullptr;
        z.zone = zone ? zone : "";
        z.checked = now;
    }
    if (!z.plain) return WallClock::at(d, QTime(hour, minute));
    return QDateTime(d, QTime(hour, minute), Qt::OffsetFromUTC, z.offset);
}

QDateTime dateSerial(int year, int month, int day, int hour, int minute)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return parser::zeroDate();
    const QDate first(year, 1, 1);
    if (!first.isValid()) return parser::zeroDate();
    const QDate d = first.addMonths(month - 1).addDays(day - 1);
    if (!d.isValid()) return parser::zeroDate();
    return localDateTime(d, hour, minute);
}

} // namespace

QByteArray Mid(const QByteArray &text, qint32 start, qint32 width)
{
    if (start < 1) raise("start below 1");
    if (width < 0) raise("negative width");
    if (start > text.size()) return QByteArray();
    return text.mid(start - 1, width);
}

double DecimalValue(const char *text, qint32 length)
{
    // Fast path: optional blanks, optional sign, digits, then nothing a number could continue with.
    {
        qint32 i = 0;
        while (i < length && text[i] == ' ') ++i;
        bool neg = false;
        if (i < length && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
        qint64 v = 0;
        int digits = 0;
        while (i < length && isDigit(text[i]) && digits < 15) { v = v * 10 + (text[i++] - '0'); ++digits; }
        const bool ends = i == length || !(isDigit(text[i]) || isSkipped(text[i]) || text[i] == '.' || text[i] == 'e'
                                            || text[i] == 'E' || text[i] == 'd' || text[i] == 'D');
        if (digits > 0 && ends) return neg ? -double(v) : double(v);
    }
    // Fast path and collector in one pass: the accepted characters, without skipped ones.
    std::string buf;
    qint32 i = 0;
    auto skip = [&] { while (i < length && isSkipped(text[i])) ++i; };
    auto put = [&](char c) { buf.push_back(c); };
    bool negative = false;
    skip();
    if (i < length && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    bool any = false;
    int intDigits = 0;
    for (; skip(), i < length && isDigit(text[i]); ++i) { put(text[i]); any = true; ++intDigits; }
    skip();
    if (i < length && text[i] == '.') {
        put('.');
        ++i;
        for (; skip(), i < length && isDigit(text[i]); ++i) { put(text[i]); any = true; }
    }
    if (!any) return 0.0;
    skip();
    if (i < length && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        qint32 j = i + 1;
        auto skipJ = [&] { while (j < length && isSkipped(text[j])) ++j; };
        skipJ();
        char sign = 0;
        if (j < length && (text[j] == '-' || text[j] == '+')) { sign = text[j]; ++j; }
        skipJ();
        if (j < length && isDigit(text[j])) {
            put('e');
            if (sign == '-') put('-');
            for (; skipJ(), j < length && isDigit(text[j]); ++j) put(text[j]);
        }
    }
    double v = 0;
    const int n = int(buf.size());
    if (n == intDigits && n <= 15) {
        for (int k = 0; k < n; ++k) v = v * 10 + (buf[k] - '0');
    } else {
        auto [ptr, ec] = std::from_chars(buf.data(), buf.data() + n, v);
        if (ec == std::errc::result_out_of_range) {
            // Underflow (a negative exponent) reads 0; overflow is an error, as in a numeric conversion.
            if (buf.find("e-") == std::string::npos) raise("overflow");
            v = 0;
        }
        (void)ptr;
    }
    return negative ? -v : v;
}

qint16 HexDigitValue(const QByteArray &text)
{
    if (text.isEmpty()) raise("empty hex digit");
    const int v = hexDigit(text.at(0));
    return static_cast<qint16>(v < 0 ? 0 : v);
}

qint16 HexByteValue(const QByteArray &text)
{
    if (text.size() < 2) raise("short hex byte");
    const int hi = hexDigit(text.at(0));
    const int lo = hexDigit(text.at(1));
    return static_cast<qint16>(16 * (hi < 0 ? 0 : hi) + (lo < 0 ? 0 : lo));
}

quint8 CharCodeAt(const QByteArray &text, qint32 start)
{
    if (qint64(start) + 1 >= text.size()) return 0;
    if (start < 1) raise("start below 1");
    return static_cast<quint8>(text.at(start - 1));
}

qint16 IntField(const QByteArray &text, qint32 start, qint32 width)
{
    if (qint64(start) + width >= text.size()) return 0;
    if (start < 1) raise("start below 1");
    if (width < 0) raise("negative width");
    return toInt16(DecimalValue(text.constData() + start - 1, width));
}

qint32 LongField(const QByteArray &text, qint32 start, qint32 width)
{
    double v = 0;
    if (!wholeNumber(Mid(text, start, width), v)) raise("not a number");
    const double r = roundEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) raise("overflow");
    return static_cast<qint32>(r);
}

qint16 HexFieldValue(const QByteArray &text, qint32 start, qint32 width)
{
    if (qint64(start) + width >= text.size() || start < 1 || width < 0) return 0;
    qint32 value = 0;
    const char *p = text.constData() + start - 1;
    for (qint32 i = 0; i < width; ++i) {
        const int d = hexDigit(p[i]);
        value = value * 16 + (d < 0 ? 0 : d);
        if (value > 32767) return 0;
    }
    return static_cast<qint16>(value);
}

qint32 ReadCharCode(const QByteArray &text, qint32 start, quint8 &out)
{
    out = CharCodeAt(text, start);
    return 1;
}

qint32 ReadIntField(const QByteArray &text, qint32 start, qint32 width, qint16 &out)
{
    out = IntField(text, start, width);
    return width;
}

qint32 ReadFlagField(const QByteArray &text, qint32 start, qint16 &out)
{
    out = IntField(text, start, 1) != 0 ? -1 : 0;
    return 1;
}

qint32 ReadFlagField(const QByteArray &text, qint32 start, bool &out)
{
    out = IntField(text, start, 1) != 0;
    return 1;
}

qint32 ReadTextField(const QByteArray &text, qint32 start, qint32 width, QByteArray &out)
{
    out = Mid(text, start, width);
    return width;
}

qint32 ReadTextField(const QByteArray &text, qint32 start, qint32 width, QString &out)
{
    out = QString::fromLatin1(Mid(text, start, width));
    return width;
}

qint32 ReadHexField(const QByteArray &text, qint32 start, qint32 width, qint16 &out)
{
    out = HexFieldValue(text, start, width);
    return width;
}

qint32 ReadIntValField(const QByteArray &text, qint32 start, qint32 width, qint16 &out)
{
    out = toInt16(DecimalValue(Mid(text, start, width)));
    return width;
}

qint32 ReadRealField(const QByteArray &text, qint32 start, qint32 width, double &out)
{
    out = DecimalValue(Mid(text, start, width));
    return width;
}

qint32 ReadHexSingle(const QByteArray &text, qint32 start, double &out)
{
    if (start < 1) return 8;
    const qint32 avail = start > text.size() ? 0 : qMin<qint32>(8, text.size() - start + 1);
    const char *p = avail > 0 ? text.constData() + start - 1 : "";
    if (avail == 8) {
        // Eight hex digits (the usual field) in one pass; all zeros read 0.
        quint32 bits = 0;
        int i = 0;
        for (; i < 8; ++i) {
            const int v = hexDigit(p[i]);
            if (v < 0) break;
            bits = (bits << 4) | quint32(v);
        }
        if (i == 8) {
            out = SingleBitsValue(bits);
            return 8;
        }
    }
    if (leadingHexIsZero(p, avail)) {
        out = 0.0;
        return 8;
    }
    if (avail < 8) return 8; // a digit missing at the end of the text: output unchanged
    out = decodeSingleBits(hexBits(p));
    return 8;
}

bool HexToSingle(const QByteArray &text, double &out)
{
    if (text.size() != 8 || text.at(0) == '?') return false;
    if (leadingHexIsZero(text.constData(), 8)) {
        out = 0.0;
        return true;
    }
    out = decodeSingleBits(hexBits(text.constData()));
    return true;
}

QString SingleToHex(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return QStringLiteral("%1").arg(bits, 8, 16, QLatin1Char('0')).toUpper();
}

namespace {
void noteDateZero(QByteArrayView text)
{
    qCWarning(lcReplies, "the date field \"%s\" of a reply of site %d is no date: it is stored as date 0",
              QByteArray(text.data(), text.size()).constData(), int(parser::ParseSiteID()));
}

QDateTime readResponseDateOrZero(QByteArrayView text)
{
    double f[5];
    for (int i = 0; i < 5; ++i) {
        if (text.size() >= i * 2 + 2 && isDigit(text[i * 2]) && isDigit(text[i * 2 + 1])) {
            f[i] = (text[i * 2] - '0') * 10 + (text[i * 2 + 1] - '0');
            continue;
        }
        const QByteArrayView piece = i * 2 < text.size() ? text.sliced(i * 2, qMin<qsizetype>(2, text.size() - i * 2)) : QByteArrayView();
        if (!wholeNumber(piece, f[i])) return parser::zeroDate();
        if (!(std::abs(f[i]) < 1e6)) return parser::zeroDate();
    }
    const int yy = int(roundEven(f[0]));
    const int year = yy >= 89 ? 1900 + yy : 2000 + yy;
    return dateSerial(year, int(roundEven(f[1])), int(roundEven(f[2])), int(roundEven(f[3])), int(roundEven(f[4])));
}

// Date 0 for a field that is no date, and the log names the field.
QDateTime readResponseDate(QByteArrayView text)
{
    const QDateTime when = readResponseDateOrZero(text);
    if (when.date().year() == 1899) // date 0: no reply date is of that year
        noteDateZero(text);
    return when;
}
}

QDateTime ParseResponseDate(QByteArrayView text)
{
    // The replies of one poll carry the same date text: the last one read is kept with its value
    // and the time zone it was read in.
    struct Last {
        char text[10];
        bool valid = false;
        bool hasZone = false;
        std::string zone;
        QDateTime value;
    };
    thread_local Last last;
    if (text.size() != 10)
        return readResponseDate(text);
    const char *zone = std::getenv("TZ");
    if (last.valid && std::memcmp(last.text, text.data(), 10) == 0 && last.hasZone == (zone != nullptr)
        && (!zone || last.zone == zone))
        return last.value;
    last.value = readResponseDate(text);
    std::memcpy(last.text, text.data(), 10);
    last.valid = true;
    last.hasZone = zone != nullptr;
    last.zone = zone ? zone : "";
    return last.value;
}

QDateTime ParseShortDate(const QByteArray &text, bool useReference, qint16 referenceMonth, qint16 referenceYear)
{
    try {
        int v[4];
        for (int i = 0; i < 4; ++i) {
            const double d = DecimalValue(text.mid(i * 2, 2));
            v[i] = int(roundEven(d));
        }
        const QDate today = Clock::today();
        int year = today.year();
        const int t = today.month();
        const int m = v[0];
        if (m != t - 1 && m != t && m != t + 1) {
            if (m == 12 && t == 1) year -= 1;
            else if (m == 1 && t == 12) year += 1;
        }
        if (useReference && (referenceMonth != 0 || referenceYear != 0)) {
            if (m == referenceMonth || m == referenceMonth - 1) year = referenceYear;
            else if (referenceMonth == 1 && m == 12) year = referenceYear - 1;
        }
        const QDateTime when = dateSerial(year, m, v[1], v[2], v[3]);
        if (when.date().year() == 1899) noteDateZero(text);
        return when;
    } catch (const std::exception &) {
        noteDateZero(text);
        return parser::zeroDate();
    }
}

QString IntToBinaryText(qint16 value)
{
    QString s(15, QLatin1Char('0'));
    if (value < 0) return s;
    for (int bit = 14; bit >= 0; --bit) {
        if (value & (1 << bit)) s[14 - bit] = QLatin1Char('1');
    }
    return s;
}

QString ZeroPadNumber(qint32 value, qint32 width)
{
    if (value < -32768 || value > 32767) raise("overflow");
    if (width < 0) raise("negative width");
    const QString s = QString(width, QLatin1Char('0')) + QString::number(value);
    return s.right(width);
}

qint16 SplitByDelimiter(const QByteArray &text, const QByteArray &delimiter, QList<QByteArray> &pieces)
{
    if (delimiter.isEmpty() || !text.contains(delimiter)) return 0;
    QList<QByteArray> parts = text.split(delimiter.at(0));
    if (delimiter.size() > 1) {
        parts.clear();
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = text.indexOf(delimiter, from);
            if (at < 0) { parts.append(text.mid(from)); break; }
            parts.append(text.mid(from, at - from));
            from = at + delimiter.size();
        }
    }
    if (parts.size() > 32767) raise("too many pieces");
    pieces = parts;
    return static_cast<qint16>(parts.size());
}

qint16 SplitByDelimiter(const QString &text, const QString &delimiter, QStringList &pieces)
{
    if (delimiter.isEmpty() || !text.contains(delimiter)) return 0;
    const QStringList parts = text.split(delimiter);
    if (parts.size() > 32767) raise("too many pieces");
    pieces = parts;
    return static_cast<qint16>(parts.size());
}

}
