#pragma once
#include <QByteArray>

// The NRV frame: SOH, code, command text, CRC-16/CCITT-FALSE as four hex digits, ETX.
namespace NrvFrame {
quint16 crc(const QByteArray &bytes);
QByteArray crcText(const QByteArray &bytes);
// The reply frame: SOH + code + command + result + CRC + ETX.
QByteArray reply(const QByteArray &code, const QByteArray &command, const QByteArray &result);
// body: what came between SOH and ETX; true when its last four characters are the CRC of SOH and
// what precedes them.
bool checkBody(const QByteArray &body);
}
