/*
 * Deletes, resets and reschedules rows of [Polling Queue]. To skip an item,
 * PollingQueueList::SkipItem asks whether it is being polled, reads its period and schedule row
 * id, and passes both to RescheduleIdleItemFromNow. That works out the next due time by kind of
 * period and writes it through setIdleDueTime. The two getters answer -99 when they have no usable
 * value.
 */
#include "QueueUpkeep.h"
#include "Clock.h"
#include "MonthlyRule.h"
#include "OmbrixADODB.h"
#include "PollDB.h"
#include "QueueSql.h"
#include "QueueTime.h"

namespace {
// The last condition repeats the caller's check inside the write itself: a poller may have taken
// the row in between, and its item must not be moved. An item waiting in a running poll does
// match; it leaves that poll and starts again with no attempts counted.
const QString kIdleReset = QStringLiteral("UPDATE [Polling Queue] SET [Poll in Process] = 0, [Attempts] = 0,"
                                          " [Current Item Polling] = 0, [Date & time] = ?"
                                          " WHERE [ID] = ? AND [Current Item Polling] = 0");

bool setIdleDueTime(qint64 id, const QDateTime &t)
{
    return OmbrixADODB::ExecuteSqlNoRet(kIdleReset, {QueueTime::minuteOf(t), id});
}

// Returns false so that callers can log and leave in one statement. The routine name is fixed
// because its callers run only as part of RescheduleIdleItemFromNow.
bool failed(const QString &why)
{
    QueueSql::logFailure(QStringLiteral("RescheduleIdleItemFromNow"), why);
    return false;
}

bool scheduleMonthlyIdle(qint64 id, qint64 scheduleRowId)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Day-of-Month], [Day-of-Week], [Time-of-Day]"
                                                    " FROM [Collection-Type Setup Information] WHERE [ID] = ?"),
                                     rs, {scheduleRowId}))
        return false;
    if (rs.eof())
        return failed(QStringLiteral("No schedule row %1").arg(scheduleRowId));
    bool ok = false;
    const int dayOfMonth = rs.text(QStringLiteral("Day-of-Month")).trimmed().toInt(&ok);
    QString why;
    // The date handed over lies a month ahead; addMonths falls back to the month's last day, so 31
    // January gives 28 or 29 February. A day that is no number skips the call and ends in the
    // failure below with an empty reason.
    const auto due = ok ? PollDB::MonthlyDueTime(Clock::today().addMonths(1), dayOfMonth,
                                                 rs.text(QStringLiteral("Day-of-Week")),
                                                 rs.text(QStringLiteral("Time-of-Day")), &why)
                        : std::nullopt;
    if (!due)
        return failed(QStringLiteral("Schedule row %1 has no usable monthly day or time %2").arg(scheduleRowId).arg(why));
    return setIdleDueTime(id, *due);
}
}

namespace PollDB {
namespace Steps {
bool DeleteSiteQueueItems(qint32 siteId, ErrorReport::Failure &f)
{
    return OmbrixADODB::ExecuteStep(QStringLiteral("DELETE FROM [Polling Queue] WHERE [Site ID] = ? AND [Poll in Process] = 0"),
                                    {siteId}, f);
}
}

bool DeleteAllQueueItems() { return OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM [Polling Queue]")); }

// Clears the marks of every row, including one a poller is working on, so it belongs where no poll
// runs. Attempts and due times stay as they are.
bool ResetAllInProcessFlags()
{
    return OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Polling Queue] SET [Poll in Process] = 0, [Current Item Polling] = 0"));
}

bool DeleteOrphanQueueItems()
{
    // A site that is only marked removed still has its [Site Setup] row, so its items are not
    // orphans here.
    return OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM [Polling Queue] WHERE [Poll in Process] = 0"
                                                       " AND [Site ID] NOT IN (SELECT [Site ID] FROM [Site Setup])"));
}

bool DeleteSiteQueueItems(qint32 siteId)
{
    return OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM [Polling Queue] WHERE [Site ID] = ? AND [Poll in Process] = 0"),
                                        {siteId});
}

bool IsQueueItemBeingPolled(qint64 id)
{
    Recordset rs;
    // A failed read also gives false; the condition in kIdleReset still protects a row that is
    // being polled.
    return OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [ID] FROM [Polling Queue] WHERE [Current Item Polling] = 1 AND [ID] = ?"),
                                       rs, {id})
        && !rs.eof();
}

int GetQueueItemPeriod(qint64 id, const QString &dataType)
{
    Recordset rs;
    // The data type must match as well, so an id whose row now holds another type gives -99
    // instead of a foreign period.
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Period] FROM [Polling Queue] WHERE [ID] = ? AND [Data Type] = ?"),
                                     rs, {id, dataType})
        || rs.eof())
        return -99;
    bool ok = false;
    const int period = rs.text(QStringLiteral("Period")).trimmed().toShort(&ok);
    return ok ? period : -99;
}

// Despite the column's name, the value serves as scheduleRowId, which scheduleMonthlyIdle matches
// against [ID] of the schedule table. SkipItem passes -99 on unchecked.
qint64 GetQueueItemCollectionTypeId(qint64 id)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Collection Type Id] FROM [Polling Queue] WHERE [ID] = ?"), rs, {id})
        || rs.eof() || rs.value(0).isNull())
        return -99;
    return rs.integer(QStringLiteral("Collection Type Id"), -99);
}

// Keeps the clock time of due and moves at least one step, even when due still lies ahead: a daily
// item due tomorrow at 06:00 goes to the day after.
QDateTime NextClockTimeAfter(int period, const QDateTime &due, const QDateTime &now)
{
    const int step = period == Weekly ? 7 : 1;
    QDateTime next = due.addDays(step);
    if (next <= now) {
        // Jumps over the missed periods at once. Weekly, due on the 1st at 06:00, now the 17th at
        // 07:00: 16 / 7 = 2 gives the 15th, and the loop adds the last step to the 22nd.
        const qint64 periods = due.daysTo(now) / step;
        next = due.addDays(periods * step);
        while (next <= now)
            next = next.addDays(step);
    }
    return next;
}

bool RescheduleIdleItemFromNow(qint64 id, int period, qint64 scheduleRowId)
{
    // Everything above Weekly counts as monthly, so this test must stay ahead of the switch, whose
    // default would report success without moving the row.
    if (period > Weekly)
        return scheduleMonthlyIdle(id, scheduleRowId);
    const QDateTime now = Clock::now();
    switch (period) {
    case Every5Minutes:
    case Every10Minutes:
    case Every30Minutes:
    case Hourly: {
        // Only hourly rows have a minute setting to look up; the shorter periods pass an empty
        // text.
        const QString minutes = period == Hourly ? GetMinutesPastHour(scheduleRowId) : QString();
        const auto next = QueueTime::rescheduleFromNow(period, now, minutes);
        if (!next)
            return failed(QStringLiteral("Invalid minutes past the hour '%1' of schedule row %2").arg(minutes).arg(scheduleRowId));
        return setIdleDueTime(id, *next);
    }
    case Daily:
    case Weekly: {
        bool ok = false;
        const QDateTime due = GetQueueItemTime(id, &ok);
        if (!ok)
            return false;
        if (!due.isValid())
            return true; // no such row: nothing to move
        // Counted from the stored due time, not from now, so that a skipped item keeps its time of
        // day and, if weekly, its weekday.
        return setIdleDueTime(id, NextClockTimeAfter(period, due, now));
    }
    default:
        return true; // no period of its own: nothing to move
    }
}
}
