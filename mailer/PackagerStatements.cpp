// Lock waits in short attempts and the interrupt of a statement a stop finds running. The interrupt
// goes through a spare statement of the same connection: the driver's cancel interrupts every
// statement of its connection, and the spare one, never run, is all that it closes.
#include "PackagerStatements.h"
#include "PreparedStatements.h"
#include "StopSignal.h"
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <sql.h>

namespace PackagerStatements {
namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kLook = std::chrono::milliseconds(50);

std::atomic<bool> g_stopping{false};

// Shared between the thread that runs statements and the watching thread; the mutex guards the
// fields from spare to quit. One Watch serves the process, so one connection at a time is watched.
struct Watch {
    std::mutex mutex;
    std::condition_variable wake;
    SQLHANDLE spare = SQL_NULL_HANDLE;
    bool running = false;
    bool interrupted = false;
    Clock::time_point started;
    Clock::time_point stopSeen;
    bool stopKnown = false;
    bool quit = false;
    std::thread thread;

    ~Watch() { end(); }

    void loop()
    {
        std::unique_lock<std::mutex> l(mutex);
        while (!quit) {
            wake.wait_for(l, kLook);
            // An interrupted statement is left alone until the next Running clears the flag, so
            // each gets at most one cancel.
            if (!running || interrupted || spare == SQL_NULL_HANDLE)
                continue;
            if (!stopping()) {
                stopKnown = false;
                continue;
            }
            const Clock::time_point now = Clock::now();
            if (!stopKnown) {
                stopKnown = true;
                stopSeen = now;
            }
            // The grace counts from the later of the two moments. With a statement started at 0 ms
            // and a stop first seen at 900, the interrupt is due at 1150; a statement started at
            // 2000 under that same stop may run until 2250.
            const Clock::time_point from = std::max(started, stopSeen);
            if (now - from < std::chrono::milliseconds(kStopGraceMs))
                continue;
            // Held under the lock: the statement cannot end, nor its connection close, meanwhile.
            SQLCancel(spare);
            interrupted = true;
        }
    }

    // Freeing the spare under the lock keeps the loop from cancelling a freed handle. The join
    // comes after the lock is let go, because the loop needs the mutex to see quit. A second call
    // finds nothing left to free or join.
    void end()
    {
        {
            std::lock_guard<std::mutex> l(mutex);
            quit = true;
            if (spare != SQL_NULL_HANDLE)
                SQLFreeHandle(SQL_HANDLE_STMT, spare);
            spare = SQL_NULL_HANDLE;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }
};

Watch &watch()
{
    static Watch w;
    return w;
}

SQLHANDLE connectionHandle(const QSqlDatabase &db)
{
    if (!db.driver())
        return SQL_NULL_HANDLE;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || !v.constData())
        return SQL_NULL_HANDLE;
    // The variant stores the handle itself, so constData() points to it and has to be
    // dereferenced.
    return *static_cast<const SQLHANDLE *>(v.constData());
}
}

bool guard(const QString &connectionName, const QString &dsn, QString *error)
{
    // The spare and the prepared statements belong to the old connection, so both go before it
    // closes.
    release();
    PreparedStatements::clear(connectionName);
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    db.close();
    // The driver of the data source takes its attributes after the name (the name is put after "DSN=").
    db.setDatabaseName(QStringLiteral("%1;Timeout=%2").arg(dsn).arg(kAttemptBusyMs));
    if (!db.open()) {
        if (error)
            *error = QStringLiteral("Cannot open the data source %1: %2").arg(dsn, db.lastError().text());
        return false;
    }
    SQLHANDLE spare = SQL_NULL_HANDLE;
    const SQLHANDLE dbc = connectionHandle(db);
    if (dbc == SQL_NULL_HANDLE || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &spare)))
        return true; // waits stay short; only the interrupt of a long statement is missing
    Watch &w = watch();
    std::lock_guard<std::mutex> l(w.mutex);
    w.spare = spare;
    // The last release() left quit set, and the new loop would end at once.
    w.quit = false;
    w.running = false;
    w.thread = std::thread([&w] { w.loop(); });
    return true;
}

