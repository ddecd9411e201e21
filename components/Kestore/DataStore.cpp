/*
 * Keeps configuration values and table and field definitions per site in an SQL database and
 * reports outcomes as numbers. OpenDataStore must succeed first; until then the read, write and
 * clear calls return NotOpen. Writes go through Private::write, which updates or inserts the keyed
 * row inside one transaction. Reads go through readRow, after which StoredValue converts the
 * columns. The object holds only the connection's name and fetches the connection from Qt's
 * registry when it is needed.
 */
#include "DataStore.h"
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "StoredValue.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <functional>

namespace {
const QString kSchema = QStringLiteral("TrellonDataStore");
// Counts up across all objects, because Qt's registry tells connections apart by name and each
// open needs a name of its own.
std::atomic<int> g_connections{0};

// Separates a database held by another client from other failures, by native code or by words in
// the message, so that callers see Timeout for it and not StatementFailed.
int32_t errorOf(const QSqlError &e)
{
    const QString native = e.nativeErrorCode();
    const QString text = e.text();
    if (native == QLatin1String("5") || native == QLatin1String("6") ||
        text.contains(QLatin1String("locked"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("busy"), Qt::CaseInsensitive))
        return DataStore::Timeout;
    return DataStore::StatementFailed;
}

int32_t resultOf(StoredValue::Outcome o)
{
    switch (o) {
    case StoredValue::Outcome::Ok:
        return DataStore::Success;
    case StoredValue::Outcome::Null:
        return DataStore::InvalidUseOfNull;
    case StoredValue::Outcome::NotNumber:
        return DataStore::TypeMismatch;
    case StoredValue::Outcome::OutOfRange:
        return DataStore::Overflow;
    }
    // Not reached for the four outcomes above; it gives the function a result on every path.
    return DataStore::TypeMismatch;
}

// The texts are bound as parameters and never become part of a statement. Key texts take this same
// step on writing and on reading, so both look for the same text.
QString QuoteSQLText(const QString &text) { return StoredValue::normalised(text); }
}

struct DataStore::Private {
    QString connectionName; // empty while no connection is open

    // The false argument keeps Qt from opening the connection as a side effect of the lookup,
    // which isOpen relies on.
    QSqlDatabase db() const { return QSqlDatabase::database(connectionName, false); }

    // One statement on the object's connection; its error number, or 0. Never raises.
    int32_t ExecuteSQL(QSqlQuery &q, const QString &sql, const QVariantList &params = {})
    {
        // Must be set before the statement is prepared. It fits the callers here, which only step
        // forward to the first row.
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            return errorOf(q.lastError());
        // Values are bound by position, so params must follow the order of the question marks in
        // the text.
        for (const QVariant &v : params)
            q.addBindValue(v);
        if (!q.exec())
            return errorOf(q.lastError());
        return Success;
    }

    // For statements whose rows nobody reads: the query object ends on return and leaves no
    // statement open.
    int32_t ExecuteSQL(const QString &sql, const QVariantList &params = {})
    {
        QSqlQuery q(db());
        return ExecuteSQL(q, sql, params);
    }

    // Runs `work` between BEGIN IMMEDIATE and COMMIT: the write lock is held from the first read,
    // so no other client can write between this client's read and write.
    int32_t transaction(const std::function<int32_t()> &work)
    {
        // If this fails no transaction has begun, so there is nothing to roll back.
        int32_t rc = ExecuteSQL(QStringLiteral("BEGIN IMMEDIATE"));
        if (rc != Success)
            return rc;
        rc = work();
        // A failed COMMIT also leads to the rollback, since the transaction may still be open and
        // would block the next BEGIN. The caller gets the error that caused the rollback; the
        // rollback's own result is dropped.
        if (rc == Success)
            rc = ExecuteSQL(QStringLiteral("COMMIT"));
        if (rc != Success)
            ExecuteSQL(QStringLiteral("ROLLBACK"));
        return rc;
    }

