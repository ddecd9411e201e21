#pragma once
#include "OldDatabase.h"
#include <QVariant>

// An Access file of the earlier Windows release, read through the MDB tools ODBC driver. Each table
// a step reads is first copied, row by row with bound values, into a temporary table of the same
// name on the new connection (temp.[name]), and dropped again when the step is done with it.
class OldAccessDatabase : public OldDatabase {
public:
    explicit OldAccessDatabase(const QString &path) : m_path(path) {}
    bool open(DBAccess::Connection &cnNew, DbError *error) override;
    void close(DBAccess::Connection &cnNew) override;
    QString schema() const override { return QStringLiteral("temp"); }
    bool prepare(DBAccess::Connection &cnNew, const QString &table, DbError *error) override;
    void release(DBAccess::Connection &cnNew, const QString &table) override;

    // A value as the suite stores it: dates as ISO text, Yes/No as -1 or 0.
    static QVariant stored(const QVariant &value);

private:
    QString m_path;
    std::unique_ptr<DBAccess::Connection> m_cn;
};
