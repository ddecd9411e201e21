/*
 * Looks up the two codes in the settings store on each call, accepting only whole numbers from 0
 * to 9999.
 */
#include "ServerSettings.h"
#include "SettingsStore.h"

namespace {
int readCode(const char *key, int fallback)
{
    bool ok = false;
    const int v = SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("System"), QLatin1String(key),
                                            QString::number(fallback)).trimmed().toInt(&ok);
    // "0042" gives 42; "12a", empty text or 10000 gives the fallback.
    return ok && v >= 0 && v <= 9999 ? v : fallback;
}
}

namespace ServerSettings {
int QVCallInSecurityCode() { return readCode("QVCallInSecurityCode", 8603); }
int QVDefaultSecurityCode() { return readCode("QVDefaultSecurityCode", 5172); }
}