void release() { watch().end(); }

void noteStop(bool on) { g_stopping = on; }

bool stopping() { return g_stopping || StopSignal::requested(); }

namespace {
// SQLITE_BUSY and SQLITE_LOCKED: another connection holds what the statement needs.
bool isLockWait(const QSqlError &e)
{
    const QString code = e.nativeErrorCode().trimmed();
    return code == QLatin1String("5") || code == QLatin1String("6")
        || e.text().contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
}
}

// There is no sleep between attempts: the driver's busy time paces them, about 50 of 100 ms in the
// 5000 ms. The checks follow the attempt, so even after a stop the statement is tried once.
bool waitingOnLocks(const std::function<bool(QSqlError &e)> &attempt, QSqlError &e)
{
    const Clock::time_point start = Clock::now();
    for (;;) {
        {
            // Marked anew for each attempt, so the grace before an interrupt is measured from this
            // attempt, not from the first.
            const Running running;
            if (attempt(e))
                return true;
        }
        if (!isLockWait(e) || stopping() || Clock::now() - start >= std::chrono::milliseconds(kPatienceMs))
            return false;
    }
}

Running::Running()
{
    Watch &w = watch();
    std::lock_guard<std::mutex> l(w.mutex);
    // A flag, not a count: if two of these overlapped, the first to end would leave the other
    // unwatched.
    w.running = true;
    w.interrupted = false;
    w.started = Clock::now();
}

Running::~Running()
{
    Watch &w = watch();
    std::lock_guard<std::mutex> l(w.mutex);
    w.running = false;
}
}

// The packager's statements (MessagePackaging.h) on the watched connection.
#include "ErrorReport.h"
#include "MessagePackaging.h"
#include "OmbrixADODB.h"
#include "PreparedStatements.h"
#include "modMessagePackager.h"
#include <QSqlQuery>
#include <QSqlRecord>

namespace modMessagePackager {
namespace {
void fill(Recordset &rs, QSqlQuery &q)
{
    QList<QSqlRecord> rows;
    while (q.next())
        rows.append(q.record());
    // Taken after the last row for its column names, which an empty result has too.
    rs.setRows(q.record(), std::move(rows));
}

bool attempt(const QString &sql, const QVariantList &params, Recordset *rs, QSqlError &e)
{
    if (!params.isEmpty()) {
        // The statements of every message are prepared once.
        QSqlQuery *q = PreparedStatements::run(connPackager(), sql, params, &e);
        if (!q)
            return false;
        if (rs)
            fill(*rs, *q);
        // The query stays prepared for the next call, so its cursor is closed here; left open, it
        // could hold a read lock.
        q->finish();
        return true;
    }
    QSqlQuery q(connPackager());
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        e = q.lastError();
        return false;
    }
    if (rs)
        fill(*rs, q);
    return true;
}
}

// A failure is reported once, after the waiting has ended, and rs is filled only on success.
bool packagerSql(const QString &sql, const QVariantList &params, Recordset *rs)
{
    QSqlError e;
    if (PackagerStatements::waitingOnLocks([&](QSqlError &last) { return attempt(sql, params, rs, last); }, e))
        return true;
    return ErrorReport::report(OmbrixADODB::DatabaseFailure(e), QStringLiteral("OmbrixADODB"), QStringLiteral("ExecuteSQL"),
                               sql);
}

bool packagerTransaction(const std::function<bool()> &work)
{
    // IMMEDIATE takes the write lock at the start, so any wait for another writer comes before
    // work has read anything.
    if (!packagerSql(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    if (work() && packagerSql(QStringLiteral("COMMIT")))
        return true;
    // Also reached when COMMIT fails, which can leave the transaction open. It runs directly,
    // without a Running mark, so the watch does not interrupt it during a stop.
    QSqlQuery rollback(connPackager());
    rollback.exec(QStringLiteral("ROLLBACK"));
    return false;
}
}
