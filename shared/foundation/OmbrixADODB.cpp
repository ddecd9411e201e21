/*
 * Runs SQL through Qt's SQL module on a main connection, a second named one and connections the
 * caller passes in. The retried calls hand their work to WithRetry, which repeats it with random
 * pauses and reports the last failure through ErrorReport. On the main connection such an attempt
 * first opens the connection if it is closed. Bound values pass through sqlValue, and rows are
 * copied into a Recordset before the query goes away. While an attempt runs, a shared counter
 * makes State say "executing", which stops ReopenConnectionIfIdle from closing the connection
 * under it.
 */
#include "OmbrixADODB.h"
#include <QCoreApplication>
#include "ErrorReport.h"
#include "ODBC_DSN.h"
#include "Paths.h"
#include "PreparedStatements.h"
#include "DataSourceConnection.h"
#include "StopSignal.h"
#include "StoredText.h"
#include "TemplateDatabase.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {
const QString kMainName = QStringLiteral("OmbrixMain");
const QString kNewDbName = QStringLiteral("OmbrixNewDB");
const QString kModule = QStringLiteral("OmbrixADODB");
constexpr int kAttempts = 10;

std::function<void(int)> g_pause;
std::function<double()> g_random;
// Kept per thread, so a statement on another thread does not overwrite the count its caller is
// about to read.
thread_local int t_rowsAffected = -1;

void pause(int ms)
{
    if (g_pause)
        g_pause(ms);
    else
        StopSignal::sleep(ms);
}

double draw()
{
    if (g_random)
        return g_random();
    return QRandomGenerator::global()->generateDouble();
}

ErrorReport::Failure failureOf(const QSqlError &e)
{
    ErrorReport::Failure f;
    f.source = OmbrixADODB::kDatabaseComponent;
    bool ok = false;
    const qint64 native = e.nativeErrorCode().toLongLong(&ok);
    // The driver's code is stored negated (5 becomes -5); a code that is zero or not a number gets
    // the fixed fallback.
    f.number = ok && native != 0 ? -native : -2147467259;
    f.description = e.text().trimmed();
    if (f.description.isEmpty())
        f.description = QStringLiteral("Unknown database error");
    return f;
}

bool bindAndExec(QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    if (params.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    // Binding is by position, so `params` must follow the order of the placeholders in the SQL.
    for (const QVariant &v : params)
        q.addBindValue(OmbrixADODB::sqlValue(v));
    return q.exec();
}

void fill(Recordset &rs, QSqlQuery &q)
{
    QList<QSqlRecord> rows;
    while (q.next())
        rows.append(q.record());
    // Past the last row record() still gives the field names, so a result without rows keeps its
    // columns.
    rs.setRows(q.record(), std::move(rows));
}

bool g_createsDatabase = false;
int g_busy = 0; // attempts running on the connections (the connection "executes")
// Bound to a scope, so the count falls again on every way out, and nested attempts keep it above
// zero until the outermost ends.
struct Busy {
    Busy() { ++g_busy; }
    ~Busy() { --g_busy; }
};
}

namespace OmbrixADODB {
QString BaseFolder() { return Paths::baseFolder(); }

ErrorReport::Failure DatabaseFailure(const QSqlError &error) { return failureOf(error); }

// For r from 0 up to but not including 1 this gives 100 to 2599 ms; 0.5 gives 1350.
int pauseMillis(double r) { return int(r * 2500) + 100; }

void RetryPause() { pause(pauseMillis(draw())); }

void setPauseFunction(std::function<void(int)> p) { g_pause = std::move(p); }
void setRandomFunction(std::function<double()> r) { g_random = std::move(r); }
void resetHooks()
{
    g_pause = nullptr;
    g_random = nullptr;
    setStatementFault(nullptr);
}

QVariant sqlValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime when = v.toDateTime();
        // An invalid date-time becomes a null string instead of being formatted.
        return when.isValid() ? StoredText::dateTime(when.date(), when.time()) : QString();
    }
    case QMetaType::QDate:
        return StoredText::date(v.toDate());
    case QMetaType::QTime:
        return StoredText::time(v.toTime());
    case QMetaType::Bool:
        // True is stored as -1, so a condition in SQL has to compare with -1 or with "not 0",
        // never with 1.
        return v.toBool() ? -1 : 0;
    default:
        return v;
    }
}

