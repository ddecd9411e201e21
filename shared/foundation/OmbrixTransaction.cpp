// The access layer's one transaction path: an outermost unit with the retry rule, nested units as
// savepoints of it.
#include "OmbrixADODB.h"
#include "PreparedStatements.h"
#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace OmbrixADODB {
namespace {
int g_depth = 0;
StatementFault g_fault;

struct Deferred {
    ErrorReport::Failure failure;
    QString module, function;
    std::optional<QString> sql;
};
std::vector<Deferred> g_deferred;

void reportDeferred()
{
    std::vector<Deferred> reports;
    reports.swap(g_deferred);
    for (const Deferred &d : reports)
        ErrorReport::report(d.failure, d.module, d.function, d.sql);
}

struct Depth {
    Depth() { ++g_depth; }
    ~Depth() { --g_depth; }
};

bool openMain(ErrorReport::Failure &f)
{
    if (IsOpen())
        return true;
    QString why;
    if (OpenConnection(QString(), &why))
        return true;
    f = ErrorReport::Failure{QStringLiteral("Ombrix"), -2147467259, why};
    return false;
}

// The unit's own statements are prepared once: SQLite's ODBC driver parses a statement text
// again for every direct execution.
bool run(const QString &sql, ErrorReport::Failure &f)
{
    QSqlError e;
    if (PreparedStatements::run(sql, {}, &e))
        return true;
    f = DatabaseFailure(e);
    return false;
}

bool startsInsideATransaction(const ErrorReport::Failure &f)
{
    return f.description.contains(QLatin1String("within a transaction"));
}

Unit runWork(const std::function<Unit(ErrorReport::Failure &)> &work, ErrorReport::Failure &f)
{
    Depth depth;
    return work(f);
}

// A unit inside a running transaction: its own savepoint, rolled back to when the unit does not
// finish, so that what the outer unit did before it stays.
Unit savepointUnit(const std::function<Unit(ErrorReport::Failure &)> &work, ErrorReport::Failure &f)
{
    const QString name = QStringLiteral("ombrix_unit_%1").arg(g_depth);
    if (!run(QStringLiteral("SAVEPOINT ") + name, f))
        return Unit::Failed;
    const Unit outcome = runWork(work, f);
    ErrorReport::Failure ignored;
    if (outcome != Unit::Done)
        run(QStringLiteral("ROLLBACK TO ") + name, ignored);
    ErrorReport::Failure released;
    if (!run(QStringLiteral("RELEASE ") + name, released) && outcome == Unit::Done) {
        f = released;
        return Unit::Failed;
    }
    return outcome;
}
}

int TransactionDepth() { return g_depth; }

bool IsWriteFailure(const ErrorReport::Failure &f)
{
    // SQLite's result codes FULL, IOERR, READONLY and CORRUPT, by number or by their texts.
    static const qint64 codes[] = {-13, -10, -8, -11};
    for (qint64 c : codes)
        if (f.number == c)
            return true;
    static const char *const texts[] = {"disk is full", "disk I/O error", "readonly database", "disk image is malformed"};
    for (const char *t : texts)
        if (f.description.contains(QLatin1String(t), Qt::CaseInsensitive))
            return true;
    return false;
}

void setStatementFault(StatementFault fault) { g_fault = std::move(fault); }
std::optional<ErrorReport::Failure> injectedFault(const QString &sql) { return g_fault ? g_fault(sql) : std::nullopt; }

bool ReportAfterUnit(const ErrorReport::Failure &f, const QString &module, const QString &function,
                     const std::optional<QString> &sql)
{
    if (g_depth == 0)
        return ErrorReport::report(f, module, function, sql);
    g_deferred.push_back({f, module, function, sql});
    return false;
}

bool InTransaction(const QString &function, const std::function<Unit(ErrorReport::Failure &)> &work,
                   const QString &module)
{
    if (AreWritesHeld())
        return false;
    if (g_depth > 0) {
        // Nested: one attempt, one report; the outer unit decides about its own retry.
        ErrorReport::Failure f;
        const Unit outcome = savepointUnit(work, f);
        if (outcome == Unit::Failed)
            return ReportAfterUnit(f, module, function);
        return outcome == Unit::Done;
    }
    bool gaveUp = false;
    const bool ok = WithRetry(
        function, std::nullopt,
        [&](ErrorReport::Failure &f) {
            g_deferred.clear(); // only the reports of the attempt that stands
            if (!openMain(f))
                return false;
            Unit outcome;
            if (!run(QStringLiteral("BEGIN IMMEDIATE"), f)) {
                // A transaction begun on the connection outside this layer: the unit joins it.
                if (!startsInsideATransaction(f))
                    return false;
                outcome = savepointUnit(work, f);
            } else {
                outcome = runWork(work, f);
                ErrorReport::Failure ignored;
                if (outcome != Unit::Done)
                    run(QStringLiteral("ROLLBACK"), ignored);
                else if (!run(QStringLiteral("COMMIT"), f)) {
                    run(QStringLiteral("ROLLBACK"), ignored);
                    outcome = Unit::Failed;
                }
            }
            if (outcome == Unit::GiveUp)
                gaveUp = true;
            return outcome != Unit::Failed;
        },
        module);
    reportDeferred();
    return ok && !gaveUp;
}

bool InTransactionOnce(const QString &function, const std::function<void()> &work, bool &ran,
                       ErrorReport::Failure &failure, const QString &module)
{
    failure = {};
    ran = false;
    if (AreWritesHeld())
        return false;
    bool stepFailed = false;
    const auto body = [&](ErrorReport::Failure &f) {
        const size_t before = g_deferred.size();
        ran = true;
        work();
        // A row the database refuses is rolled back alone; a database that cannot write fails all.
        for (size_t i = before; i < g_deferred.size(); ++i)
            if (IsWriteFailure(g_deferred[i].failure)) {
                stepFailed = true; // already waiting to be reported
                f = g_deferred[i].failure;
                return Unit::Failed;
            }
        return Unit::Done;
    };
    if (g_depth > 0) {
        ErrorReport::Failure f;
        const Unit outcome = savepointUnit(body, f);
        if (outcome != Unit::Done && !stepFailed)
            ReportAfterUnit(f, module, function);
        if (outcome != Unit::Done)
            failure = f;
        return outcome == Unit::Done;
    }
    bool committed = false;
    ErrorReport::Failure lost;
    WithRetry(
        function, std::nullopt,
        [&](ErrorReport::Failure &f) {
            g_deferred.clear();
            if (!openMain(f))
                return false;
            if (!run(QStringLiteral("BEGIN IMMEDIATE"), f)) {
                if (!startsInsideATransaction(f))
                    return false;
                committed = savepointUnit(body, lost) == Unit::Done;
                return true;
            }
            ErrorReport::Failure ignored;
            if (runWork(body, lost) == Unit::Done && run(QStringLiteral("COMMIT"), lost))
                committed = true;
            else
                run(QStringLiteral("ROLLBACK"), ignored);
            return true; // the work ran: never again
        },
        module);
    reportDeferred();
    if (ran && !committed && !stepFailed)
        ErrorReport::report(lost, module, function);
    if (!committed)
        failure = lost;
    return committed;
}

bool InTransaction(const QString &function, const std::function<bool()> &work)
{
    return InTransaction(function, [&](ErrorReport::Failure &) { return work() ? Unit::Done : Unit::GiveUp; });
}
}
