/*
 * Settles what happens to a polling queue row after a failed poll: its due time is moved on
 * quietly for another try, or an alarm is recorded and PollDB reschedules the row from now.
 * HandlePollFailure chooses from the failure code and the attempt count, working directly on the
 * engine's current item. RestartExhaustedRows is the sweep for rows of a site that have used up
 * their attempts. The quiet path runs through RescheduleOverdueItems, whose new times come from
 * RetryDueTime and GetRetryInterval.
 */
#include "PollFailures.h"
#include "Clock.h"
#include "OmbrixADODB.h"
#include "PollDB.h"
#include "QueueSql.h"
#include "QueueTime.h"
#include "RequestEngine.h"
#include "SettingsStore.h"
#include "SiteSetupRecord.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPollFailures, "ombrix.poller", QtInfoMsg)

namespace {
// The console's answers to a command it does not know carry no alarm.
bool unknownCommandAnswer(const QByteArray &buffer)
{
    // Matching starts at the second character, so both prefixes are looked for at index 1; an
    // empty buffer leaves an empty rest and gives false.
    const QByteArray rest = buffer.mid(1);
    return rest.startsWith("9999FF1B") || rest.startsWith("999FF54");
}

bool setQueueItemTime(qint64 id, const QDateTime &due)
{
    return OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Polling Queue] SET [Date & time] = ? WHERE [ID] = ?"),
                                        {QueueTime::minuteOf(due), id});
}
}

namespace PollFailures {
int CodeOfLinkFailure(int stringId)
{
    switch (stringId) {
    case 3691: return Busy;
    case 3688: return NoCarrier;
    case 3690: return NoDialTone;
    case 3689: return ModemError;
    case 3666:
    case 3669: return LinkTimeout;
    case 4725: return LineBreak;
    case 4730: return FramingError;
    case 4733: return ParityError;
    case 4735: return TransmitBufferFull;
    case 6117: return ReplyTimeout; // the link is gone: the reply never comes
    default: return 0;
    }
}

int GetRetryInterval(int period)
{
    // The smaller of the period's own minutes and the setting wins. With the setting at 15, period
    // 2 gives 10 and period 3 gives 15, not 30; text that is no number, zero or a negative value
    // counts as 15.
    const int own = period == 1 ? 5 : period == 2 ? 10 : period == 3 ? 30 : 60;
    bool ok = false;
    const int setting = SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("System"),
                                                  QStringLiteral("PollingRetryInterval"), QStringLiteral("15"))
                            .trimmed()
                            .toInt(&ok);
    return ok && setting > 0 ? qMin(own, setting) : qMin(own, 15);
}

QDateTime RetryDueTime(const QDateTime &due, int period, const QDateTime &now)
{
    // The interval in seconds. With 5 minutes and a row due at 10:00, now 10:02 gives 10:05, while
    // now 10:30 gives 10:35.
    const qint64 k = GetRetryInterval(period) * 60;
    const QDateTime moved = due.addSecs(k);
    // A row overdue by more than its interval waits the interval from now, not due again at once.
    return moved > now ? moved : now.addSecs(k);
}

bool RescheduleOverdueItems(qint32 siteId)
{
    Recordset rs;
    // Read once, so that rows are selected and moved against the same moment.
    const QDateTime now = Clock::now();
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [ID], [Date & time], [Period] FROM [Polling Queue]"
                                                    " WHERE [Site ID] = ? AND [Date & time] < ?"),
                                     rs, {siteId, now}))
        return false;
    for (; !rs.eof(); rs.moveNext()) {
        const QDateTime due = QueueSql::toDateTime(rs.value(1));
        // The first failed update ends the loop; rows before it have already been given their new
        // time.
        if (!setQueueItemTime(rs.integer(QStringLiteral("ID")), RetryDueTime(due, int(rs.integer(QStringLiteral("Period"))), now)))
            return false;
    }
    return true;
}

void HandlePollFailure(RequestEngine &engine, int code)
{
    RequestEngineState &s = engine.state();
    // A reference: the row loaded below and the status changes land in the engine's own state.
    PollingQueueItem &item = s.CurrentPollingItem;
    const qint32 site = CurrentSite().SiteID;
    // A failure before the first item is charged to the site's first marked row, on every kind of link.
    if (!item.Found) item = PollDB::GetCurrentQueueItem(site);
    if (!item.Found) {
        RescheduleOverdueItems(site);
        return;
    }
    // A bad reply gets no quiet retry, however many attempts are left: the row is rescheduled from
    // now at once.
    if (code == BadReply) {
        item.Status = QStringLiteral("3");
        if (!unknownCommandAnswer(s.ReplyBuffer)) engine.failures().recordAlarm(code);
        PollDB::RescheduleFromNow(item.ID, item.Period, item.CollectionTypeId);
        return;
    }
    item.Status = QStringLiteral("0");
    // With Retries at 2, attempts up to 2 retry quietly and the third goes on to the alarm. The
    // query in RestartExhaustedRows uses the opposite test, so the two must change together.
    if (item.Attempts <= item.Retries) {
        qCInfo(lcPollFailures) << "failure" << code << "of site" << site << "with attempts left";
        // Moves every overdue row of the site, not just the one that failed.
        RescheduleOverdueItems(site);
        return;
    }
    if (!unknownCommandAnswer(s.ReplyBuffer)) engine.failures().recordAlarm(code);
    PollDB::RescheduleFromNow(item.ID, item.Period, item.CollectionTypeId);
}

void RestartExhaustedRows(RequestEngine &engine, qint32 siteId)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [ID], [Period], [Collection Type ID] FROM [Polling Queue]"
                                                    " WHERE [Site ID] = ? AND [Attempts] > [Retries]"),
                                     rs, {siteId}))
        return;
    if (rs.eof()) return;
    // Recorded once before the loop, however many rows follow; a site without exhausted rows has
    // already returned.
    engine.failures().recordAlarm(RowsExhausted);
    for (; !rs.eof(); rs.moveNext())
        PollDB::RescheduleFromNow(rs.integer(QStringLiteral("ID")), int(rs.integer(QStringLiteral("Period"))),
                                  rs.integer(QStringLiteral("Collection Type ID")));
}
}
