#include "SettingsStore.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <time.h>

namespace {
QString path(const QString &section, const QString &key) { return section + QLatin1Char('/') + key; }

// The value's text as it stands in the file. QSettings reads an unquoted text with commas as a
// list, which would lose the text; the store holds texts only.
QString rawValue(const QByteArray &content, const QString &section, const QString &key)
{
    QString escapedKey = key;
    escapedKey.replace(QLatin1Char(' '), QStringLiteral("%20"));
    bool inSection = false;
    QString found;
    for (const QByteArray &raw : content.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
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

using Values = QHash<QString, QString>; // section/key -> text

// The texts of a settings object, as the store holds them.
Values valuesOf(const QSettings &s, const QByteArray &content)
{
    Values values;
    for (const QString &k : s.allKeys()) {
        const QVariant v = s.value(k);
        const qsizetype slash = k.indexOf(QLatin1Char('/'));
        values.insert(k, v.typeId() == QMetaType::QStringList ? rawValue(content, k.left(slash), k.mid(slash + 1)) : v.toString());
    }
    return values;
}

// QSettings keeps what it parsed of a file by its name and parses it again only when its size or
// its time to the millisecond changed: a change of the same size within one millisecond would go
// unseen, and a write would put back the values it kept. So the store lets QSettings work on a
// private copy of the content under a new name each time: beside the file, or in the temporary
// folder where the settings folder cannot be written.
class PrivateCopy {
public:
    PrivateCopy(const QString &folder, const QByteArray &content)
    {
        for (const QString &dir : {folder, QDir::tempPath()}) {
            m_file = std::make_unique<QTemporaryFile>(dir + QStringLiteral("/.settings-XXXXXX.ini"));
            if (m_file->open() && m_file->write(content) == content.size() && m_file->flush()) {
                m_file->close();
                return;
            }
        }
        m_file.reset();
    }
    bool ok() const { return m_file != nullptr; }
    QString fileName() const { return m_file ? m_file->fileName() : QString(); }

private:
    std::unique_ptr<QTemporaryFile> m_file;
};

qint64 realtimeNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// What identifies one state of a settings file by its metadata.
struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    qint64 mtimeNs = 0;
    bool operator==(const FileStamp &o) const
    {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtimeNs == o.mtimeNs;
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
        s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return s;
}

// A file time this close to the moment its content was read may be shared by a later write (file
// times advance in coarse steps): until the content is older, it is compared on each read.
constexpr qint64 kRacyNs = 2000000000LL;

// The values of one application's file, kept while the file stays as it was: a read costs one
// stat, and a content comparison while the file's time is recent.
struct AppCache {
    QString environment; // the configuration folder the file name was found for
    QString file;
    QByteArray nativeName; // the file name as the system takes it
    FileStamp stamp;
    QByteArray content;
    qint64 checkedAtNs = 0; // when the content was last read
    bool loaded = false;
    Values values;
};

QMutex cacheLock;
QHash<QString, AppCache> caches;

QString environmentKey() { return qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1Char('|') + qEnvironmentVariable("HOME"); }

QByteArray readContent(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void parse(AppCache &c)
{
    c.values.clear();
    if (c.content.isEmpty())
        return;
    const PrivateCopy copy(QFileInfo(c.file).path(), c.content);
    // No copy to be made anywhere: the file itself, as QSettings keeps it.
    QSettings s(copy.ok() ? copy.fileName() : c.file, QSettings::IniFormat);
    c.values = valuesOf(s, c.content);
}

// The cache of `app` for the configuration folder of now (emptied when it moved).
AppCache &entryFor(const QString &app)
{
    AppCache &c = caches[app];
    const QString env = environmentKey();
    if (c.file.isEmpty() || c.environment != env) {
        const QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ombrix"), app);
        c = AppCache();
        c.environment = env;
        c.file = s.fileName();
        c.nativeName = QFile::encodeName(c.file);
    }
    return c;
}

// The cache of `app`, read again when its file changed.
AppCache &cacheFor(const QString &app)
{
    AppCache &c = entryFor(app);
    const FileStamp now = stampOf(c.nativeName);
    if (c.loaded && now == c.stamp && now.mtimeNs + kRacyNs <= c.checkedAtNs)
        return c;
    c.checkedAtNs = realtimeNs();
    const QByteArray content = now.exists ? readContent(c.file) : QByteArray();
    c.stamp = now;
    if (c.loaded && content == c.content)
        return c;
    c.content = content;
    c.loaded = true;
    parse(c);
    return c;
}

// Changes the file under the lock its other writers take (QSettings' own), on a private copy of
// what the file holds now; the cache takes the result.
bool change(const QString &app, const std::function<void(QSettings &)> &edit)
{
    QMutexLocker lock(&cacheLock);
    AppCache &c = entryFor(app);
    if (!QDir().mkpath(QFileInfo(c.file).path()))
        return false;
    QLockFile fileLock(c.file + QStringLiteral(".lock"));
    if (!fileLock.lock())
        return false;
    const qint64 readAt = realtimeNs();
    const QByteArray before = readContent(c.file);
    const PrivateCopy copy(QFileInfo(c.file).path(), before);
    if (!copy.ok())
        return false;
    QByteArray after;
    {
        QSettings s(copy.fileName(), QSettings::IniFormat);
        s.setAtomicSyncRequired(false); // the copy is private: the file itself is replaced atomically below
        edit(s);
        s.sync();
        if (s.status() != QSettings::NoError)
            return false;
        after = readContent(copy.fileName());
        c.values = valuesOf(s, after);
    }
    c.checkedAtNs = readAt;
    c.stamp = stampOf(c.nativeName);
    c.content = after;
    if (after == before) { // nothing to write (the value stood so already)
        c.loaded = true;
        return true;
    }
    QSaveFile out(c.file);
    const bool ok = out.open(QIODevice::WriteOnly) && out.write(after) == after.size() && out.commit();
    // Written: the cache holds what was written. Not written: it is read again next time.
    c.stamp = stampOf(c.nativeName);
    c.loaded = ok;
    return ok;
}
}

namespace SettingsStore {
QString GetSetting(const QString &app, const QString &section, const QString &key, const QString &fallback)
{
    QMutexLocker lock(&cacheLock);
    const AppCache &c = cacheFor(app);
    const auto it = c.values.constFind(path(section, key));
    return it == c.values.constEnd() ? fallback : *it;
}

bool SaveSetting(const QString &app, const QString &section, const QString &key, const QString &value)
{
    return change(app, [&](QSettings &s) { s.setValue(path(section, key), value); });
}

bool HasSetting(const QString &app, const QString &section, const QString &key)
{
    QMutexLocker lock(&cacheLock);
    return cacheFor(app).values.contains(path(section, key));
}

void DeleteSetting(const QString &app, const QString &section, const QString &key)
{
    change(app, [&](QSettings &s) { s.remove(path(section, key)); });
}
}
