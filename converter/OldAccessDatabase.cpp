/*
 * Makes tables of an Access file readable to SQLite statements by copying them into temporary
 * tables on the new connection. open() makes a separate ODBC connection that prepare() reads from,
 * so it must come first. prepare() builds an untyped table with the old columns in their order and
 * fills it; release() drops it. A failure halfway can leave a partly filled table, which the next
 * prepare() or release() of that name removes.
 */
#include "OldAccessDatabase.h"
#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>

bool OldAccessDatabase::open(DBAccess::Connection &, DbError *error)
{
    m_cn = std::make_unique<DBAccess::Connection>(
        DBAccess::connectString(QStringLiteral("MDBTools"), QStringLiteral("DBQ"), m_path));
    return m_cn->open(error);
}

void OldAccessDatabase::close(DBAccess::Connection &) { m_cn.reset(); }

QVariant OldAccessDatabase::stored(const QVariant &value)
{
    if (value.isNull())
        return value;
    // A date without a time gets midnight, as in "2001-02-03 00:00:00", so both date types yield
    // text of the same form.
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    default:
        return value;
    }
}

bool OldAccessDatabase::prepare(DBAccess::Connection &cnNew, const QString &table, DbError *error)
{
    const QSqlDatabase old = m_cn->db();
    bool known = false;
    for (const QString &name : old.tables())
        known = known || name.compare(table, Qt::CaseInsensitive) == 0;
    if (!known) {
        *error = DbError::failure(QStringLiteral("no such table: ") + table, DbError::kTableMissing);
        return false;
    }
    QSqlQuery rows(old);
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT * FROM [") + table + QLatin1Char(']'))) {
        *error = DbError::from(rows.lastError());
        return false;
    }
    const QSqlRecord record = rows.record();
    QStringList columns, marks;
    for (int i = 0; i < record.count(); ++i) {
        // Inside [ ] SQLite has no way to escape a closing bracket, so such a name would break the
        // CREATE statement below.
        if (record.fieldName(i).contains(QLatin1Char(']'))) {
            *error = DbError::failure(QStringLiteral("The field name %1 of %2 cannot be named.")
                                          .arg(record.fieldName(i), table),
                                      DbError::kInvalidStatement);
            return false;
        }
        columns << QLatin1Char('[') + record.fieldName(i) + QLatin1Char(']');
        marks << QStringLiteral("?");
    }
    release(cnNew, table);
    if (DBAccess::ExecuteCommand(QStringLiteral("CREATE TEMP TABLE [%1] (%2)").arg(table, columns.join(QStringLiteral(", "))),
                                 cnNew, error))
        return false;
    QSqlQuery insert(cnNew.db());
    if (!insert.prepare(QStringLiteral("INSERT INTO temp.[%1] VALUES (%2)").arg(table, marks.join(QStringLiteral(", "))))) {
        *error = DbError::from(insert.lastError());
        return false;
    }
    while (rows.next()) {
        for (int i = 0; i < record.count(); ++i)
            insert.bindValue(i, stored(rows.value(i)));
        if (!insert.exec()) {
            *error = DbError::from(insert.lastError());
            return false;
        }
    }
    // next() returns false at the end and also on a read error; without this check a cut-off read
    // would pass as a full table.
    if (rows.lastError().type() != QSqlError::NoError) {
        *error = DbError::from(rows.lastError());
        return false;
    }
    return true;
}

void OldAccessDatabase::release(DBAccess::Connection &cnNew, const QString &table)
{
    // Without the temp prefix, a missing temporary table would let the DROP reach the new
    // database's own table of that name.
    DBAccess::ExecuteCommand(QStringLiteral("DROP TABLE IF EXISTS temp.[%1]").arg(table), cnNew);
}
