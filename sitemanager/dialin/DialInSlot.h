#pragma once
#include <QString>

// One connection slot of the Dial-in settings (section System, keys "<slot>DialIn..."); the site
// manager uses slot 0 only. Texts as stored.
struct DialInSlotSettings {
    qint16 ModemEnabled = 0;
    QString ModemPort, ModemName, ModemBPS, ModemDataBits, ModemParity, ModemStopBits;
    qint16 TCPEnabled = 0;
    QString TCPPort;
};

namespace DialInSlot {
// The slot's nine keys with the defaults of a first opening.
DialInSlotSettings LoadDialInSlot(int slot);
// Writes the nine keys (the switches as "0" or "1").
void SaveDialInSlot(int slot, const DialInSlotSettings &settings);
// A port text the listener can use: a whole number from 1 to 65535.
bool validPort(const QString &text);
// The port box after a key: digits only, the number kept within 0..65535.
QString clampPortText(const QString &text);
}
