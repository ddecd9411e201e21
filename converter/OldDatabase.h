#pragma once
#include "DBAccess.h"
#include <QString>
#include <memory>

// The old database of a run, opened by path and never written. Its tables are read in statements
// on the new database's connection, as schema().[table] once prepare() has made them readable:
// an SQLite file is attached read-only, an Access file is read through its own ODBC connection.
class OldDatabase {
public:
    virtual ~OldDatabase() = default;
    // Opens the file beside `cnNew` (outside any transaction). On failure `error` says why.
    virtual bool open(DBAccess::Connection &cnNew, DbError *error) = 0;
    virtual void close(DBAccess::Connection &cnNew) = 0;
    virtual QString schema() const = 0;
    // Makes `table` readable; a table the old file lacks fails with DbError::kTableMissing.
    virtual bool prepare(DBAccess::Connection &cnNew, const QString &table, DbError *error) = 0;
    // Done with `table` (what prepare() made for it goes).
    virtual void release(DBAccess::Connection &cnNew, const QString &table) = 0;

    // The kind of `path` decides; null when it is no database file.
    static std::unique_ptr<OldDatabase> forPath(const QString &path);
};

// prepare() and release() of one table for the length of a scope.
class PreparedOldTable {
public:
    PreparedOldTable(OldDatabase &old, DBAccess::Connection &cn, const QString &table, DbError *error)
        : m_old(old), m_cn(cn), m_table(table), m_ok(old.prepare(cn, table, error)) {}
    ~PreparedOldTable() { m_old.release(m_cn, m_table); }
    PreparedOldTable(const PreparedOldTable &) = delete;
    PreparedOldTable &operator=(const PreparedOldTable &) = delete;
    bool ok() const { return m_ok; }

private:
    OldDatabase &m_old;
    DBAccess::Connection &m_cn;
    QString m_table;
    bool m_ok;
};
