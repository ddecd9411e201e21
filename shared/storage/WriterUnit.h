#pragma once
#include "ErrorReport.h"
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

// One unit of a writer's work on the main connection, run by the access layer's transaction: on its
// own between BEGIN IMMEDIATE and COMMIT, so a duplicate check and the insert it allows cannot
// interleave with another program storing the same record; a failed attempt is rolled back and
// tried again after the random pause, the tenth failure reported once (module "dbUtil", the
// writer's name). Inside a running unit (a reply's dispatch) it is a savepoint of it: a failure
// rolls back only this unit's rows and is reported once.
class WriterUnit {
public:
    // Runs `work` as one unit; true when it committed. `work` returns false when a statement
    // failed (the unit is then rolled back and retried).
    static bool run(const QString &function, const std::function<bool(WriterUnit &)> &work);

    // Adds one row unless a row of the table matches `where`: one INSERT ... SELECT ... WHERE NOT
    // EXISTS statement run as a unit (the check and the insert cannot interleave with another
    // program's).
    static bool insertUnlessPresent(const QString &function, const QString &table, const QString &columns,
                                    const QVariantList &values, const QString &where, const QVariantList &whereParams);

    // True when the query returns a row; false with failed() set when it cannot run.
    bool exists(const QString &sql, const QVariantList &params = {});
    // Runs one statement; false when it fails.
    bool exec(const QString &sql, const QVariantList &params = {});
    // The first column of the first row (null when there is none or the query fails).
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // Every row of a query, as maps of column name to value.
    bool rows(const QString &sql, QList<QVariantMap> &out, const QVariantList &params = {});
    qint64 lastInsertId();
    bool failed() const { return m_failed; }

private:
    bool note(const class QSqlError &e);
    ErrorReport::Failure m_failure;
    bool m_failed = false;
};

namespace StoreValues {
// The minute a date-time falls in, [start, start + 1 min), as bound values: rows match to the minute.
QVariantList minuteRange(const QDateTime &when);
// The date as it is stored: an unset date-time is day 0 (1899-12-30 00:00).
QDateTime date(const QDateTime &when);
// A code in the "00" form ("05"; "-05" for -5).
QString twoDigits(int value);
// Decimal text with leading zeros to at least four digits ("-" in front when negative).
QString fourDigits(int value);
}
