/*
 * Reacts to replies that do not come and links that fail: it writes communication alarms,
 * reschedules polled items and decides between retrying, redialling and giving up. The two step
 * methods work on counters and flags in the shared engine state, so the order of their tests
 * decides which remedy applies.
 */
#include "RequestFailures.h"
#include "AlarmWriters.h"
#include "Clock.h"
#include "DecodingContext.h"
#include "PollDB.h"
#include "EngineCore.h"
#include "RequestEngineHost.h"
#include "RequestEngineState.h"
#include "RequestQueue.h"
#include "SettingsStore.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "modErrorLog.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFailures, "ombrix.link")

int RequestFailures::redialLimit()
{
    const QString key = QStringLiteral("RedialLimit");
    const QString section = QStringLiteral("Modem");
    bool ok = false;
    const int n = SettingsStore::GetSetting(SettingsStore::kApp, section, key).trimmed().toInt(&ok);
    if (ok && n >= 0) return n;
    // Missing, unreadable or negative values are replaced by a stored 0, which failedLinkStep
    // takes as no redialling.
    SettingsStore::SaveSetting(SettingsStore::kApp, section, key, QStringLiteral("0"));
    return 0;
}

bool RequestFailures::recordAlarm(int code)
{
    RequestEngineState &s = m_engine.state();
    if (code == FailureBadReply) {
        const PollingQueueItem &item = s.CurrentPollingItem;
        // One alarm for each due time of an item: further bad replies to the same poll return
        // false, and the item's next due time lets an alarm through again.
        if (item.ID == m_lastBadReplyItem && item.DateTime == m_lastBadReplyDue) return false;
        m_lastBadReplyItem = item.ID;
        m_lastBadReplyDue = item.DateTime;
    }
    AlarmRecord alarm;
    alarm.Category = 99;
    alarm.AlarmType = code;
    alarm.SensorCategory = 0;
    alarm.State = 2;
    alarm.DateTime = Clock::now();
    // Must come before the insert, since the alarm record filled here does not name its site.
    parser::context().ParseSiteID = CurrentSite().SiteID;
    dbutil::InsertCurrentAlarm(alarm);
    ++m_written;
    qCInfo(lcFailures) << "communication alarm" << code << "for site" << CurrentSite().SiteID;
    return true;
}

void RequestFailures::pollFailure(int code)
{
    RequestEngineState &s = m_engine.state();
    const PollingQueueItem &item = s.CurrentPollingItem;
    if (!item.Found) return;
    recordAlarm(code);
    // Runs even when recordAlarm held back a repeated alarm, so the item moves on either way.
    PollDB::RescheduleFromNow(item.ID, item.Period, item.CollectionTypeId);
}

