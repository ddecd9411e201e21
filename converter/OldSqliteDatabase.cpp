/*
 * Attaches an old SQLite file to the new connection under the name "old", so its tables are read
 * in place. prepare() only checks that the table or view exists, so nothing needs releasing.
 * open() must succeed before prepare(), which queries the attached schema.
 */
#include "OldSqliteDatabase.h"
#include <QFileInfo>
#include <QUrl>

QString OldSqliteDatabase::readOnlyUri(const QString &path)
{
    // Escaping keeps a "?" or "#" in a file name from ending the path; mode=ro makes SQLite refuse
    // writes.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
         + QStringLiteral("?mode=ro");
}

bool OldSqliteDatabase::open(DBAccess::Connection &cnNew, DbError *error)
{
    if (DBAccess::ExecuteCommand(QStringLiteral("ATTACH DATABASE ? AS old"), cnNew, error, {readOnlyUri(m_path)}))
        return false;
    // Set before the probe, so that close() detaches also when the probe fails.
    m_attached = true;
    // The attach reads nothing yet: a file that is no database shows here.
    QSqlQuery rs;
    return DBAccess::ExecuteCommand(QStringLiteral("SELECT count(*) FROM old.sqlite_master"), cnNew, error, {}, &rs) == 0;
}

void OldSqliteDatabase::close(DBAccess::Connection &cnNew)
{
    if (m_attached)
        DBAccess::ExecuteCommand(QStringLiteral("DETACH DATABASE old"), cnNew);
    m_attached = false;
}

bool OldSqliteDatabase::prepare(DBAccess::Connection &cnNew, const QString &table, DbError *error)
{
    QSqlQuery rs;
    if (DBAccess::ExecuteCommand(QStringLiteral("SELECT 1 FROM old.sqlite_master WHERE type IN ('table', 'view') "
                                                "AND name = ? COLLATE NOCASE"),
                                 cnNew, error, {table}, &rs))
        return false;
    if (rs.next())
        return true;
    *error = DbError::failure(QStringLiteral("no such table: old.") + table, DbError::kTableMissing);
    return false;
}
