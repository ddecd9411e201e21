/*
 * Puts reply fields together into the bytes of a whole reply. Both build() methods work in the
 * same order: the fields, then a checksum over all that stands before it, then the end characters,
 * which the checksum leaves out. computer() and m2() only fill such a struct and build it;
 * display() writes no checksum.
 */
#include "ReplyBuilder.h"
#include <cstring>

namespace ReplyBuilder {

quint16 checksumOf(const QByteArray &text)
{
    quint32 sum = 0;
    // Without the cast, codes from 0x80 up would count as negative where char is signed.
    for (char c : text) sum += static_cast<unsigned char>(c);
    // "A" sums to 0x41 and gives 0xFFBF. The outer mask turns the 0x10000 of a zero sum into 0.
    return static_cast<quint16>((0x10000u - (sum & 0xFFFFu)) & 0xFFFFu);
}

QByteArray checksumText(quint16 checksum) { return hex(checksum, 4); }

QByteArray endString(int code1, int code2)
{
    QByteArray s(1, char(code1));
    if (code2 != 0) s.append(char(code2));
    return s;
}

QByteArray dec(qint64 value, int width)
{
    // The sign counts in the width: -5 in width 3 becomes "5", "05", then "-05". Longer numbers
    // are not cut.
    QByteArray s = QByteArray::number(value < 0 ? -value : value);
    while (s.size() < width - (value < 0 ? 1 : 0)) s.prepend('0');
    if (value < 0) s.prepend('-');
    return s;
}

QByteArray hex(quint32 value, int width)
{
    QByteArray s = QByteArray::number(value, 16).toUpper();
    while (s.size() < width) s.prepend('0');
    // Keeps the low digits when the value is too long: 0x12345 in width 4 gives "2345".
    return s.right(width);
}

QByteArray single(float value)
{
    quint32 bits;
    // Copies the bit pattern instead of converting the value: 1.0 gives "3F800000".
    std::memcpy(&bits, &value, sizeof bits);
    return hex(bits, 8);
}

QByteArray text(const QByteArray &value, int width)
{
    QByteArray s = value.left(width);
    while (s.size() < width) s.append(' ');
    return s;
}

QByteArray Computer::build() const
{
    QByteArray r = kSOH + command + date + data + "&&";
    // The sum runs from SOH through "&&". The cast wraps, so 0xFFFF with a delta of 1 gives 0000.
    r += checksumText(quint16(checksumOf(r) + checksumDelta));
    r += end;
    return r;
}

QByteArray computer(const QByteArray &command, const QByteArray &data, const QByteArray &end, const QByteArray &date)
{
    Computer c;
    c.command = command;
    c.data = data;
    c.end = end;
    c.date = date;
    return c.build();
}

QByteArray display(const QByteArray &echo, const QList<QByteArray> &lines, const QByteArray &end)
{
    QByteArray r = kSOH + "\r" + echo + "\r\n";
    for (const QByteArray &l : lines) r += l + "\r\n";
    r += end;
    return r;
}

QByteArray M2::build() const
{
    QByteArray r = kSOH + echo + data + "9";
    r += checksumText(quint16(checksumOf(r) + checksumDelta));
    r += end;
    return r;
}

QByteArray m2(const QByteArray &echo, const QByteArray &data, const QByteArray &end)
{
    M2 m;
    m.echo = echo;
    m.data = data;
    m.end = end;
    return m.build();
}

}