// Returns true when a time-out was dealt with. The cases run from special to general, and each
// early return keeps the later ones, with their alarm and retry count, from running.
bool RequestFailures::replyTimeoutStep()
{
    RequestEngineState &s = m_engine.state();
    RequestEngineHost &host = m_engine.host();
    RequestQueue &queue = m_engine.queue();
    const int limit = m_engine.replyTimeLimit();
    if (!s.bRequestInProcess) {
        if (s.SecondsSinceDataReceived > limit) s.SecondsSinceDataReceived = 0;
        return false;
    }
    // The limit itself still counts as waiting: with a limit of 30 the step acts at 31.
    if (s.bSendingRequest || s.SecondsSinceDataReceived <= limit) return false;

    const QString h = queue.head();
    const QString command = h.mid(1);
    if (host.replyTimedOut()) {
        s.SecondsSinceDataReceived = 0;
        s.bRequestInProcess = false;
        s.bPollingItemInProcess = false;
        return true;
    }
    if (parser::context().bNotJqxConsole
        && (command == QLatin1String("AD0") || command == QLatin1String("1G0") || command == QLatin1String("1E0")
            || command.startsWith(QLatin1String("A3")))) {
        // These commands may go unanswered on such a console, so a blank stands in for the reply.
        // The head must go before the next send, or the same command would be sent again.
        queue.removeHead();
        s.ReplyBuffer = " ";
        s.SecondsSinceDataReceived = 0;
        s.bRequestInProcess = false;
        m_engine.sendNextRequest();
        return true;
    }
    if (s.bBoxFirstReplyWatch) {
        // The console behind the box has not answered yet: not a link failure. Over the box's own
        // TCP link each time-out counts (the server's empty replies count where it reports them).
        if (!CurrentSite().IsServerSite) ++s.BoxFirstReplyCount;
        // Counts 1 to 3 reset the wait and try again; the fourth gives up.
        if (s.BoxFirstReplyCount > 3) {
            m_engine.boxFirstReplyFailed();
            return true;
        }
        s.SecondsSinceDataReceived = 0;
        s.ReplyBuffer.clear();
        s.bRequestInProcess = false;
        s.bPollingItemInProcess = false;
        return true;
    }
    const QString label = CurrentSite().Label;
    const QString place = QStringLiteral("tmrOneSecond.Timer");
    // bCommAlarm keeps a run of time-outs from raising an alarm each time; the retry steps below
    // run regardless.
    if (!s.bCommAlarm && !parser::context().bNotJqxConsole && !s.bBoxFirstReplyWatch) {
        s.bCommAlarm = true;
        if (h.startsWith(QLatin1Char('N'))) {
            host.batchCommError(host.batchReadWindowUp());
            queue.clear();
        }
        host.setStatus(StringTable::text(752));
        if (s.bModelCheckFoundM5) {
            s.bModelCheckFoundM5 = false;
            modErrorLog::LogError(label, place, StringTable::text(6264), QString());
        } else if (s.bModelCheckFoundM8) {
            s.bModelCheckFoundM8 = false;
            modErrorLog::LogError(label, place, StringTable::text(6267), QString());
        } else {
            m_engine.print(StringTable::text(3696));
            modErrorLog::LogError(label, place, StringTable::text(3696), QString());
        }
        recordAlarm(FailureReplyTimeout);
    }
    if (s.bStillProcessingCommand) {
        s.bStillProcessingCommand = false;
        host.closeStillProcessing();
    }
    if (s.TimeoutRedialCount > 0) {
        m_engine.terminate();
        return true;
    }
    // The third time-out closes the link and raises TimeoutRedialCount, so a further one ends in
    // terminate() above. The first two leave the link open.
    if (++s.ReplyTimeoutCount == 3) {
        ++s.TimeoutRedialCount;
        queue.clear();
        m_engine.closeLink();
        host.pause(10000);
        s.LinkState = LinkNone;
        m_engine.logAndDisplayError(place, StringTable::text(6268));
        host.pause(1000);
    }
    s.SecondsSinceDataReceived = 0;
    s.ReplyBuffer.clear();
    // With the flag cleared, whatever is still at the head of the queue can be sent again.
    s.bRequestInProcess = false;
    s.bPollingItemInProcess = false;
    return true;
}

// With a limit of 2, the first two failures each start a redial wait and the third stops the
// timer. With a limit of 0 the first failure stops it, without the message that redialling is used
// up.
void RequestFailures::failedLinkStep()
{
    RequestEngineState &s = m_engine.state();
    RequestEngineHost &host = m_engine.host();
    if (s.bStillProcessingCommand) {
        s.bStillProcessingCommand = false;
        host.closeStillProcessing();
    }
    m_engine.connectError(StringTable::text(3666));
    const int limit = redialLimit();
    if (limit < 1 || s.RedialCount >= limit) {
        if (limit >= 1) m_engine.print(StringTable::text(3668));
        m_engine.stopTimer();
        return;
    }
    s.LinkState = LinkRedialWait;
    ++s.RedialCount;
    s.RedialWaitTicks = 0;
    m_engine.print(StringTable::text(3667));
    s.SecondsSinceCommandSent = 0;
    s.SecondsSinceDataReceived = 0;
}
