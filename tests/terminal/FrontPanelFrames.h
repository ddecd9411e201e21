#pragma once
#include <QByteArray>

// A console's answer to the display poll "0@3": SOH, the echo, the two display lines of 24
// characters, one ignored character, the cursor row and column (hex), 14 ignored characters, the
// alarm lamp fields A and B, 2 ignored characters, the warning lamp fields A and B, the end.
inline QByteArray frontPanelFrame(const QByteArray &line1, const QByteArray &line2, const QByteArray &row = "00",
                                  const QByteArray &column = "00", const QByteArray &alarm = "AAAABBBB",
                                  const QByteArray &warning = "CCCCDDDD", const QByteArray &end = "\x03")
{
    return QByteArray("\x01" "0@3") + line1.leftJustified(24, ' ', true) + line2.leftJustified(24, ' ', true) + "."
           + row + column + QByteArray(14, '0') + alarm + "00" + warning + end;
}
