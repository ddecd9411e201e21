#include "ODBC_DSN.h"
#include "DataSourceFileLock.h"
#include "Paths.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <odbcinst.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
const char *kDriver = "SQLite3";
const char *kIni = "odbc.ini";
// Removing a section that no one has is a write that changes nothing, and every write makes unixODBC
// drop the values it cached.
const char *kNoSuchEntry = "Ombrix cache refresh (no such entry)";

bool writeAttr(const QByteArray &dsn, const char *key, const QByteArray &value)
{
    return SQLWritePrivateProfileString(dsn.constData(), key, value.constData(), kIni);
}

// unixODBC keeps what it read for about 20 s, keyed by section, key and default value, and forgets
// only on a write of its own process. A default used once reads the file as it is now.
QByteArray freshDefault()
{
    static std::atomic<quint64> counter{0};
    return QByteArrayLiteral("\x01-99-") + QByteArray::number(++counter);
}

// Reads a profile string whole: the buffer grows until the value fits, so a long value never
// reads as missing. `section`/`key` may be null to list names.
std::optional<QByteArray> readProfile(const char *section, const char *key)
{
    ODBC_DSN::FileLock lock(ODBC_DSN::FileLock::Shared); // without it (no lock file) the read goes on
    const QByteArray missing = freshDefault();
    for (int size = 512; size <= (1 << 20); size *= 4) {
        std::vector<char> buf(size, '\0');
        const int n = SQLGetPrivateProfileString(section, key, missing.constData(), buf.data(), size, kIni);
        if (n < 0)
            return std::nullopt;
        if (n < size - 2) {
            QByteArray value(buf.data(), n);
            if (value == missing)
                return std::nullopt;
            return value;
        }
    }
    return std::nullopt;
}

// unixODBC makes the file it reads when it is missing: a missing file holds no entry, and a look
// into it leaves nothing behind.
bool userIniExists() { return QFileInfo::exists(ODBC_DSN::userIniFile()); }

struct ConfigMode {
    explicit ConfigMode(bool system) { SQLSetConfigMode(system ? ODBC_SYSTEM_DSN : ODBC_USER_DSN); }
    ~ConfigMode() { SQLSetConfigMode(ODBC_USER_DSN); }
};

// What the data-source file looked like when this process last knew unixODBC's cache to match it.
struct FileStamp {
    bool known = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    bool operator==(const FileStamp &o) const
    {
        return known == o.known && dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec
            && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};
FileStamp g_seen;

FileStamp stampNow()
{
    FileStamp s;
    struct stat st;
    if (::stat(ODBC_DSN::userIniFile().toLocal8Bit().constData(), &st) == 0) {
        s.known = true;
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        s.mtime = st.st_mtim;
    }
    return s;
}

QList<QPair<const char *, QByteArray>> attributesFor(const QString &name, const QString &native)
{
    return {{"Description", ("Ombrix - " + name).toLocal8Bit()},
            {"Database", native.toLocal8Bit()},
            {"Timeout", "5000"},
            {"JournalMode", "WAL"}, // readers and one writer of several processes do not block each other
            {"SyncPragma", "NORMAL"},
            {"FKSupport", "1"}}; // membership tables rely on ON DELETE CASCADE
}
}

namespace ODBC_DSN {
bool isValidName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_. -]{1,64}$"));
    return re.match(name).hasMatch();
}

bool CreateDSN(const QString &name, const QString &file)
{
    if (!isValidName(name) || file.isEmpty() || file.contains(QLatin1Char('\n')))
        return false;
    FileLock lock(FileLock::Exclusive);
    if (!lock.isHeld())
        return false;
    ConfigMode mode(false);
    const QByteArray dsn = name.toLocal8Bit();
    const QString native = QDir::toNativeSeparators(file);
    // Until every attribute is in, the lock file names the entry: a process that dies on the way
    // leaves it for the next one to mend.
    lock.markWriting(name);
    // SQLWriteDSNToIni replaces the whole entry, so every attribute is written each time.
    bool ok = SQLWriteDSNToIni(dsn.constData(), kDriver);
    const auto attributes = attributesFor(name, native);
    for (const auto &[key, value] : attributes)
        ok = ok && writeAttr(dsn, key, value);
    g_seen = stampNow();
    // The ini library cuts long lines: an entry that does not read back would point elsewhere.
    ok = ok && isComplete(name) && databaseFile(name) == native;
    // A write that failed half-way leaves no entry rather than a broken one.
    if (ok || RemoveDSN(name))
        lock.clearWriting();
    return ok;
}

