/*
 * Computes two unrelated check values over byte strings: a negated byte sum, which is also
 * verified at the end of a reply, and a CRC-16. The TCRC constructor fills its table from the
 * bitwise routine, so CalcCRC gives the same result as CalcCRCBitwise with one lookup per byte.
 */
#include "uCRC.h"
#include <cctype>

namespace uCRC {
quint16 ZtChecksumValue(const QByteArray &text)
{
    quint16 sum = 0;
    for (char c : text)
        sum = quint16(sum + quint8(c));
    // For "AB" the sum is 65 + 66 = 83 hex, giving FF7D; for empty text 10000 hex wraps to 0.
    return quint16(0x10000 - sum);
}

QString ZtChecksum(const QByteArray &text)
{
    return QStringLiteral("%1").arg(ZtChecksumValue(text), 4, 16, QLatin1Char('0')).toUpper();
}

bool CheckZtReply(const QByteArray &reply)
{
    const qsizetype l = reply.size();
    if (l < 5)
        return false;
    bool ok = false;
    const QByteArray digits = reply.mid(l - 5, 4);
    // toUInt alone would also accept a sign, blanks or a 0x prefix, so each character must be a
    // hex digit first.
    for (char c : digits)
        if (!std::isxdigit(quint8(c)))
            return false;
    const uint given = digits.toUInt(&ok, 16);
    return ok && quint16(given) == ZtChecksumValue(reply.left(l - 5));
}
}

TCRC::TCRC()
{
    for (int i = 0; i < 256; ++i)
        m_table[size_t(i)] = CalcCRCBitwise(quint16(i << 8), QByteArray(1, '\0'), 1);
}

quint16 TCRC::CalcCRCBitwise(quint16 seed, const QByteArray &text, int count)
{
    quint16 crc = seed;
    for (int i = 0; i < count && i < text.size(); ++i) {
        crc ^= quint16(quint8(text.at(i)) << 8);
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

quint16 TCRC::CalcCRC(quint16 seed, const QByteArray &text, int count) const
{
    quint16 crc = seed;
    // The high byte of the CRC, combined with the next text byte, selects the entry that stands
    // for eight bitwise steps.
    for (int i = 0; i < count && i < text.size(); ++i)
        crc = quint16(m_table[size_t(((crc >> 8) ^ quint8(text.at(i))) & 0xFF)] ^ quint16(crc << 8));
    return crc;
}
