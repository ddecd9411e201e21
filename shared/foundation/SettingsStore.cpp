#include "SettingsStore.h"
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSettings>
#include <sys/stat.h>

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

// What identifies one state of a settings file: a rewrite (QSettings saves through a new file)
// or an edit changes it.
struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    bool operator==(const FileStamp &o) const
    {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec
               && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

FileStamp stampOf(const QByteArray &file)
{
    FileStamp s;
    struct stat st{};
    if (::stat(file.constData(), &st) == 0) {
        s.exists = true;
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        s.mtime = st.st_mtim;
    }
    return s;
}

// Values read once and kept while the file stays as it was: a read costs one stat, not a parse.
struct AppCache {
    QString environment; // the configuration folder the file name was found for
    QString file;
    QByteArray fileBytes;
    FileStamp stamp;
    QHash<QString, std::pair<bool, QString>> values; // section/key -> (present, text)
};

QMutex cacheLock;
QHash<QString, AppCache> caches;

QString environmentKey() { return qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1Char('|') + qEnvironmentVariable("HOME"); }

// The cache of `app`, emptied when its file changed or the configuration folder moved.
AppCache &cacheFor(const QString &app)
{
    AppCache &c = caches[app];
    const QString env = environmentKey();
    if (c.file.isEmpty() || c.environment != env) {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ombrix"), app);
        c.environment = env;
        c.file = s.fileName();
        c.fileBytes = QFile::encodeName(c.file);
        c.values.clear();
        c.stamp = stampOf(c.fileBytes);
        return c;
    }
    const FileStamp now = stampOf(c.fileBytes);
    if (!(now == c.stamp)) {
        c.values.clear();
        c.stamp = now;
    }
    return c;
}

void forget(const QString &app)
{
    QMutexLocker lock(&cacheLock);
    caches.remove(app);
}
}

namespace SettingsStore {
QString GetSetting(const QString &app, const QString &section, const QString &key, const QString &fallback)
{
    QMutexLocker lock(&cacheLock);
    AppCache &c = cacheFor(app);
    const QString k = path(section, key);
    auto it = c.values.constFind(k);
    if (it == c.values.constEnd()) {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ombrix"), app);
        const QVariant v = s.value(k);
        std::pair<bool, QString> entry{false, QString()};
        if (v.isValid())
            entry = {true, v.typeId() == QMetaType::QStringList ? rawValue(s.fileName(), section, key) : v.toString()};
        it = c.values.insert(k, entry);
    }
    return it->first ? it->second : fallback;
}

bool SaveSetting(const QString &app, const QString &section, const QString &key, const QString &value)
{
    bool ok;
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ombrix"), app);
        s.setValue(path(section, key), value);
        s.sync();
        ok = s.status() == QSettings::NoError;
    }
    forget(app);
    return ok;
}

bool HasSetting(const QString &app, const QString &section, const QString &key)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ombrix"), app);
    return s.contains(path(section, key));
}

void DeleteSetting(const QString &app, const QString &section, const QString &key)
{
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ombrix"), app);
        s.remove(path(section, key));
    }
    forget(app);
}
}
