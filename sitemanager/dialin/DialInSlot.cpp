/*
 * Loads and saves the settings of one connection slot as texts in the settings store, and checks
 * port texts. The slot number is put in front of each name, so slot 0 reads "0DialInModemPort" and
 * slots do not share values. clampPortText suits a text still being typed, validPort a finished
 * one.
 */
#include "DialInSlot.h"
#include "SettingsStore.h"

namespace {
const QString kSystem = QStringLiteral("System");
QString key(int slot, const char *name) { return QString::number(slot) + QLatin1String(name); }
QString read(int slot, const char *name, const QString &fallback)
{
    return SettingsStore::GetSetting(SettingsStore::kApp, kSystem, key(slot, name), fallback);
}
void write(int slot, const char *name, const QString &value)
{
    SettingsStore::SaveSetting(SettingsStore::kApp, kSystem, key(slot, name), value);
}
// Only "1", with or without blanks around it, switches on; "true" or "2" reads as off.
qint16 flag(const QString &text) { return text.trimmed() == QLatin1String("1") ? 1 : 0; }
}

namespace DialInSlot {
DialInSlotSettings LoadDialInSlot(int slot)
{
    DialInSlotSettings s;
    s.ModemEnabled = flag(read(slot, "DialInModemEnabled", QStringLiteral("0")));
    s.ModemPort = read(slot, "DialInModemPort", QStringLiteral("1"));
    s.ModemName = read(slot, "DialInModemName", QString());
    s.ModemBPS = read(slot, "DialInModemBPS", QStringLiteral("2400"));
    s.ModemDataBits = read(slot, "DialInModemDataBits", QStringLiteral("7"));
    s.ModemParity = read(slot, "DialInModemParity", QStringLiteral("O"));
    s.ModemStopBits = read(slot, "DialInModemStopBits", QStringLiteral("1"));
    s.TCPEnabled = flag(read(slot, "DialInTCPEnabled", QStringLiteral("0")));
    // The default port follows the slot: 20001 for slot 0, 20002 for slot 1.
    s.TCPPort = read(slot, "DialInTCPPort", QString::number(slot + 20001));
    return s;
}

void SaveDialInSlot(int slot, const DialInSlotSettings &s)
{
    write(slot, "DialInModemEnabled", s.ModemEnabled ? QStringLiteral("1") : QStringLiteral("0"));
    write(slot, "DialInModemPort", s.ModemPort);
    write(slot, "DialInModemName", s.ModemName);
    write(slot, "DialInModemBPS", s.ModemBPS);
    write(slot, "DialInModemDataBits", s.ModemDataBits);
    write(slot, "DialInModemParity", s.ModemParity);
    write(slot, "DialInModemStopBits", s.ModemStopBits);
    write(slot, "DialInTCPEnabled", s.TCPEnabled ? QStringLiteral("1") : QStringLiteral("0"));
    write(slot, "DialInTCPPort", s.TCPPort);
}

bool validPort(const QString &text)
{
    // Five digits at most keep toInt from overflowing. Signs and blanks fail below, while "00080"
    // passes as 80.
    if (text.isEmpty() || text.size() > 5)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int port = text.toInt();
    return port >= 1 && port <= 65535;
}

QString clampPortText(const QString &text)
{
    QString digits;
    for (QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    // An emptied box stays empty, so a new number can be typed.
    if (digits.isEmpty())
        return digits;
    // The length is tested first because toInt gives 0 on overflow, which would pass as small.
    // "70000" becomes 65535, and so does any text of six digits, even "000080".
    if (digits.size() > 5 || digits.toInt() > 65535)
        return QStringLiteral("65535");
    return digits;
}
}