// `attempt` returns true on success, or false after filling the failure it is given. It may run
// several times, so it has to build its query anew on each call.
bool WithRetry(const QString &function, const std::optional<QString> &sql,
               const std::function<bool(ErrorReport::Failure &)> &attempt, const QString &module)
{
    ErrorReport::Failure last;
    // Inside a transaction the attempt runs once, with no pause or repeat while the unit is open,
    // and its failure goes to ReportAfterUnit.
    if (TransactionDepth() > 0) {
        bool ok;
        {
            Busy busy;
            ok = attempt(last);
        }
        return ok || ReportAfterUnit(last, module, function, sql);
    }
    for (int failures = 0;;) {
        bool ok;
        {
            // The block ends before the pause and the report, so State does not say "executing"
            // during either.
            Busy busy;
            ok = attempt(last);
        }
        if (ok)
            return true;
        // A requested stop ends the retries: the failure is reported once and the program ends.
        if (++failures >= kAttempts || StopSignal::requested())
            break;
        // Ten attempts have nine pauses between them: with the built-in draw a lasting failure is
        // reported after about 0.9 to 23.4 s of waiting.
        pause(pauseMillis(draw()));
    }
    return ErrorReport::report(last, module, function, sql);
}

void AllowDatabaseCreation(bool allow) { g_createsDatabase = allow; }

bool OpenConnection(const QString &databasePath, QString *error)
{
    // An empty path uses the data source as it stands. When a given path is refused here, the
    // connection already open and its kept statements are left alone.
    if (!databasePath.isEmpty() && !ODBC_DSN::ensureDSN(kMainDsn, databasePath)) {
        if (error) {
            *error = QStringLiteral("Cannot point the data source %1 at %2").arg(kMainDsn, databasePath);
            if (databasePath.size() > ODBC_DSN::kMaxDriverPath)
                *error += QStringLiteral(": the path is longer than %1 characters").arg(ODBC_DSN::kMaxDriverPath);
        }
        return false;
    }
    PreparedStatements::clear(); // they belong to the connection that is replaced
    if (!openNamedConnection(kMainDsn, kMainName, g_createsDatabase ? QStringLiteral("Ombrix") : QString(), error,
                             !databasePath.isEmpty()))
        return false;
    // The program's end closes the connection after its kept statements, before the SQL module's
    // own clean-up (added earlier, run later) would close it under them.
    static const bool closedAtEnd = [] {
        // The static initializer runs once, at the first successful open, so reopening does not
        // register the routine again.
        qAddPostRoutine(CloseConnection);
        return true;
    }();
    Q_UNUSED(closedAtEnd);
    return true;
}

// Unlike OpenConnection this does not call ensureDSN: the data source has to point at its file
// already.
bool OpenDataSource(const QString &dsn, const QString &connectionName, const QString &schemaScript, QString *error)
{
    if (!ODBC_DSN::isValidName(dsn)) {
        if (error)
            *error = QStringLiteral("Invalid data source name");
        return false;
    }
    return openNamedConnection(dsn, connectionName, schemaScript, error);
}

QSqlDatabase MainConnection()
{
    if (!QSqlDatabase::contains(kMainName))
        return QSqlDatabase();
    // The false keeps Qt from opening a closed connection during the lookup; opening is left to
    // OpenConnection.
    return QSqlDatabase::database(kMainName, false);
}

bool IsOpen() { return MainConnection().isOpen(); }

