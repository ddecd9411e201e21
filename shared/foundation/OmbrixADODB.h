#pragma once
#include "ErrorReport.h"
#include "Recordset.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// The database access layer: the program's connection to the data source "Ombrix",
// statements with the retry rule (10 attempts, pauses of 100 to 2599 ms, one report after the tenth),
// and the report-database connection. Values always travel as bound parameters.
namespace OmbrixADODB {
inline const QString kMainDsn = QStringLiteral("Ombrix");
// The component a failed statement's error report names: the driver the data sources use.
inline const QString kDatabaseComponent = QStringLiteral("SQLite3 ODBC Driver");

// The folder that data sources without a file are pointed into (its "data" subfolder).
QString BaseFolder();

// Re-points "Ombrix" when `databasePath` is given, then opens the connection and checks that the file
// is an Ombrix database. A missing data source or database file is refused, with the set-up command
// in `error`, unless creation is allowed: then "Ombrix" is added when missing (default file
// data/Ombrix.db) and a missing database file is created from the template.
// False, with `error` set, when it cannot be opened.
bool OpenConnection(const QString &databasePath = QString(), QString *error = nullptr);
// Only the set-up (and the tests' own databases) create the main database.
void AllowDatabaseCreation(bool allow);
void CloseConnection();
bool IsOpen();
// Connection state: 0 closed, 1 open, 4 executing (an attempt or a transaction unit is running).
enum ConnectionState { kStateClosed = 0, kStateOpen = 1, kStateExecuting = 4 };
int State();
// Closes and re-opens the main connection, unless it is executing.
void ReopenConnectionIfIdle();
// The Qt connection behind MainConnection (name "OmbrixMain").
QSqlDatabase MainConnection();

bool ExecuteSqlNoRet(const QString &sql, const QVariantList &params = {});
bool ExecuteSqlWRet(const QString &sql, Recordset &rs, const QVariantList &params = {});
bool OpenTable(const QString &table, Recordset &rs);
// Opens the table (optionally only the rows `where` selects) for editing.
bool OpenTableEdit(const QString &table, Recordset &rs, const QString &where = QString(),
                   const QVariantList &params = {});
// The whole table for editing on `connection`; an invalid (default) connection means the main
// connection, which is then placed in `connection`.
bool OpenTableEdit(const QString &table, Recordset &rs, QSqlDatabase &connection);
// One attempt on the given connection; on failure the report and the log entry at once.
bool ExecuteSQL(const QString &sql, QSqlDatabase connection, Recordset *rs = nullptr, const QVariantList &params = {});
// The same with the statement prepared once on that connection and kept for the next run of the
// same text (see PreparedStatements; clear them before the connection closes).
bool ExecuteKeptSQL(const QString &sql, QSqlDatabase connection, Recordset *rs = nullptr, const QVariantList &params = {});

// A statement's rows affected by the last ExecuteSqlNoRet on this thread (-1 when unknown).
int LastRowsAffected();
// The AutoNumber of the last insert on the main connection.
qint64 LastInsertId();

// The retry rule around one attempt; the tenth failure is reported with `function` (and the SQL line).
// Inside a unit of InTransaction the attempt runs once (the unit holds the write lock, and only
// the outermost unit retries), and a failure is reported after the unit.
bool WithRetry(const QString &function, const std::optional<QString> &sql,
               const std::function<bool(ErrorReport::Failure &)> &attempt,
               const QString &module = QStringLiteral("OmbrixADODB"));

// While one is alive on this thread, the statements and units that change the database do not run
// and report nothing (they give false): the work they belong to has failed and was reported once.
class WritesHeld {
public:
    WritesHeld();
    ~WritesHeld();
    WritesHeld(const WritesHeld &) = delete;
    WritesHeld &operator=(const WritesHeld &) = delete;
};
bool AreWritesHeld();

// Runs `work` as one unit on the main connection. The outermost unit runs inside BEGIN IMMEDIATE ...
// COMMIT with the retry rule for the whole unit: a failed step rolls back and the unit is tried
// again; the tenth failure is reported once (`module`, `function`). A unit started inside a running
// one joins it as a SAVEPOINT: it runs once, and when it fails it is rolled back to its savepoint
// and reported once, while the outer unit goes on.
// `work` returns false to give up (rolled back, false, no retry and no report).
bool InTransaction(const QString &function, const std::function<bool()> &work);

// The same with steps that can fail: `work` returns Done (commit), Failed (with `f` set: rolled back,
// the unit is tried again under the retry rule) or GiveUp (rolled back, false, no report).
enum class Unit { Done, Failed, GiveUp };
bool InTransaction(const QString &function, const std::function<Unit(ErrorReport::Failure &)> &work,
                   const QString &module = QStringLiteral("OmbrixADODB"));
// One unit for work that cannot run twice (it has effects besides its rows): the work runs at most
// once and is stored whole or not at all. A failed step inside it (a statement or a nested unit,
// each reported after the unit) or a failed commit rolls the whole unit back; a failed commit is
// reported once. Only the start (opening, BEGIN) is retried. `ran` tells whether the work ran;
// `failure` is why a unit that did not commit failed (empty after one that did).
// True when the work ran and its unit committed.
bool InTransactionOnce(const QString &function, const std::function<void()> &work, bool &ran,
                       ErrorReport::Failure &failure, const QString &module = QStringLiteral("OmbrixADODB"));
// True when the failure is the database failing to write at all (full, I/O error, read-only,
// damaged), not a row it refuses.
bool IsWriteFailure(const ErrorReport::Failure &f);
// Test hook: a failure for the prepared statements of the main connection (the writers' rows and
// the units' BEGIN, COMMIT, SAVEPOINT, ...) of the given text, or none to run it. An empty hook
// removes it.
using StatementFault = std::function<std::optional<ErrorReport::Failure>(const QString &sql)>;
void setStatementFault(StatementFault fault);
std::optional<ErrorReport::Failure> injectedFault(const QString &sql);
// Units running on the main connection: 0 outside any, 1 in an outermost unit, more when nested.
int TransactionDepth();
// Reports a failure at once outside any unit; inside one, once the outermost unit has ended, so
// that no message box waits while the transaction holds the write lock. Returns false.
bool ReportAfterUnit(const ErrorReport::Failure &f, const QString &module, const QString &function,
                     const std::optional<QString> &sql = std::nullopt);
// One statement on the main connection for a unit of InTransaction: no retry, no report;
// on failure `f` describes it.
bool ExecuteStep(const QString &sql, const QVariantList &params, ErrorReport::Failure &f, Recordset *rs = nullptr);

// Report database connection.
bool OpenNewDBConnection(const QString &dsn);
bool ExecuteSqlNoRetNewDB(const QString &sql, const QVariantList &params = {});
void CloseNewDBConnection();
QSqlDatabase NewDBConnection();
QString GetDSNDatabasePath(const QString &dsn);

// Opens any data source by name on a named Qt connection, adding the source (and its file from
// `schemaScript`) when missing. Used by the components that own other databases.
bool OpenDataSource(const QString &dsn, const QString &connectionName, const QString &schemaScript,
                    QString *error = nullptr);

// Quote helpers for the callers that still build SQL text.
QString DoubleSingleQuotes(QString &text);
QString ReplaceQuotesWithChr39(const QString &text);

// The failure of a database call as the error report shows it (source, negative number, text).
ErrorReport::Failure DatabaseFailure(const QSqlError &error);

// A value as it is bound: dates as ISO text, booleans as -1/0.
QVariant sqlValue(const QVariant &v);

// One pause of the retry rule (100 to 2599 ms), for callers that keep their own failure count.
void RetryPause();

// Test hooks: the pause between attempts, and the random draw (0 <= r < 1).
void setPauseFunction(std::function<void(int ms)> pause);
void setRandomFunction(std::function<double()> random);
void resetHooks();
int pauseMillis(double r); // Int(r * 2500) + 100
}

namespace RmvQuote {
inline QString ReplaceQuotesWithChr39(const QString &text) { return OmbrixADODB::ReplaceQuotesWithChr39(text); }
}
