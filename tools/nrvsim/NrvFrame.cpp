/*
 * Builds reply frames and checks received ones; both directions take their checksum digits from
 * crcText(), over SOH and the text after it.
 */
#include "NrvFrame.h"

namespace NrvFrame {
quint16 crc(const QByteArray &bytes)
{
    quint16 c = 0xFFFF;
    for (char ch : bytes) {
        c ^= quint16(quint8(ch)) << 8;
        for (int i = 0; i < 8; ++i)
            c = (c & 0x8000) ? quint16((c << 1) ^ 0x1021) : quint16(c << 1);
    }
    return c;
}

// Padding keeps the length fixed: 0x1F becomes "001F", so checkBody() can always split off four
// characters.
QByteArray crcText(const QByteArray &bytes) { return QByteArray::number(crc(bytes), 16).toUpper().rightJustified(4, '0'); }

QByteArray reply(const QByteArray &code, const QByteArray &command, const QByteArray &result)
{
    const QByteArray body = '\x01' + code + command + result;
    return body + crcText(body) + '\x03';
}

bool checkBody(const QByteArray &body)
{
    if (body.size() < 4)
        return false;
    return body.right(4).toUpper() == crcText('\x01' + body.left(body.size() - 4));
}
}
