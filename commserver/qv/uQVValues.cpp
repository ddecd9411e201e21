/*
 * Decodes the raw bytes of station records into QVariant values and turns those values into text.
 * Convert takes a field's width from FieldSize, cuts that many bytes out at pos, moves pos on and
 * hands the bytes to the decoder for the type. Because pos moves with each field, a caller walks a
 * record by calling Convert again with the same variable. Text chooses its format from the
 * QVariant's own type, so the type that Convert returns decides how a field is shown.
 */
#include "uQVValues.h"
#include "uExceptions.h"
#include "uQVClock.h"
#include <cmath>
#include <cstring>

namespace uQVValues {

double StationFloat(const QByteArray &b)
{
    if (b.size() < 4)
        throw EConvertError(QStringLiteral("A station real needs 4 bytes."));
    const quint8 b0 = quint8(b[0]);
    const quint8 x = b0 & 0x7F;
    // With bit 6 set the exponent is x - 64, without it the exponent is negative: 0x41 gives 1,
    // 0x3F gives -1. Bytes 41 80 00 00 are thus 0.5 * 2 = 1.0.
    const int e = (x & 0x40) ? (x & 0x3F) : -((0x40 - x) & 0x3F);
    const double m = double((quint32(quint8(b[1])) << 16) | (quint32(quint8(b[2])) << 8) | quint8(b[3])) / 16777216.0;
    const double v = std::ldexp(m, e);
    return (b0 & 0x80) ? -v : v;
}

qint32 BigEndian(const QByteArray &bytes)
{
    quint32 v = 0;
    // Bytes after the fourth are ignored and a short input gives a small number: 01 02 is 258,
    // empty input is 0.
    for (qsizetype i = 0; i < bytes.size() && i < 4; ++i)
        v = (v << 8) | quint8(bytes[i]);
    return qint32(v);
}

double LowBytesDouble(const QByteArray &bytes)
{
    unsigned char raw[8] = {};
    std::memcpy(raw, bytes.constData(), size_t(qMin<qsizetype>(8, bytes.size())));
    double d = 0;
    std::memcpy(&d, raw, 8);
    return d;
}

QString BitString(quint32 value, int bits)
{
    QString s;
    for (int i = bits - 1; i >= 0; --i)
        s += (value >> i) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

bool Bit(quint8 byte, int bit) { return bit >= 0 && bit < 8 && ((byte >> bit) & 1); }

QDateTime StationSeconds(double seconds) { return uQVClock::DateTimeFromSeconds(seconds); }

QString BytesText(const QByteArray &bytes)
{
    // Zero bytes survive the Latin-1 conversion and are replaced afterwards, so the text keeps one
    // character per byte.
    QString s = QString::fromLatin1(bytes);
    s.replace(QChar(0), QLatin1Char(' '));
    return s;
}

int FieldSize(int type)
{
    // Indexed by field type, so the order is fixed, and the bound 18 below has to grow with the
    // table.
    static const int sizes[] = {0, 1, 2, 4, 1, 2, 4, 2, 4, 4, 1, 4, 4, 6, 8, 3, -1, 1, 8};
    return type >= 0 && type <= 18 ? sizes[type] : -2;
}

QVariant Convert(const QByteArray &data, int type, int &pos)
{
    const int size = FieldSize(type);
    if (size == -2)
        throw EConvertError(QStringLiteral("Field type %1 is not known.").arg(type));
    if (size == -1) {
        const qsizetype end = data.indexOf('\0', pos);
        if (end < 0)
            throw EConvertError(QStringLiteral("A text field runs past the data."));
        const QString t = QString::fromLatin1(data.mid(pos, end - pos));
        pos = int(end) + 1;
        return t;
    }
    // Checked before pos moves, so a field that does not fit leaves pos where it was.
    if (pos < 0 || pos + size > data.size())
        throw EConvertError(QStringLiteral("A field runs past the data."));
    const QByteArray b = data.mid(pos, size);
    pos += size;
    auto unsignedValue = [&b] {
        quint32 v = 0;
        for (char c : b)
            v = (v << 8) | quint8(c);
        return v;
    };
    switch (type) {
    case 0: return QString();
    // A double holds all unsigned 32-bit values exactly: FFFFFFFF stays 4294967295 where a qint32
    // would turn it into -1.
    case 1: case 2: case 3: return double(unsignedValue());
    case 4: case 5: case 6: return qint32(unsignedValue());
    case 7: case 9: case 15: case 18: return LowBytesDouble(b);
    case 8: return StationFloat(b);
    case 10: return quint8(b[0]) == 1;
    case 11: return BytesText(b);
    case 12: return StationSeconds(double(unsignedValue()));
    case 13: {
        qint64 v = 0;
        for (char c : b)
            v = (v << 8) | quint8(c);
        // The six bytes count 1/100000 seconds and are rounded to whole seconds: 1234567 becomes
        // 12.
        return StationSeconds(std::nearbyint(double(v) / 100000.0));
    }
    // The mask makes the signed result of BigEndian unsigned again, so counts from 80000000 hex up
    // stay positive. The last four of the eight bytes are not used.
    case 14: return StationSeconds(double(BigEndian(b.left(4)) & 0xFFFFFFFFu));
    case 17: return BitString(quint8(b[0]), 8);
    default: return QVariant();
    }
}

QString DateTimeText(const QDateTime &value) { return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString Text(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime: return DateTimeText(value.toDateTime());
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default: return value.toString();
    }
}
}
