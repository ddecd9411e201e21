/*
 * Decides from a file itself whether it can take part in a conversion. The refusal check goes from
 * cheap tests to costly ones, from existence through the signature read by kindOf to a query over
 * ODBC, and returns the first reason found or an empty string. The remaining functions answer
 * narrower questions about a file's kind, its identity on disk and the text of its path.
 */
#include "DatabasePath.h"
#include "DBAccess.h"
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <filesystem>
#include <system_error>

namespace DatabasePath {
Kind kindOf(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return Kind::None;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Kind::None;
    // SQLite's signature starts at byte 0 and the Access ones at byte 4; each is 16 bytes long
    // with its closing NUL. A file too short to hold one simply does not match.
    const QByteArray head = f.read(32);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return Kind::Sqlite;
    const QByteArray jet = head.mid(4, 16);
    if (jet == QByteArrayLiteral("Standard Jet DB\0") || jet == QByteArrayLiteral("Standard ACE DB\0"))
        return Kind::Access;
    return Kind::None;
}

bool IsValidDatabasePath(const QString &path, bool accessToo)
{
    const Kind kind = kindOf(path);
    return kind == Kind::Sqlite || (accessToo && kind == Kind::Access);
}

QString refusal(const QString &path, bool accessToo, const QString &table)
{
    const QFileInfo info(path);
    if (path.trimmed().isEmpty())
        return QStringLiteral("No file is named.");
    if (!info.exists())
        return QStringLiteral("%1 does not exist.").arg(path);
    if (info.isDir())
        return QStringLiteral("%1 is a folder, not a database file.").arg(path);
    if (!info.isFile())
        return QStringLiteral("%1 is not a regular file.").arg(path);
    if (info.size() == 0)
        return QStringLiteral("%1 is empty (0 bytes): it holds no database.").arg(path);
    // kindOf answers None for an unreadable file as well, so opening it here first keeps a
    // permission problem from being reported as "not a database".
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 cannot be read: %2.").arg(path, f.errorString());
    f.close();
    switch (kindOf(path)) {
    case Kind::None:
        return QStringLiteral("%1 is not a database: it is neither an SQLite nor an Access file.").arg(path);
    case Kind::Access:
        return accessToo ? QString()
                         : QStringLiteral("%1 is an Access file; the new database is an SQLite file of this suite.").arg(path);
    case Kind::Sqlite:
        break;
    }
    // Access files have already returned above, so the table is looked for in SQLite files only.
    if (table.isEmpty())
        return QString();
    // Through the converter's own ODBC connection, as the run would open it; the file is only read.
    const QString text = DBAccess::connectString(QStringLiteral("SQLite3"), QStringLiteral("Database"), path);
    if (text.isEmpty())
        return QStringLiteral("%1 cannot be named in a connection (it holds ';', '{' or '}').").arg(path);
    DBAccess::Connection cn(text + QStringLiteral("NoCreat=1;Timeout=5000;"));
    DbError error;
    if (!cn.open(&error))
        return QStringLiteral("%1 cannot be opened as a database: %2.").arg(path, error.description);
    QString why;
    {
        QSqlQuery q(cn.db());
        // A damaged file can open without complaint, because SQLite reads the schema with the
        // first statement; the failure then shows here. NOCASE lets a table named [site setup]
        // stand for [Site Setup].
        q.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
        q.addBindValue(table);
        if (!q.exec() || !q.next())
            why = QStringLiteral("%1 is not a readable database: %2.").arg(path, DbError::from(q.lastError()).description);
        else if (q.value(0).toInt() == 0)
            why = QStringLiteral("%1 is an SQLite database, but not one of Ombrix: it has no table [%2].").arg(path, table);
    }
    return why;
}

// Compares the files on disk and not their spelling, so a link or a relative path to the same file
// counts as the same. A missing file gives false.
bool sameFile(const QString &a, const QString &b)
{
    std::error_code ec;
    const bool same = std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(a).toStdString()),
                                                  std::filesystem::path(QFile::encodeName(b).toStdString()), ec);
    return !ec && same;
}

bool isPcEditionPath(const QString &path) { return path.toUpper().contains(QStringLiteral("JQX-PC")); }
}
