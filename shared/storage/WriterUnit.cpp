/*
 * Runs a writer's statements and keeps their failure for the transaction layer. The query methods
 * go through PreparedStatements and hand an error to note, which marks the unit as failed; run
 * then reads that mark to choose between commit and rollback. insertUnlessPresent needs no work
 * function: it builds one statement and runs it inside the open transaction or, without one, under
 * the retry loop. StoreValues prepares dates and codes in the form the rows hold.
 */
#include "WriterUnit.h"
#include "OmbrixADODB.h"
#include "PreparedStatements.h"
#include "StoredText.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// Returns false so that a caller can record and leave in one statement. A later success does not
// clear the mark; a later failure replaces the stored details.
bool WriterUnit::note(const QSqlError &e)
{
    m_failure = OmbrixADODB::DatabaseFailure(e);
    m_failed = true;
    return false;
}

bool WriterUnit::exists(const QString &sql, const QVariantList &params)
{
    QSqlError e;
    QSqlQuery *q = PreparedStatements::run(sql, params, &e);
    if (!q)
        return note(e);
    const bool found = q->next();
    // Ends the read once the answer is known, so the statement does not stay active with rows
    // still to fetch.
    q->finish();
    return found;
}

bool WriterUnit::exec(const QString &sql, const QVariantList &params)
{
    QSqlError e;
    if (!PreparedStatements::run(sql, params, &e))
        return note(e);
    return true;
}

QVariant WriterUnit::scalar(const QString &sql, const QVariantList &params)
{
    QSqlError e;
    QSqlQuery *q = PreparedStatements::run(sql, params, &e);
    if (!q) {
        note(e);
        return QVariant();
    }
    // The value is copied out before finish, which makes the query inactive.
    const QVariant v = q->next() ? q->value(0) : QVariant();
    q->finish();
    return v;
}

bool WriterUnit::rows(const QString &sql, QList<QVariantMap> &out, const QVariantList &params)
{
    out.clear();
    QSqlError e;
    QSqlQuery *q = PreparedStatements::run(sql, params, &e);
    if (!q)
        return note(e);
    while (q->next()) {
        const QSqlRecord r = q->record();
        QVariantMap row;
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i), r.value(i));
        out << row;
    }
    // next() returns false at the end of the rows and on an error alike, so only lastError tells
    // them apart. After such an error, out still holds the rows read so far.
    const QSqlError after = q->lastError();
    q->finish();
    if (after.isValid())
        return note(after);
    return true;
}

// SQLite keeps this id for the connection. An insert that added no row leaves the earlier id in
// place, and a failed query gives 0.
qint64 WriterUnit::lastInsertId()
{
    const QVariant v = scalar(QStringLiteral("SELECT last_insert_rowid()"));
    return v.toLongLong();
}

bool WriterUnit::run(const QString &function, const std::function<bool(WriterUnit &)> &work)
{
    return OmbrixADODB::InTransaction(
        function,
        [&](ErrorReport::Failure &f) {
            // A new unit for each attempt, so a failure from an earlier try cannot spoil the next.
            WriterUnit unit;
            // Checking m_failed as well catches work that ignored a failed exists or scalar and
            // still returned true.
            if (work(unit) && !unit.m_failed)
                return OmbrixADODB::Unit::Done;
            f = unit.m_failed ? unit.m_failure
                              : ErrorReport::Failure{QStringLiteral("Ombrix"), -2147467259,
                                                     QStringLiteral("The record could not be stored")};
            return OmbrixADODB::Unit::Failed;
        },
        QStringLiteral("dbUtil"));
}

// True means that the statement ran, also when a matching row was present and nothing was added.
bool WriterUnit::insertUnlessPresent(const QString &function, const QString &table, const QString &columns,
                                     const QVariantList &values, const QString &where, const QVariantList &whereParams)
{
    QString marks;
    for (int i = 0; i < values.size(); ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    const QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns + QStringLiteral(") SELECT ")
                      + marks + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ") + table + QStringLiteral(" WHERE ")
                      + where + QLatin1Char(')');
    // Bound in the order of the marks in the text: the SELECT list first, then the WHERE
    // condition.
    const QVariantList params = values + whereParams;
    if (OmbrixADODB::AreWritesHeld())
        return false;
    if (OmbrixADODB::TransactionDepth() > 0) {
        // Inside a unit: one statement is undone on its own when it fails, so it needs no
        // savepoint; it runs once and a failure is reported once.
        WriterUnit unit;
        if (unit.exec(sql, params))
            return true;
        return OmbrixADODB::ReportAfterUnit(unit.m_failure, QStringLiteral("dbUtil"), function);
    }
    // On its own: one statement is one write transaction of SQLite's.
    return OmbrixADODB::WithRetry(
        function, std::nullopt,
        [&](ErrorReport::Failure &f) {
            // Opening belongs to the attempt, so a failed open is handled like a failed statement.
            if (!OmbrixADODB::IsOpen()) {
                QString why;
                if (!OmbrixADODB::OpenConnection(QString(), &why)) {
                    f = ErrorReport::Failure{QStringLiteral("Ombrix"), -2147467259, why};
                    return false;
                }
            }
            WriterUnit unit;
            if (unit.exec(sql, params))
                return true;
            f = unit.m_failure;
            return false;
        },
        QStringLiteral("dbUtil"));
}

namespace StoreValues {
QDateTime date(const QDateTime &when)
{
    return when.isValid() ? when : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// For 23:59:40 the start is 23:59 and addSecs wraps to 00:00, which is below the start, so the
// upper bound moves to the next day. An unset time gives the first minute of day 0, matching what
// date() stores.
QVariantList minuteRange(const QDateTime &when)
{
    // Built as the stored text directly: no local-time conversion per record.
    const QDate day = when.isValid() ? when.date() : QDate(1899, 12, 30);
    const QTime start = when.isValid() ? QTime(when.time().hour(), when.time().minute()) : QTime(0, 0);
    const QTime next = start.addSecs(60);
    const QDate nextDay = next < start ? day.addDays(1) : day;
    return {StoredText::dateTime(day, start), StoredText::dateTime(nextDay, next)};
}

// The sign is added after padding, so it takes no digit's place; 123 stays "123".
QString twoDigits(int value)
{
    const QString digits = QString::number(std::abs(value)).rightJustified(2, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString fourDigits(int value)
{
    const QString digits = QString::number(std::abs(value)).rightJustified(4, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}
}
