#pragma once
#include <QString>

// The per-user settings store: text values in sections under an application name.
// "Ombrix" holds the sections System, Email, Modem and Vorn; diagnostic sections live under a
// program's own name. INI files below $XDG_CONFIG_HOME/Ombrix/.
namespace SettingsStore {
inline const QString kApp = QStringLiteral("Ombrix");
// The stored text; `fallback` when the value (or its section) does not exist.
QString GetSetting(const QString &app, const QString &section, const QString &key, const QString &fallback = QString());
bool SaveSetting(const QString &app, const QString &section, const QString &key, const QString &value);
bool HasSetting(const QString &app, const QString &section, const QString &key);
void DeleteSetting(const QString &app, const QString &section, const QString &key);
}
