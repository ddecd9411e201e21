#include "ODBC_DSN.h"
#include "Paths.h"
#include <QDir>
#include <QRegularExpression>
#include <odbcinst.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {
const char *kDriver = "SQLite3";
const char *kIni = "odbc.ini";

bool writeAttr(const QByteArray &dsn, const char *key, const QByteArray &value)
{
    return SQLWritePrivateProfileString(dsn.constData(), key, value.constData(), kIni);
}

// Reads a profile string whole: the buffer grows until the value fits, so a long value never
// reads as missing. `section`/`key` may be null to list names.
std::optional<QByteArray> readProfile(const char *section, const char *key)
{
    const char *missing = "\x01-99";
    for (int size = 512; size <= (1 << 20); size *= 4) {
        std::vector<char> buf(size, '\0');
        const int n = SQLGetPrivateProfileString(section, key, missing, buf.data(), size, kIni);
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

struct ConfigMode {
    explicit ConfigMode(bool system) { SQLSetConfigMode(system ? ODBC_SYSTEM_DSN : ODBC_USER_DSN); }
    ~ConfigMode() { SQLSetConfigMode(ODBC_USER_DSN); }
};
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
    ConfigMode mode(false);
    const QByteArray dsn = name.toLocal8Bit();
    const QString native = QDir::toNativeSeparators(file);
    // SQLWriteDSNToIni replaces the whole entry, so every attribute is written each time.
    bool ok = SQLWriteDSNToIni(dsn.constData(), kDriver);
    ok = ok && writeAttr(dsn, "Description", ("Ombrix - " + name).toLocal8Bit());
    ok = ok && writeAttr(dsn, "Database", native.toLocal8Bit());
    ok = ok && writeAttr(dsn, "Timeout", "5000");
    ok = ok && writeAttr(dsn, "JournalMode", "WAL");
    ok = ok && writeAttr(dsn, "SyncPragma", "NORMAL");
    // Membership tables rely on ON DELETE CASCADE.
    ok = ok && writeAttr(dsn, "FKSupport", "1");
    // The ini library cuts long lines: an entry that does not read back would point elsewhere.
    return ok && databaseFile(name) == native;
}

bool RemoveDSN(const QString &name)
{
    if (!isValidName(name))
        return false;
    ConfigMode mode(false);
    const QByteArray dsn = name.toLocal8Bit();
    const bool ok = SQLRemoveDSNFromIni(dsn.constData());
    // Removing the section this way also drops unixODBC's cached copy of the entry, which
    // SQLRemoveDSNFromIni leaves behind (a later read would still find the old file).
    SQLWritePrivateProfileString(dsn.constData(), nullptr, nullptr, kIni);
    return ok && !entryExists(name);
}

std::optional<QString> attribute(const QString &name, const QString &key, bool system)
{
    if (!isValidName(name) || key.isEmpty())
        return std::nullopt;
    ConfigMode mode(system);
    const auto value = readProfile(name.toLocal8Bit().constData(), key.toLocal8Bit().constData());
    if (!value)
        return std::nullopt;
    return QString::fromLocal8Bit(*value);
}

bool setAttribute(const QString &name, const QString &key, const QString &value)
{
    if (!isValidName(name) || !entryExists(name))
        return false;
    ConfigMode mode(false);
    return writeAttr(name.toLocal8Bit(), key.toLocal8Bit().constData(), value.toLocal8Bit());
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
    if (!isValidName(name))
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