    // Updates the row that `where` selects, or inserts it when there is none (or the check failed).
    int32_t write(const QString &table, const QString &where, const QVariantList &key, const QString &set,
                  const QVariantList &values, const QString &columns)
    {
        return transaction([&] {
            bool exists = false;
            {
                // The inner block ends this query before the write, so no read statement is still
                // open when the transaction commits.
                QSqlQuery q(db());
                if (ExecuteSQL(q, QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where), key) == Success &&
                    q.next())
                    exists = q.value(0).toLongLong() > 0;
            }
            // The order of the values follows the statement: SET comes before WHERE, so values
            // precede key here, while the insert below puts key first. The columns text must
            // therefore name the key columns first.
            if (exists)
                return ExecuteSQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, set, where), values + key);
            QStringList marks;
            // One mark for each bound value: a field definition has three key parts and two
            // values, which makes five.
            for (qsizetype i = 0; i < key.size() + values.size(); ++i)
                marks << QStringLiteral("?");
            return ExecuteSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks.join(u", ")),
                              key + values);
        });
    }

    // The first row of a keyed read: Success with `q` on the row, NoRow, or the select's error.
    int32_t readRow(QSqlQuery &q, const QString &sql, const QVariantList &key)
    {
        const int32_t rc = ExecuteSQL(q, sql, key);
        if (rc != Success)
            return rc;
        if (q.next())
            return Success;
        // A false next() can mean an empty result or a failed fetch; only the last error tells
        // them apart.
        return q.lastError().isValid() ? errorOf(q.lastError()) : NoRow;
    }

    int32_t count(const QString &sql, const QVariantList &key, int32_t &Count)
    {
        QSqlQuery q(db());
        const int32_t rc = readRow(q, sql, key);
        // A count yields a row even when nothing matches, so a missing row is treated as a failed
        // statement.
        if (rc != Success)
            return rc == NoRow ? StatementFailed : rc;
        const qlonglong n = q.value(0).toLongLong();
        // A count of 255 is still returned, while 256 gives Overflow and leaves the caller's Count
        // as it was.
        if (n > 255)
            return Overflow;
        Count = int32_t(n);
        return Success;
    }
};

DataStore::DataStore()
    : d(new Private)
{
}

DataStore::~DataStore()
{
    // Needs d for the connection name, so it must run before the delete.
    CloseDataStore();
    delete d;
}

bool DataStore::isOpen() const { return !d->connectionName.isEmpty() && d->db().isOpen(); }

