#include "DatabasePath.h"
#include <QFile>
#include <QFileInfo>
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

bool sameFile(const QString &a, const QString &b)
{
    std::error_code ec;
    const bool same = std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(a).toStdString()),
                                                  std::filesystem::path(QFile::encodeName(b).toStdString()), ec);
    return !ec && same;
}

bool isPcEditionPath(const QString &path) { return path.toUpper().contains(QStringLiteral("JQX-PC")); }
}
