/*
 * Wraps Qt's ODBC driver for databases named by a connection text. A Connection registers itself
 * with Qt under its own name and hands out handles by that name; the caller holds it in a slot
 * that OpenDatabase fills and CloseDatabase empties. Statements and field lists run on the open
 * connection. Errors come back as DbError values, but GetTableFields, and the open functions when
 * given no place for the error, show a message instead.
 */
#include "DBAccess.h"
#include "modModelessMsgBox.h"
#include <QAtomicInt>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace DBAccess {
namespace {
// Counts up for the whole process, so the first connection is "Dbshift0" and the next "Dbshift1";
// a repeated name would replace an existing connection in Qt's registry.
QAtomicInt g_serial;
}

Connection::Connection(const QString &connectString)
    : m_name(QStringLiteral("Dbshift%1").arg(g_serial.fetchAndAddRelaxed(1)))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    db.setDatabaseName(connectString);
}

// The inner block ends the local QSqlDatabase handle before removeDatabase runs, because Qt warns
// that a connection is still in use when handles to it remain.
Connection::~Connection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool Connection::open(DbError *error)
{
    QSqlDatabase d = db();
    // connectString gives an empty text for a path it cannot name, and that case is caught here.
    if (d.databaseName().isEmpty()) {
        if (error)
            *error = DbError::failure(QStringLiteral("The path cannot be named in a connection."));
        return false;
    }
    if (d.open())
        return true;
    if (error) {
        *error = DbError::from(d.lastError());
        if (!error->failed())
            *error = DbError::failure(QStringLiteral("The database cannot be opened."));
    }
    return false;
}

QSqlDatabase Connection::db() const { return QSqlDatabase::database(m_name, false); }

QString connectString(const QString &driver, const QString &pathKey, const QString &path)
{
    if (path.isEmpty() || path.contains(QLatin1Char(';')) || path.contains(QLatin1Char('{'))
        || path.contains(QLatin1Char('}')))
        return QString();
    // For /a/b.db with driver SQLite3 and key Database this gives DRIVER=SQLite3;Database=/a/b.db;
    // and a "%1" within the path stays as it is, since all three values go in with one arg call.
    return QStringLiteral("DRIVER=%1;%2=%3;").arg(driver, pathKey, path);
}

bool OpenConnectString(const QString &text, std::unique_ptr<Connection> &slot, DbError *error)
{
    if (slot)
        return false;
    slot = std::make_unique<Connection>(text);
    DbError why;
    if (slot->open(&why))
        return true;
    if (error)
        *error = why;
    else
        Message(why.commaText(), 0, QStringLiteral(""));
    return false;
}

bool OpenDatabase(const QString &path, std::unique_ptr<Connection> &slot, DbError *error)
{
    QString text = connectString(QStringLiteral("SQLite3"), QStringLiteral("Database"), path);
    // An empty text must stay empty, or the check in Connection::open would no longer catch it.
    if (!text.isEmpty())
        text += QStringLiteral("Timeout=5000;");
    return OpenConnectString(text, slot, error);
}

void CloseDatabase(std::unique_ptr<Connection> &slot) { slot.reset(); }

qint32 ExecuteCommand(const QString &sql, Connection &cn, DbError *error, const QVariantList &params, QSqlQuery *rs)
{
    QSqlQuery q(cn.db());
    q.setForwardOnly(true);
    bool ok;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant &v : params)
                q.addBindValue(v);
            ok = q.exec();
        }
    }
    const DbError e = ok ? DbError() : DbError::from(q.lastError());
    if (error)
        *error = e;
    // Moving the query out keeps its result alive; otherwise it ends with q on return. It is
    // forward-only, so the caller can read the rows just once, in order.
    if (ok && rs)
        *rs = std::move(q);
    return e.number;
}

QString qualified(const QString &schema, const QString &table)
{
    const QString name = QLatin1Char('[') + table + QLatin1Char(']');
    return schema.isEmpty() ? name : schema + QLatin1Char('.') + name;
}

// LIMIT 0 yields the column list without fetching a row. Here `error` must not be null, as it is
// written without a test.
bool ReadTableFields(clsTableAttrib &table, Connection &cn, const QString &schema, DbError *error)
{
    QSqlQuery q(cn.db());
    if (!q.exec(QStringLiteral("SELECT * FROM ") + qualified(schema, table.Name) + QStringLiteral(" LIMIT 0"))) {
        *error = DbError::from(q.lastError());
        return false;
    }
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        // A name holding ']' cannot be written as a bracketed name: it never reaches a statement.
        if (name.contains(QLatin1Char(']'))) {
            *error = DbError::failure(QStringLiteral("The field name %1 of %2 cannot be named.").arg(name, table.Name),
                                      DbError::kInvalidStatement);
            return false;
        }
        table.AddField({name, qint32(record.field(i).metaType().id())});
    }
    return true;
}

bool GetTableFields(clsTableAttrib &table, Connection &cn, const QString &schema)
{
    DbError error;
    if (ReadTableFields(table, cn, schema, &error))
        return true;
    Message(error.commaText(), 0, QStringLiteral(""));
    return false;
}

void Message(const QString &text, int icon, const QString &title)
{
    modModelessMsgBox::ModelessMsgBox(text, icon, title);
}
}
