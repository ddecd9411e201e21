#include "Clock.h"
#include "OmbrixADODB.h"
#include "PollDB.h"
#include "QueueSql.h"
#include "QueueTime.h"

namespace {
const QString kReset = QStringLiteral("UPDATE [Polling Queue] SET [Poll in Process] = 0, [Attempts] = 0,"
                                      " [Current Item Polling] = 0, ");

bool setDueTime(qint64 id, const QDateTime &t)
{
    return OmbrixADODB::ExecuteSqlNoRet(kReset + QStringLiteral("[Date & time] = ? WHERE [ID] = ?"),
                                        {QueueTime::minuteOf(t), id});
}

// [Minutes Past Hour] of an hourly row's schedule row. A row made without a schedule row
// (Collection Type Id 0, as the site configuration makes them) keeps the minute of its own due
// time, so it still moves on by the hour instead of staying due.
QString hourlyMinutes(qint64 id, qint64 collectionTypeId)
{
    if (collectionTypeId > 0) return PollDB::GetMinutesPastHour(collectionTypeId);
    const QDateTime due = PollDB::GetQueueItemTime(id);
    return due.isValid() ? QStringLiteral("%1").arg(due.time().minute(), 2, 10, QLatin1Char('0')) : QString();
}

bool failed(const QString &function, const QString &why)
{
    QueueSql::logFailure(function, why);
    return false;
}
}

namespace PollDB {
QString GetMinutesPastHour(qint64 collectionTypeId, bool *ok)
{
    Recordset rs;
    const bool read = OmbrixADODB::ExecuteSqlWRet(
        QStringLiteral("SELECT [Minutes Past Hour] FROM [Collection-Type Setup Information] WHERE [ID] = ?"), rs,
        {collectionTypeId});
    if (ok)
        *ok = read;
    if (!read || rs.eof())
        return QString();
    return rs.value(0).toString();
}

QDateTime GetNextPollTime(qint64 id, int period, qint64 collectionTypeId, QString *why)
{
    const auto fail = [&](const QString &text) {
        if (why)
            *why = text;
        return QDateTime();
    };
    if (period < 1 || period > 6)
        return fail(QStringLiteral("Period %1 has no periodic next time").arg(period));
    const QDateTime due = GetQueueItemTime(id);
    if (!due.isValid())
        return fail(QStringLiteral("No due time for queue row %1").arg(id));
    QString minutes;
    if (period == Hourly) {
        minutes = hourlyMinutes(id, collectionTypeId);
        if (minutes.isEmpty())
            return fail(QStringLiteral("No minutes past the hour for schedule row %1").arg(collectionTypeId));
    }
    const auto next = QueueTime::nextPollTime(period, due, Clock::now(), minutes);
    if (!next)
        return fail(QStringLiteral("Invalid minutes past the hour '%1' of schedule row %2").arg(minutes).arg(collectionTypeId));
    return *next;
}

bool ScheduleNextPoll(qint64 id, int period, qint64 collectionTypeId)
{
    if (period > 6)
        return ScheduleMonthlyPoll(id, collectionTypeId);
    QString why;
    const QDateTime next = GetNextPollTime(id, period, collectionTypeId, &why);
    if (!next.isValid())
        return failed(QStringLiteral("ScheduleNextPoll"), why);
    return setDueTime(id, next);
}

bool RescheduleFromNow(qint64 id, int period, qint64 collectionTypeId)
{
    if (period > 6)
        return ScheduleMonthlyPoll(id, collectionTypeId);
    switch (period) {
    case Every5Minutes:
    case Every10Minutes:
    case Every30Minutes:
    case Hourly: {
        QString minutes;
        if (period == Hourly) {
            minutes = hourlyMinutes(id, collectionTypeId);
            if (minutes.isEmpty())
                return failed(QStringLiteral("RescheduleFromNow"),
                              QStringLiteral("No minutes past the hour for schedule row %1").arg(collectionTypeId));
        }
        const auto next = QueueTime::rescheduleFromNow(period, Clock::now(), minutes);
        if (!next)
            return failed(QStringLiteral("RescheduleFromNow"),
                          QStringLiteral("Invalid minutes past the hour '%1' of schedule row %2").arg(minutes).arg(collectionTypeId));
        return setDueTime(id, *next);
    }
    case Daily:
    case Weekly: {
        // One period after the row's own due time, even when that has passed; a row due further
        // back comes to its clock time of the last period, so it is not due again and again.
        bool ok = false;
        const QDateTime due = GetQueueItemTime(id, &ok);
        if (!ok)
            return false;
        if (!due.isValid())
            return true; // no such row: nothing to move
        return setDueTime(id, QueueTime::moveOnFromDue(period, due, Clock::now()));
    }
    default:
        return true; // no period of its own: nothing to move
    }
}

bool ScheduleMonthlyPoll(qint64 id, qint64 collectionTypeId)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(
            QStringLiteral("SELECT [Day-of-Month], [Day-of-Week], [Time-of-Day] FROM [Collection-Type Setup Information]"
                           " WHERE [ID] = ?"),
            rs, {collectionTypeId}))
        return false;
    if (rs.eof())
        return failed(QStringLiteral("ScheduleMonthlyPoll"), QStringLiteral("No schedule row %1").arg(collectionTypeId));
    const QVariant dom = rs.value(0), dow = rs.value(1), tod = rs.value(2);
    if (dom.isNull() || dow.isNull() || tod.isNull())
        return failed(QStringLiteral("ScheduleMonthlyPoll"),
                      QStringLiteral("Schedule row %1 has no monthly day or time").arg(collectionTypeId));
    // Always the calendar month after the current one.
    QString why;
    bool domOk = false;
    const int dayOfMonth = dom.toString().trimmed().toInt(&domOk);
    if (!domOk)
        return failed(QStringLiteral("ScheduleMonthlyPoll"),
                      QStringLiteral("Schedule row %1 has an invalid day of month").arg(collectionTypeId));
    const auto due = MonthlyDueTime(Clock::today().addMonths(1), dayOfMonth, dow.toString(), tod.toString(), &why);
    if (!due)
        return failed(QStringLiteral("ScheduleMonthlyPoll"),
                      QStringLiteral("Schedule row %1: %2").arg(collectionTypeId).arg(why));
    return setDueTime(id, *due);
}
}
