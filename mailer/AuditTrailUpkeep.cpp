// The audit trail's upkeep: limits, clearing requests, the server test, the retries timer, and the
// wiring of all the sender's work into modMessagePackager's hooks.
#include "EmailSettings.h"
#include "GeneralSettings.h"
#include "MessagePackaging.h"
#include "OmbrixADODB.h"
#include "StringTable.h"
#include "clsEmailOptions.h"
#include "frmSenderView.h"
#include "modMessagePackager.h"
#include "modUtilities.h"
#include <QLabel>
#include <QSqlQuery>

namespace modMessagePackager {
namespace {
void log(const QString &line) { modUtilities::WriteSenderLog(line, true); }

// Retries need both switches: e-mail as a whole and the retries option.
bool retriesWanted()
{
    return mPackager_isEmailEnabled() && EmailSettings::IsOn(gEmailOptions().MessageRetriesEnabled());
}
}

QString packagerText(int number) { return modUtilities::NormaliseText(LoadResString(number)); }

// Deletes messages with their alarm and recipient rows. Those rows go first because their ids are
// looked up in AuditTrail; with the messages deleted first the lookup would find nothing and the
// rows would stay behind. `where` is either empty or a clause with its leading space, and the same
// parameters serve all three statements. A failed statement skips the rest and gives
// packagerTransaction false.
bool deleteMessages(const QString &where, const QVariantList &params)
{
    return packagerTransaction([&] {
        const QString ids = QStringLiteral(" WHERE MsgID IN (SELECT MsgID FROM AuditTrail") + where + QLatin1Char(')');
        return packagerSql(QStringLiteral("DELETE FROM AuditTrail_Alarms") + ids, params)
            && packagerSql(QStringLiteral("DELETE FROM AuditTrail_Recepients") + ids, params)
            && packagerSql(QStringLiteral("DELETE FROM AuditTrail") + where, params);
    });
}

void mPackager_enforceAuditTrailLimit(quint8 status, qint32 limit)
{
    // The cut is the newest message beyond the `limit` newest of the status.
    Recordset rs;
    // With a limit of 3 and messages 10, 9, 8, 7 and 5 of this status, OFFSET 3 finds 7, so 7 and
    // 5 are deleted. Three or fewer messages give no row and nothing is deleted. A limit of 0 or
    // less finds the newest message and clears the whole status.
    if (!packagerSql(QStringLiteral("SELECT MsgID FROM AuditTrail WHERE MsgStatus = ? ORDER BY MsgID DESC "
                                    "LIMIT 1 OFFSET ?"),
                     {int(status), qMax(limit, 0)}, &rs)
        || rs.isEmpty())
        return;
    // The status is tested again so that older messages of other statuses stay.
    deleteMessages(QStringLiteral(" WHERE MsgStatus = ? AND MsgID <= ?"), {int(status), rs.integer("MsgID")});
}

// Pending messages (0) become failed ones (2) with text 2606 as the reason; the rows stay in the
// audit trail.
void failPendingMessages()
{
    packagerSql(QStringLiteral("UPDATE AuditTrail SET MsgStatus = 2, ErrorDescription = ? WHERE MsgStatus = 0"),
                {packagerText(2606)});
}

ReturnStatus clearCurrentLogTask(int status)
{
    const bool deleted = status < 0 ? deleteMessages(QString(), {})
                                    : deleteMessages(QStringLiteral(" WHERE MsgStatus = ?"), {status});
    if (!deleted) {
        log(QStringLiteral("CLEAR CURRENT LOG FAILED"));
        return retStat_Failed;
    }
    // Tells an open send cycle that rows have been deleted during its run; set only once the
    // deletion has succeeded.
    if (state().bSendCycleOpen)
        state().bAuditTrailAltered = true;
    log(QStringLiteral("CLEAR CURRENT LOG SUCCESS"));
    return retStat_OK;
}

ReturnStatus clearSelectedEntryTask(qint64 msgId)
{
    const QString failed = QStringLiteral("CLEAR SELECTED ENTRY FAILED");
    Recordset rs;
    // Looked up first, because a DELETE that matches no row also succeeds and an unknown id would
    // be logged as a success.
    if (!packagerSql(QStringLiteral("SELECT MsgID FROM AuditTrail WHERE MsgID = ?"), {msgId}, &rs)) {
        log(failed);
        return retStat_Failed;
    }
    if (rs.isEmpty()) {
        log(failed + QStringLiteral(" - Message ID: ") + QString::number(msgId) + QStringLiteral(" Does not Exist in Log"));
        return retStat_Failed;
    }
    if (!deleteMessages(QStringLiteral(" WHERE MsgID = ?"), {msgId})) {
        log(failed);
        return retStat_Failed;
    }
    if (state().bSendCycleOpen)
        state().bAuditTrailAltered = true;
    log(QStringLiteral("CLEAR SELECTED ENTRY SUCCESS"));
    return retStat_OK;
}

ReturnStatus testServerTask(const QString &address, int port)
{
    IEmailProcessor *p = emailProcessor();
    return p && p->TestServer(address, port) ? retStat_OK : retStat_Failed;
}

// One instance, made on first use and shared by the timer tasks, so the tick count lasts from one
// tick to the next.
RetriesState &retriesState()
{
    static RetriesState r;
    return r;
}

// The count starts at 0, so a full interval passes before the first automatic retry. The new-alarm
// timer is started in any case, the retries timer only when retries are wanted.
void startRetriesTimerTask()
{
    RetriesState &r = retriesState();
    r.sLastRetryInterval = gEmailOptions().RetryInterval();
    r.nRetriesTicks = 0;
    recordUnansweredDataEnds(); // before the first cycle could send them again
    modUtilities::EnableNewAlarmTimer(true);
    modUtilities::EnableRetriesTimer(retriesWanted());
}

void updateRetriesTimerTask()
{
    RetriesState &r = retriesState();
    if (retriesWanted()) {
        // With 7 ticks counted and the interval cut from 10 to 5, the next tick already sends.
        modUtilities::EnableRetriesTimer(true);
        // A new interval keeps the count of minutes already run.
        if (gEmailOptions().RetryInterval() != r.sLastRetryInterval)
            r.sLastRetryInterval = gEmailOptions().RetryInterval();
        return;
    }
    modUtilities::EnableRetriesTimer(false);
    // Retries switched on again later wait a full interval.
    r.nRetriesTicks = 0;
    r.sLastRetryInterval = gEmailOptions().RetryInterval();
}

void retriesTimerTask()
{
    if (frmSenderView *v = modUtilities::senderView())
        v->lblTime->setText(modUtilities::TimeText());
    RetriesState &r = retriesState();
    if (r.nRetriesTicks < 32767)
        ++r.nRetriesTicks;
    // With an interval of 5, four ticks return here and the fifth sends; an interval of 0 sends at
    // every tick.
    if (r.nRetriesTicks < General::numericValue(gEmailOptions().RetryInterval()))
        return;
    // Reset before the attempt, so a failed one also waits a full interval before the next.
    r.nRetriesTicks = 0;
    log(QStringLiteral("Retrying Automatic Timer.... Time: ") + modUtilities::TimeText());
    if (mPackager_SendPendingMessages() == retStat_OK)
        log(QStringLiteral("SENDING PENDING MESSAGES AUTOMATICALLY Successful"));
    else
        log(QStringLiteral("UNABLE TO SEND PENDING MESSAGES AUTOMATICALLY DUE TO EITHER EMAIL DISABLED BY THE USER OR "
                           "MessageSendProcess In PROGRESS"));
}

// Has to run before requests and timers are served, since the clearing requests fail while their
// hooks are empty. Running it again assigns the same functions.
void installPackaging()
{
    Tasks &t = tasks();
    t.newAlarmTimerTask = mPackager_newAlarmTimerTask;
    t.retriesTimerTask = retriesTimerTask;
    t.startRetriesTimer = startRetriesTimerTask;
    t.updateRetriesTimer = updateRetriesTimerTask;
    t.messageDone = handleMessageDone;
    t.dataEndWriting = markDataEnd;
    t.clearCurrentLog = clearCurrentLogTask;
    t.clearSelectedEntry = clearSelectedEntryTask;
    t.testServer = testServerTask;
}
}
