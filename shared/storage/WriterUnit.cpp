#include "WriterUnit.h"
#include "OmbrixADODB.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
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
    return OmbrixADODB::InTransaction(
        function,
        [&](ErrorReport::Failure &f) {
            WriterUnit unit;
            if (work(unit) && !unit.m_failed)
                return OmbrixADODB::Unit::Done;
            f = unit.m_failed ? unit.m_failure
                              : ErrorReport::Failure{QStringLiteral("Ombrix"), -2147467259,
                                                     QStringLiteral("The record could not be stored")};
            return OmbrixADODB::Unit::Failed;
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
    return run(function, [&](WriterUnit &u) { return u.exec(sql, params); });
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
