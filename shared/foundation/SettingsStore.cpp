#include "SettingsStore.h"
#include <QFile>
#include <QSettings>

namespace {
QString path(const QString &section, const QString &key) { return section + QLatin1Char('/') + key; }

// The value's text as it stands in the file. QSettings reads an unquoted text with commas as a
// list, which would lose the text; the store holds texts only.
QString rawValue(const QString &file, const QString &section, const QString &key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString escapedKey = key;
    escapedKey.replace(QLatin1Char(' '), QStringLiteral("%20"));
    bool inSection = false;
    QString found;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2) == section;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (!inSection || eq <= 0)
            continue;
        const QString k = line.left(eq).trimmed();
        if (k == key || k == escapedKey) {
            found = line.mid(eq + 1).trimmed();
            if (found.size() >= 2 && found.startsWith(QLatin1Char('"')) && found.endsWith(QLatin1Char('"')))
                found = found.mid(1, found.size() - 2);
        }
    }
    return found;
}
}

namespace SettingsStore {
QString GetSetting(const QString &app, const QString &section, const QString &key, const QString &fallback)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ombrix"), app);
    const QVariant v = s.value(path(section, key));
    if (!v.isValid())
        return fallback;
    if (v.typeId() == QMetaType::QStringList)
        return rawValue(s.fileName(), section, key);
    return v.toString();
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
