#include "SettingsStore.h"
#include <QSettings>

namespace {
QString path(const QString &section, const QString &key) { return section + QLatin1Char('/') + key; }
}

namespace SettingsStore {
QString GetSetting(const QString &app, const QString &section, const QString &key, const QString &fallback)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ombrix"), app);
    const QVariant v = s.value(path(section, key));
    return v.isValid() ? v.toString() : fallback;
}

bool SaveSetting(const QString &app, const QString &section, const QString &key, const QString &value)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ombrix"), app);
    s.setValue(path(section, key), value);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool HasSetting(const QString &app, const QString &section, const QString &key)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ombrix"), app);
    return s.contains(path(section, key));
}

void DeleteSetting(const QString &app, const QString &section, const QString &key)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ombrix"), app);
    s.remove(path(section, key));
}
}
