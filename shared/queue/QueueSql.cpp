/*
 * Joins the queue's SQL to the clock, the driver's date values and the error log; the time
 * arithmetic itself is left to QueueTime.
 */
#include "QueueSql.h"
#include "Clock.h"
#include "Paths.h"
#include "QueueTime.h"
#include "modErrorLog.h"

namespace QueueSql {
QDateTime dueLimit() { return QueueTime::dueLimit(Clock::now()); }

// NULL and unreadable text both give an invalid QDateTime, so callers can test isValid(). A date
// without a time means midnight.
QDateTime toDateTime(const QVariant &v)
{
    if (v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    // The fixed layouts are tried first, from the fullest to the shortest, and general ISO text
    // last.
    QDateTime t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!t.isValid()) {
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            t = QDateTime(d, QTime(0, 0));
    }
    if (!t.isValid())
        t = QDateTime::fromString(s, Qt::ISODate);
    return t;
}

void logFailure(const QString &function, const QString &description)
{
    modErrorLog::LogError(Paths::programName(), QStringLiteral("PollDB:") + function,
                          QStringLiteral("Err: 0 Desc: ") + description, QString());
}

QDateTime neverAttempted() { return QDateTime(QDate(1999, 1, 1), QTime(0, 0)); }
}
