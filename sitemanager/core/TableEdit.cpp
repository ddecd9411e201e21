/*
 * Wraps the writers' SQLite statements in one transaction under the retry rule of OmbrixADODB. Run
 * opens the main connection if needed, begins, calls the unit and then commits or rolls back. The
 * unit issues its statements through Exec, and its Unit result decides which of the two happens.
 */
#include "TableEdit.h"
#include <QSqlError>
#include <QSqlQuery>

namespace TableEdit {
namespace {
bool openMain(ErrorReport::Failure &f)
{
    if (OmbrixADODB::IsOpen())
        return true;
    QString why;
    if (OmbrixADODB::OpenConnection(QString(), &why))
        return true;
    f = {QStringLiteral("Ombrix"), -2147467259, why};
    return false;
}
}

bool Run(const QString &module, const QString &routine, const Step &unit)
{
    bool gaveUp = false;
    const bool ok = OmbrixADODB::WithRetry(
        routine, std::nullopt,
        [&](ErrorReport::Failure &f) {
            gaveUp = false;
            if (!openMain(f))
                return false;
            QSqlQuery q(OmbrixADODB::MainConnection());
            // IMMEDIATE takes the write lock at the start, so a busy database fails here, before
            // the unit has run, and not at its first write.
            if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                f = OmbrixADODB::DatabaseFailure(q.lastError());
                return false;
            }
            const Unit outcome = unit(f);
            if (outcome != Unit::Done) {
                q.exec(QStringLiteral("ROLLBACK"));
                gaveUp = outcome == Unit::GiveUp;
                // True here only ends the retries, since a GiveUp must not run again; the flag
                // still makes Run return false.
                return gaveUp;
            }
            if (!q.exec(QStringLiteral("COMMIT"))) {
                f = OmbrixADODB::DatabaseFailure(q.lastError());
                q.exec(QStringLiteral("ROLLBACK"));
                return false;
            }
            return true;
        },
        module);
    return ok && !gaveUp;
}

bool TableOpens(const QString &table)
{
    Recordset rs;
    return OmbrixADODB::OpenTableEdit(table, rs);
}

bool Exec(const QString &sql, const QVariantList &params, ErrorReport::Failure &f, Recordset *rs)
{
    return OmbrixADODB::ExecuteStep(sql, params, f, rs);
}

bool IsUniqueViolation(const ErrorReport::Failure &f)
{
    return f.description.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive)
        || f.number == -2067;
}
}