int32_t DataStore::OpenDataStore(const QString &ODBCConnection)
{
    // The old connection goes first, so an open that fails for a bad name or source leaves the
    // object closed, not on its former source.
    CloseDataStore();
    // Only a plain data-source name: the text must not carry further connection attributes.
    if (!ODBC_DSN::isValidName(ODBCConnection))
        return InvalidArgument;
    const QString name = QStringLiteral("Kestore.DataStore.%1").arg(++g_connections);
    if (!OmbrixADODB::OpenDataSource(ODBCConnection, name, kSchema)) {
        // The failed attempt may already have registered the name, which would otherwise stay in
        // Qt's registry.
        if (QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
        return OpenFailed;
    }
    // Stored only after a successful open, because a non-empty name is what marks the object as
    // connected.
    d->connectionName = name;
    return Success;
}

void DataStore::CloseDataStore()
{
    // Makes a second close, or one before the first open, do nothing.
    if (d->connectionName.isEmpty())
        return;
    {
        // This handle must be gone before removeDatabase runs, or Qt warns that the connection is
        // still in use; the inner block ends its life in time.
        QSqlDatabase db = d->db();
        db.close();
    }
    QSqlDatabase::removeDatabase(d->connectionName);
    d->connectionName.clear();
}

int32_t DataStore::ClearDataStore(int32_t SiteID)
{
    if (!isOpen())
        return NotOpen;
    return d->transaction([&] {
        // Both deletes run even if the first one fails, and an error from either undoes both. When
        // both fail, the one for QVFields is reported. Rows in ConfigData are left alone.
        const int32_t tables = d->ExecuteSQL(QStringLiteral("DELETE FROM QVTables WHERE SiteID = ?"), {SiteID});
        const int32_t fields = d->ExecuteSQL(QStringLiteral("DELETE FROM QVFields WHERE SiteID = ?"), {SiteID});
        return fields != Success ? fields : tables;
    });
}

namespace {
// Each condition also fixes the order of its key values: the lists passed with it must name them
// in the same sequence.
const QString kConfigKey = QStringLiteral("SiteID = ? AND ObjectName = ? AND ObjectIndex = ? AND PropertyName = ?");
const QString kFieldKey = QStringLiteral("SiteID = ? AND TableNumber = ? AND FieldNumber = ?");
const QString kTableKey = QStringLiteral("SiteID = ? AND TableNumber = ?");
}

int32_t DataStore::WriteDataStoreConfig(int32_t SiteID, const QString &ObjectName, const QString &ObjectIndex,
                                        const QString &PropertyName, const QString &PropertyValue)
{
    if (!isOpen())
        return NotOpen;
    const QVariantList key{SiteID, QuoteSQLText(ObjectName), QuoteSQLText(ObjectIndex), QuoteSQLText(PropertyName)};
    return d->write(QStringLiteral("ConfigData"), kConfigKey, key, QStringLiteral("PropertyValue = ?"),
                    {QuoteSQLText(PropertyValue)},
                    QStringLiteral("SiteID, ObjectName, ObjectIndex, PropertyName, PropertyValue"));
}

int32_t DataStore::ReadDataStoreConfig(int32_t SiteID, const QString &ObjectName, const QString &ObjectIndex,
                                       const QString &PropertyName, QString &PropertyValue)
{
    if (!isOpen())
        return NotOpen;
    const QVariantList key{SiteID, QuoteSQLText(ObjectName), QuoteSQLText(ObjectIndex), QuoteSQLText(PropertyName)};
    QSqlQuery q(d->db());
    const int32_t rc = d->readRow(q, QStringLiteral("SELECT PropertyValue FROM ConfigData WHERE ") + kConfigKey, key);
    // A missing row empties the caller's text and still returns NoRow, so it can be told from a
    // stored empty text. Other errors leave the text untouched.
    if (rc == NoRow)
        PropertyValue = QStringLiteral("");
    if (rc != Success)
        return rc;
    QString value;
    // Converted into a local first, so a null column returns InvalidUseOfNull and the caller keeps
    // the old text.
    const int32_t conv = resultOf(StoredValue::toText(q.value(0), value));
    if (conv == Success)
        PropertyValue = value;
    return conv;
}

int32_t DataStore::WriteDataStoreFieldDef(int32_t SiteID, int32_t TableNum, int32_t FieldNum, int32_t FieldType,
                                          const QString &FieldName)
{
    if (!isOpen())
        return NotOpen;
    return d->write(QStringLiteral("QVFields"), kFieldKey, {SiteID, TableNum, FieldNum},
                    QStringLiteral("FieldType = ?, FieldName = ?"), {FieldType, QuoteSQLText(FieldName)},
                    QStringLiteral("SiteID, TableNumber, FieldNumber, FieldType, FieldName"));
}

int32_t DataStore::ReadDataStoreFieldDef(int32_t SiteID, int32_t TableNum, int32_t FieldNum, int32_t &FieldType,
                                         QString &FieldName)
{
    if (!isOpen())
        return NotOpen;
    QSqlQuery q(d->db());
    // The number is fetched as text so that StoredValue does the conversion and can report a bad
    // or oversized value.
    const int32_t rc = d->readRow(
        q, QStringLiteral("SELECT CAST(FieldType AS TEXT), FieldName FROM QVFields WHERE ") + kFieldKey,
        {SiteID, TableNum, FieldNum});
    if (rc == NoRow) {
        FieldType = 0;
        FieldName = QStringLiteral("");
    }
    if (rc != Success)
        return rc;
    // Both columns go into locals, so the caller's two variables change together or not at all.
    int32_t type = 0;
    QString name;
    int32_t conv = resultOf(StoredValue::toInt32(q.value(0), type));
    if (conv == Success)
        conv = resultOf(StoredValue::toText(q.value(1), name));
    if (conv != Success)
        return conv;
    FieldType = type;
    FieldName = name;
    return Success;
}

int32_t DataStore::WriteDataStoreTableDef(int32_t SiteID, int32_t TableNum, const QString &TableName,
                                          int32_t TableSize, int32_t TimeType, float TPTimeInto, float TPInterval,
                                          int32_t TableSignature, int32_t LastRecordNumber)
{
    if (!isOpen())
        return NotOpen;
    // The two floats widen to double without loss, so the bound numbers equal the caller's.
    return d->write(QStringLiteral("QVTables"), kTableKey, {SiteID, TableNum},
                    QStringLiteral("TableName = ?, TableSize = ?, TimeType = ?, TPTimeInto = ?, TPInterval = ?, "
                                   "TableSignature = ?, LastRecordNo = ?"),
                    {QuoteSQLText(TableName), TableSize, TimeType, double(TPTimeInto), double(TPInterval),
                     TableSignature, LastRecordNumber},
                    QStringLiteral("SiteID, TableNumber, TableName, TableSize, TimeType, TPTimeInto, TPInterval, "
                                   "TableSignature, LastRecordNo"));
}

int32_t DataStore::ReadDataStoreTableDef(int32_t SiteID, int32_t TableNum, QString &TableName, int32_t &TableSize,
                                         int32_t &TimeType, float &TPTimeInto, float &TPInterval,
                                         int32_t &TableSignature, int32_t &LastRecordNumber)
{
    if (!isOpen())
        return NotOpen;
    QSqlQuery q(d->db());
    const int32_t rc = d->readRow(
        q,
        QStringLiteral("SELECT TableName, CAST(TableSize AS TEXT), CAST(TimeType AS TEXT), CAST(TPTimeInto AS TEXT), "
                       "CAST(TPInterval AS TEXT), CAST(TableSignature AS TEXT), CAST(LastRecordNo AS TEXT) "
                       "FROM QVTables WHERE ") +
            kTableKey,
        {SiteID, TableNum});
    // Unlike a failed select, a missing row resets all seven outputs, and the call still returns
    // NoRow.
    if (rc == NoRow) {
        TableName = QStringLiteral("");
        TableSize = TimeType = TableSignature = LastRecordNumber = 0;
        TPTimeInto = TPInterval = 0;
    }
    if (rc != Success)
        return rc;
    // Each column on its own: one that cannot be converted keeps the caller's value.
    StoredValue::toText(q.value(0), TableName);
    // The positions follow the SELECT list above, so the two must change together. The outcomes
    // are not checked: Success means the row was found, not that each column was converted.
    StoredValue::toInt32(q.value(1), TableSize);
    StoredValue::toInt32(q.value(2), TimeType);
    StoredValue::toFloat(q.value(3), TPTimeInto);
    StoredValue::toFloat(q.value(4), TPInterval);
    StoredValue::toInt32(q.value(5), TableSignature);
    StoredValue::toInt32(q.value(6), LastRecordNumber);
    return Success;
}

// A site without tables gives 0 with Success, not NoRow.
int32_t DataStore::ReadDataStoreTableDefCount(int32_t SiteID, int32_t &Count)
{
    if (!isOpen())
        return NotOpen;
    return d->count(QStringLiteral("SELECT count(*) FROM QVTables WHERE SiteID = ?"), {SiteID}, Count);
}

// Counts within one table of the site, with the same limit of 255.
int32_t DataStore::ReadDataStoreFieldDefCount(int32_t SiteID, int32_t TableNumber, int32_t &Count)
{
    if (!isOpen())
        return NotOpen;
    return d->count(QStringLiteral("SELECT count(*) FROM QVFields WHERE SiteID = ? AND TableNumber = ?"),
                    {SiteID, TableNumber}, Count);
}
