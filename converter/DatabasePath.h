#pragma once
#include <QString>

// What a path names, told by the file's first bytes (the suite's SQLite files end ".db", the
// earlier Windows release's Access files ".mdb", but the name decides nothing).
namespace DatabasePath {
enum class Kind { None, Sqlite, Access };
Kind kindOf(const QString &path);
// True when the path names a regular file that is an SQLite database, or (with `accessToo`) an Access one.
bool IsValidDatabasePath(const QString &path, bool accessToo = false);
// Why `path` cannot be a database of a run, in words (it does not exist, is a folder, is empty, is
// no database, or an SQLite file without `table` when one is named); empty when it can. With
// `accessToo` an Access file is taken as it is. The file is only read.
QString refusal(const QString &path, bool accessToo, const QString &table = QString());
// True when both paths name the same file (also through links or other spellings).
bool sameFile(const QString &a, const QString &b);
// The old database is of the console family's PC edition when its path, in capitals, holds "JQX-PC".
bool isPcEditionPath(const QString &path);
}
