/*
 * Picks the reader for an old database by the kind found in the file; for a file of neither kind
 * the caller gets null.
 */
#include "OldDatabase.h"
#include "DatabasePath.h"
#include "OldAccessDatabase.h"
#include "OldSqliteDatabase.h"

std::unique_ptr<OldDatabase> OldDatabase::forPath(const QString &path)
{
    switch (DatabasePath::kindOf(path)) {
    case DatabasePath::Kind::Sqlite:
        return std::make_unique<OldSqliteDatabase>(path);
    case DatabasePath::Kind::Access:
        return std::make_unique<OldAccessDatabase>(path);
    case DatabasePath::Kind::None:
        break;
    }
    return nullptr;
}
