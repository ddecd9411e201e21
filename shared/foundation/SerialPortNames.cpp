/*
 * Reads and writes the device setting of a port through SettingsStore, both ways using the key
 * from settingKey() and turning away numbers below 1.
 */
#include "SerialPortNames.h"
#include "SettingsStore.h"

namespace SerialPortNames {
QString settingKey(int portNumber) { return QStringLiteral("SerialDevice%1").arg(portNumber); }

QString deviceName(int portNumber)
{
    if (portNumber < 1)
        return QString();
    const QString set = SettingsStore::GetSetting(SettingsStore::kApp, kSection, settingKey(portNumber)).trimmed();
    // A setting of blanks counts as unset; port 3 then gives "/dev/ttyS2".
    return set.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(portNumber - 1) : set;
}

bool setDeviceName(int portNumber, const QString &device)
{
    if (portNumber < 1)
        return false;
    if (device.isEmpty()) {
        SettingsStore::DeleteSetting(SettingsStore::kApp, kSection, settingKey(portNumber));
        return true;
    }
    return SettingsStore::SaveSetting(SettingsStore::kApp, kSection, settingKey(portNumber), device);
}
}