void CloseConnection()
{
    PreparedStatements::clear();
    if (QSqlDatabase::contains(kMainName)) {
        {
            // This handle must be gone before removeDatabase runs, because Qt warns of a
            // connection still in use while a copy of it exists; hence the inner block.
            QSqlDatabase db = QSqlDatabase::database(kMainName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(kMainName);
    }
}

int State()
{
    if (g_busy > 0)
        return kStateExecuting;
    return IsOpen() ? kStateOpen : kStateClosed;
}

void ReopenConnectionIfIdle()
{
    // Code that runs inside a statement (a unit of InTransaction) must not lose its connection.
    if (State() == kStateExecuting)
        return;
    CloseConnection();
    // The result is not passed on: if opening fails, IsOpen stays false and the next retried call
    // tries again through ensureMain.
    OpenConnection();
}

namespace {
// The connection an attempt runs on; an unopened main connection is opened again for each attempt.
bool ensureMain(ErrorReport::Failure &f)
{
    if (IsOpen())
        return true;
    QString why;
    if (OpenConnection(QString(), &why))
        return true;
    // There is no QSqlError at this point, only a text, so the failure is filled in by hand under
    // the program's own name.
    f.source = QStringLiteral("Ombrix");
    f.number = -2147467259;
    f.description = why;
    return false;
}
}

namespace {
// A count rather than a flag, so nested WritesHeld objects on one thread hold writes until the
// last of them is destroyed.
thread_local int t_writesHeld = 0;
}
WritesHeld::WritesHeld() { ++t_writesHeld; }
WritesHeld::~WritesHeld() { --t_writesHeld; }
bool AreWritesHeld() { return t_writesHeld > 0; }

bool ExecuteSqlNoRet(const QString &sql, const QVariantList &params)
{
    t_rowsAffected = -1;
    // A held write returns false without running or reporting anything, and LastRowsAffected then
    // gives -1.
    if (AreWritesHeld())
        return false;
    return WithRetry(QStringLiteral("ExecuteSqlNoRet"), sql, [&](ErrorReport::Failure &f) {
        if (!ensureMain(f))
            return false;
        QSqlQuery q(MainConnection());
        if (!bindAndExec(q, sql, params)) {
            f = failureOf(q.lastError());
            return false;
        }
        t_rowsAffected = q.numRowsAffected();
        return true;
    });
}

bool ExecuteSqlWRet(const QString &sql, Recordset &rs, const QVariantList &params)
{
    return WithRetry(QStringLiteral("ExecuteSqlWRet"), sql, [&](ErrorReport::Failure &f) {
        if (!ensureMain(f))
            return false;
        QSqlQuery q(MainConnection());
        q.setForwardOnly(true);
        if (!bindAndExec(q, sql, params)) {
            f = failureOf(q.lastError());
            return false;
        }
        fill(rs, q);
        // next() returns false at the end of the rows and on an error alike; this check keeps a
        // read that broke off from passing as a complete result.
        if (q.lastError().isValid()) {
            f = failureOf(q.lastError());
            return false;
        }
        return true;
    });
}

bool OpenTable(const QString &table, Recordset &rs)
{
    return WithRetry(QStringLiteral("OpenTable"), std::nullopt, [&](ErrorReport::Failure &f) {
        if (!ensureMain(f))
            return false;
        QSqlQuery q(MainConnection());
        q.setForwardOnly(true);
        // A placeholder cannot stand for a table name, so `table` goes into the SQL as it is and
        // must be a valid identifier.
        if (!q.exec(QStringLiteral("SELECT * FROM ") + table)) {
            f = failureOf(q.lastError());
            return false;
        }
        fill(rs, q);
        return true;
    });
}

bool OpenTableEdit(const QString &table, Recordset &rs, const QString &where, const QVariantList &params)
{
    return WithRetry(QStringLiteral("OpenTableEdit"), std::nullopt, [&](ErrorReport::Failure &f) {
        if (!ensureMain(f))
            return false;
        QSqlQuery q(MainConnection());
        // Checks the table and learns its columns; the rows load when first read.
        if (!q.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 0"))) {
            f = failureOf(q.lastError());
            return false;
        }
        rs.setRows(q.record(), {});
        // The probe above does not contain `where`, so a mistake in the condition does not show in
        // this call.
        rs.setEditSource(kMainName, table, where, params);
        return true;
    });
}

bool OpenTableEdit(const QString &table, Recordset &rs, QSqlDatabase &connection)
{
    const bool useMain = !connection.isValid();
    const QString name = useMain ? kMainName : connection.connectionName();
    const bool ok = WithRetry(QStringLiteral("OpenTableEdit"), std::nullopt, [&](ErrorReport::Failure &f) {
        // Only the main connection is opened on demand; another one must have been opened by the
        // caller.
        if (name == kMainName && !ensureMain(f))
            return false;
        QSqlQuery q(QSqlDatabase::database(name, false));
        if (!q.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 0"))) {
            f = failureOf(q.lastError());
            return false;
        }
        rs.setRows(q.record(), {});
        rs.setEditSource(name, table, QString(), {});
        return true;
    });
    // The caller's invalid handle is replaced by the main connection, which may itself be invalid
    // if opening failed.
    if (useMain)
        connection = MainConnection();
    return ok;
}

// Runs once on the caller's connection, without retries; a failure is reported at once, after the
// query has been destroyed.
bool ExecuteSQL(const QString &sql, QSqlDatabase connection, Recordset *rs, const QVariantList &params)
{
    ErrorReport::Failure f;
    {
        Busy busy;
        QSqlQuery q(connection);
        q.setForwardOnly(true);
        if (bindAndExec(q, sql, params)) {
            if (rs)
                fill(*rs, q);
            return true;
        }
        f = failureOf(q.lastError());
    }
    return ErrorReport::report(f, kModule, QStringLiteral("ExecuteSQL"), sql);
}

bool ExecuteKeptSQL(const QString &sql, QSqlDatabase connection, Recordset *rs, const QVariantList &params)
{
    ErrorReport::Failure f;
    {
        Busy busy;
        QSqlError e;
        if (QSqlQuery *q = PreparedStatements::run(connection, sql, params, &e)) {
            if (rs)
                fill(*rs, *q);
            // Releases the result set but leaves the statement prepared, so the next run with the
            // same SQL can use it again.
            q->finish();
            return true;
        }
        f = failureOf(e);
    }
    return ErrorReport::report(f, kModule, QStringLiteral("ExecuteSQL"), sql);
}

// Neither retries, reports nor opens the connection: the failure goes back to the caller through
// `f`, and the earlier row count stays as it was.
bool ExecuteStep(const QString &sql, const QVariantList &params, ErrorReport::Failure &f, Recordset *rs)
{
    QSqlQuery q(MainConnection());
    q.setForwardOnly(true);
    if (!bindAndExec(q, sql, params)) {
        f = failureOf(q.lastError());
        return false;
    }
    if (rs)
        fill(*rs, q);
    t_rowsAffected = q.numRowsAffected();
    return true;
}

int LastRowsAffected() { return t_rowsAffected; }

// SQLite keeps this value per connection, so read it before another insert runs on the main one. 0
// means no insert yet or a failed query.
qint64 LastInsertId()
{
    QSqlQuery q(MainConnection());
    if (q.exec(QStringLiteral("SELECT last_insert_rowid()")) && q.next())
        return q.value(0).toLongLong();
    return 0;
}

bool OpenNewDBConnection(const QString &dsn)
{
    // The first try passes no schema script; only if it fails is the data source's own name passed
    // as the script.
    return openNamedConnection(dsn, kNewDbName, QString(), nullptr) || openNamedConnection(dsn, kNewDbName, dsn, nullptr);
}

QSqlDatabase NewDBConnection()
{
    if (!QSqlDatabase::contains(kNewDbName))
        return QSqlDatabase();
    return QSqlDatabase::database(kNewDbName, false);
}

bool ExecuteSqlNoRetNewDB(const QString &sql, const QVariantList &params)
{
    // The report database keeps its own connection: nothing here re-opens it.
    return WithRetry(QStringLiteral("ExecuteSqlNoRetNewDB"), sql, [&](ErrorReport::Failure &f) {
        // OpenNewDBConnection must have succeeded before; on an invalid connection each attempt
        // fails.
        QSqlQuery q(NewDBConnection());
        if (!bindAndExec(q, sql, params)) {
            f = failureOf(q.lastError());
            return false;
        }
        return true;
    });
}

void CloseNewDBConnection()
{
    if (QSqlDatabase::contains(kNewDbName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(kNewDbName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(kNewDbName);
    }
}

QString GetDSNDatabasePath(const QString &dsn)
{
    return ODBC_DSN::databaseFile(dsn).value_or(ODBC_DSN::defaultDatabaseFile(dsn));
}

// Changes the caller's text as well as returning it, so a second call doubles again: O'Neil,
// O''Neil, O''''Neil.
QString DoubleSingleQuotes(QString &text)
{
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return text;
}

// Builds an expression of quoted pieces joined by +chr(39): O'Neil becomes 'O'+chr(39)+'Neil', and
// a lone quote becomes chr(39). An empty text gives an empty result, not a pair of quotes.
QString ReplaceQuotesWithChr39(const QString &text)
{
    QString copy = text;
    QString result;
    for (;;) {
        const int p = copy.indexOf(QLatin1Char('\''));
        if (p < 0)
            break;
        if (p == 0) {
            result += result.isEmpty() ? QStringLiteral("chr(39)") : QStringLiteral("+chr(39)");
        } else {
            result += result.isEmpty() ? QStringLiteral("'") : QStringLiteral("+'");
            result += copy.left(p) + QStringLiteral("'+chr(39)");
        }
        copy = copy.mid(p + 1);
    }
    if (!copy.isEmpty())
        result += (result.isEmpty() ? QStringLiteral("'") : QStringLiteral("+'")) + copy + QStringLiteral("'");
    return result;
}
}