bool ensureDSN(const QString &name, const QString &file)
{
    FileLock lock(FileLock::Exclusive);
    if (!lock.isHeld())
        return false;
    recoverInterruptedWrite();
    if (isComplete(name) && databaseFile(name) == QDir::toNativeSeparators(file))
        return true;
    return CreateDSN(name, file);
}

bool isComplete(const QString &name)
{
    static const char *keys[] = {"Driver", "Database", "Timeout", "JournalMode", "SyncPragma", "FKSupport"};
    for (const char *key : keys) {
        const auto value = attribute(name, QString::fromLatin1(key));
        if (!value || value->isEmpty())
            return false;
    }
    return true;
}

void recoverInterruptedWrite()
{
    FileLock lock(FileLock::Exclusive);
    if (!lock.isHeld())
        return;
    const std::optional<QString> name = lock.interruptedWrite();
    if (!name)
        return;
    if (isValidName(*name) && !isComplete(*name))
        RemoveDSN(*name);
    lock.clearWriting();
}

void refreshCache()
{
    FileLock lock(FileLock::Exclusive);
    const FileStamp now = stampNow();
    if (lock.isHeld() && g_seen.known && !(now == g_seen)) {
        ConfigMode mode(false);
        SQLWritePrivateProfileString(kNoSuchEntry, nullptr, nullptr, kIni);
    }
    g_seen = stampNow();
}

bool RemoveDSN(const QString &name)
{
    if (!isValidName(name))
        return false;
    FileLock lock(FileLock::Exclusive);
    if (!lock.isHeld())
        return false;
    ConfigMode mode(false);
    const QByteArray dsn = name.toLocal8Bit();
    const bool ok = SQLRemoveDSNFromIni(dsn.constData());
    // Removing the section this way also drops unixODBC's cached copy of the entry, which
    // SQLRemoveDSNFromIni leaves behind (a later read would still find the old file).
    SQLWritePrivateProfileString(dsn.constData(), nullptr, nullptr, kIni);
    g_seen = stampNow();
    return ok && !entryExists(name);
}

std::optional<QString> attribute(const QString &name, const QString &key, bool system)
{
    if (!isValidName(name) || key.isEmpty() || (!system && !userIniExists()))
        return std::nullopt;
    ConfigMode mode(system);
    const auto value = readProfile(name.toLocal8Bit().constData(), key.toLocal8Bit().constData());
    if (!value)
        return std::nullopt;
    return QString::fromLocal8Bit(*value);
}

bool setAttribute(const QString &name, const QString &key, const QString &value)
{
    FileLock lock(FileLock::Exclusive);
    if (!lock.isHeld() || !isValidName(name) || !entryExists(name))
        return false;
    ConfigMode mode(false);
    const bool ok = writeAttr(name.toLocal8Bit(), key.toLocal8Bit().constData(), value.toLocal8Bit());
    g_seen = stampNow();
    return ok;
}

std::optional<QString> databaseFile(const QString &name)
{
    const auto value = attribute(name, QStringLiteral("Database"));
    if (!value || value->isEmpty())
        return std::nullopt;
    return value;
}

bool entryExists(const QString &name)
{
    if (!isValidName(name) || !userIniExists())
        return false;
    ConfigMode mode(false);
    const auto list = readProfile(nullptr, nullptr);
    if (!list)
        return false;
    for (const QByteArray &section : list->split('\0')) {
        if (!section.isEmpty() && QString::fromLocal8Bit(section).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString userIniFile()
{
    const QString env = qEnvironmentVariable("ODBCINI");
    if (!env.isEmpty())
        return env;
    // unixODBC takes the home folder from the password database, not from $HOME.
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir)
        return QDir(QString::fromLocal8Bit(pw->pw_dir)).filePath(QStringLiteral(".odbc.ini"));
    return QDir::home().filePath(QStringLiteral(".odbc.ini"));
}

QString defaultDatabaseFile(const QString &name)
{
    return QDir(Paths::baseFolder()).filePath(QStringLiteral("data/") + name + QStringLiteral(".db"));
}
}
