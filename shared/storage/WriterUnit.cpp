#include "WriterUnit.h"
#include "OmbrixADODB.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
int t_depth = 0;

bool prepareAndRun(QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : params)
        q.addBindValue(OmbrixADODB::sqlValue(v));
    return q.exec();
}
}

bool WriterUnit::note(const QSqlQuery &q)
{
    m_failure = OmbrixADODB::DatabaseFailure(q.lastError());
    m_failed = true;
    return false;
}

bool WriterUnit::exists(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(OmbrixADODB::MainConnection());
    if (!prepareAndRun(q, sql, params))
        return note(q);
    return q.next();
}

bool WriterUnit::exec(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(OmbrixADODB::MainConnection());
    if (!prepareAndRun(q, sql, params))
        return note(q);
    return true;
}

QVariant WriterUnit::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(OmbrixADODB::MainConnection());
    if (!prepareAndRun(q, sql, params)) {
        note(q);
        return QVariant();
    }
    return q.next() ? q.value(0) : QVariant();
}

bool WriterUnit::rows(const QString &sql, QList<QVariantMap> &out, const QVariantList &params)
{
    out.clear();
    QSqlQuery q(OmbrixADODB::MainConnection());
    if (!prepareAndRun(q, sql, params))
        return note(q);
    while (q.next()) {
        const QSqlRecord r = q.record();
        QVariantMap row;
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i), r.value(i));
        out << row;
    }
    if (q.lastError().isValid())
        return note(q);
    return true;
}

qint64 WriterUnit::lastInsertId()
{
    const QVariant v = scalar(QStringLiteral("SELECT last_insert_rowid()"));
    return v.toLongLong();
}

bool WriterUnit::run(const QString &function, const std::function<bool(WriterUnit &)> &work)
{
    // A unit started inside another unit runs as part of it.
    if (t_depth > 0) {
        WriterUnit inner;
        return work(inner) && !inner.m_failed;
    }
    return OmbrixADODB::WithRetry(
        function, std::nullopt,
        [&](ErrorReport::Failure &f) {
            if (!OmbrixADODB::IsOpen()) {
                QString why;
                if (!OmbrixADODB::OpenConnection(QString(), &why)) {
                    f = ErrorReport::Failure{QStringLiteral("Ombrix"), -2147467259, why};
                    return false;
                }
            }
            QSqlQuery q(OmbrixADODB::MainConnection());
            if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                // Called inside a caller's own transaction: the unit is part of it.
                if (q.lastError().text().contains(QLatin1String("within a transaction"))) {
                    WriterUnit inner;
                    ++t_depth;
                    const bool ok = work(inner) && !inner.m_failed;
                    --t_depth;
                    f = inner.m_failure;
                    return ok;
                }
                f = OmbrixADODB::DatabaseFailure(q.lastError());
                return false;
            }
            WriterUnit unit;
            ++t_depth;
            const bool ok = work(unit) && !unit.m_failed;
            --t_depth;
            if (!ok) {
                f = unit.m_failed ? unit.m_failure
                                  : ErrorReport::Failure{QStringLiteral("Ombrix"), -2147467259,
                                                         QStringLiteral("The record could not be stored")};
                q.exec(QStringLiteral("ROLLBACK"));
                return false;
            }
            if (!q.exec(QStringLiteral("COMMIT"))) {
                f = OmbrixADODB::DatabaseFailure(q.lastError());
                q.exec(QStringLiteral("ROLLBACK"));
                return false;
            }
            return true;
        },
        QStringLiteral("dbUtil"));
}

bool WriterUnit::insertUnlessPresent(const QString &function, const QString &table, const QString &columns,
                                     const QVariantList &values, const QString &where, const QVariantList &whereParams)
{
    QString marks;
    for (int i = 0; i < values.size(); ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    const QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns + QStringLiteral(") SELECT ")
                      + marks + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ") + table + QStringLiteral(" WHERE ")
                      + where + QLatin1Char(')');
    const QVariantList params = values + whereParams;
    if (t_depth > 0) {
        WriterUnit inner;
        return inner.exec(sql, params);
    }
    return OmbrixADODB::WithRetry(
        function, std::nullopt,
        [&](ErrorReport::Failure &f) {
            if (!OmbrixADODB::IsOpen()) {
                QString why;
                if (!OmbrixADODB::OpenConnection(QString(), &why)) {
                    f = ErrorReport::Failure{QStringLiteral("Ombrix"), -2147467259, why};
                    return false;
                }
            }
            WriterUnit unit;
            if (!unit.exec(sql, params)) {
                f = unit.m_failure;
                return false;
            }
            return true;
        },
        QStringLiteral("dbUtil"));
}

namespace StoreValues {
QDateTime date(const QDateTime &when)
{
    return when.isValid() ? when : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QVariantList minuteRange(const QDateTime &when)
{
    // Built as the stored text directly: no local-time conversion per record.
    const QDate day = when.isValid() ? when.date() : QDate(1899, 12, 30);
    const QTime start = when.isValid() ? QTime(when.time().hour(), when.time().minute()) : QTime(0, 0);
    const QTime next = start.addSecs(60);
    const QDate nextDay = next < start ? day.addDays(1) : day;
    const QString format = QStringLiteral("HH:mm:ss");
    return {day.toString(Qt::ISODate) + QLatin1Char(' ') + start.toString(format),
            nextDay.toString(Qt::ISODate) + QLatin1Char(' ') + next.toString(format)};
}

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
