#include "ODBC_DSN.h"
#include "Paths.h"
#include <QDir>
#include <QRegularExpression>
#include <odbcinst.h>
#include <vector>

namespace {
const char *kDriver = "SQLite3";
const char *kIni = "odbc.ini";

bool writeAttr(const QByteArray &dsn, const char *key, const QByteArray &value)
{
    return SQLWritePrivateProfileString(dsn.constData(), key, value.constData(), kIni);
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
    if (!isValidName(name) || file.isEmpty())
        return false;
    SQLSetConfigMode(ODBC_USER_DSN);
    const QByteArray dsn = name.toLocal8Bit();
    // SQLWriteDSNToIni replaces the whole entry, so every attribute is written each time.
    bool ok = SQLWriteDSNToIni(dsn.constData(), kDriver);
    ok = ok && writeAttr(dsn, "Description", ("Ombrix - " + name).toLocal8Bit());
    ok = ok && writeAttr(dsn, "Database", QDir::toNativeSeparators(file).toLocal8Bit());
    ok = ok && writeAttr(dsn, "Timeout", "5000");
    ok = ok && writeAttr(dsn, "JournalMode", "WAL");
    ok = ok && writeAttr(dsn, "SyncPragma", "NORMAL");
    return ok;
}

bool RemoveDSN(const QString &name)
{
    if (!isValidName(name))
        return false;
    SQLSetConfigMode(ODBC_USER_DSN);
    return SQLRemoveDSNFromIni(name.toLocal8Bit().constData());
}

std::optional<QString> databaseFile(const QString &name)
{
    if (!isValidName(name))
        return std::nullopt;
    SQLSetConfigMode(ODBC_USER_DSN);
    const QByteArray dsn = name.toLocal8Bit();
    const char *missing = "\x01-99";
    // Grow the buffer until the value fits: a long path must never read as "missing".
    for (int size = 512; size <= (1 << 20); size *= 4) {
        std::vector<char> buf(size, '\0');
        const int n = SQLGetPrivateProfileString(dsn.constData(), "Database", missing, buf.data(), size, kIni);
        if (n < 0)
            return std::nullopt;
        if (n < size - 1) {
            const QByteArray value(buf.data(), n);
            if (value == missing || value.isEmpty())
                return std::nullopt;
            return QString::fromLocal8Bit(value);
        }
    }
    return std::nullopt;
}

QString defaultDatabaseFile(const QString &name)
{
    return QDir(Paths::baseFolder()).filePath(QStringLiteral("data/") + name + QStringLiteral(".db"));
}
}
