/*
 * Keeps the running 16-bit signature of the wire and turns code numbers into text. A signature
 * starts at SignatureSeed, takes one AddByte per unescaped byte and is turned by Final into the
 * two bytes that are sent.
 */
#include "uBmpPacket.h"
#include <QStringList>

namespace Bmp {
// The low byte moves up, and the new low byte is the old one rotated left by one bit plus the old
// high byte, carry dropped: 0xAAAA gives 0xAAFF.
quint16 Rotate(quint16 s)
{
    const quint8 hi = quint8(s >> 8), lo = quint8(s);
    const quint8 rotated = quint8((lo << 1) | (lo >> 7));
    return quint16((lo << 8) | quint8(rotated + hi));
}

quint16 AddByte(quint16 s, quint8 b)
{
    s = Rotate(s);
    return quint16((s & 0xFF00) | quint8(quint8(s) + b));
}

quint16 Final(quint16 s)
{
    // Negating the rotated halves makes the two sent bytes cancel the signature: adding them with
    // AddByte ends at 0. For the seed 0xAAAA the result is 0x0156.
    const quint16 t = Rotate(s);
    const quint8 hi = quint8(0 - quint8(t)), lo = quint8(0 - quint8(t >> 8));
    return quint16((hi << 8) | lo);
}

QString ResponseText(int code)
{
    static const QStringList texts = {
        QStringLiteral("Operation Complete"),
        QStringLiteral("Security code is invalid! Change it in the station properties dialog!"),
        QStringLiteral("Insufficient Resources"),
        QStringLiteral("Invalid Device Type"),
        QStringLiteral("Operation Complete...Clock Changed"),
        QStringLiteral("Uncompilable Program"),
        QStringLiteral("Operation Complete...Data Advise Closed"),
        QStringLiteral("Invalid Table Definition"),
        QStringLiteral("Invalid Program Code"),
        QStringLiteral("Invalid Fragment Number"),
        QStringLiteral("Waiting for response"),
    };
    if (code >= 0 && code < texts.size())
        return texts.at(code);
    return QStringLiteral("Unknown response code");
}

QString PacketTypeName(int type)
{
    // The position in the list is the packet type, so entries must keep their order.
    static const QStringList names = {
        QStringLiteral("Swap"), QStringLiteral("Status Notification"), QStringLiteral("Read Clock"),
        QStringLiteral("Set Clock"), QStringLiteral("Send Configuration"), QStringLiteral("Get Configuration"),
        QStringLiteral("<Old Get Table>"), QStringLiteral("Poll Data"), QStringLiteral("Data Notify"),
        QStringLiteral("Collecting Data"), QStringLiteral("Control Command"), QStringLiteral("Terminal Mode Keystrokes"),
        QStringLiteral("Send Memory Image"), QStringLiteral("Get Memory Image"), QStringLiteral("Get Table Definitions"),
    };
    return type >= 0 && type < names.size() ? names.at(type) : QString();
}
}
