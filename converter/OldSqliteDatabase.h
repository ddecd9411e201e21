#pragma once
#include "OldDatabase.h"

// An SQLite file of the suite's earlier schema, attached read-only as "old" (its path bound).
class OldSqliteDatabase : public OldDatabase {
public:
    explicit OldSqliteDatabase(const QString &path) : m_path(path) {}
    bool open(DBAccess::Connection &cnNew, DbError *error) override;
    void close(DBAccess::Connection &cnNew) override;
    QString schema() const override { return QStringLiteral("old"); }
    bool prepare(DBAccess::Connection &cnNew, const QString &table, DbError *error) override;
    void release(DBAccess::Connection &, const QString &) override {}

    // The read-only URI of a file path (characters that mean something in a URI are escaped).
    static QString readOnlyUri(const QString &path);

private:
    QString m_path;
    bool m_attached = false;
};
