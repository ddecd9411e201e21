#pragma once
#include "Recordset.h"
#include "ReturnStatus.h"
#include <QString>
#include <QVariantList>
#include <functional>

// Packaging, dispatch, retries and audit-trail upkeep of the sender: the work behind the hooks of
// modMessagePackager::tasks(). installPackaging() puts it there; the program does so at start.
namespace modMessagePackager {
inline constexpr qint32 kRootGroup = 2;
inline constexpr qint32 kAuditTrailLimit = 500;
// Loading a message for its hand-over is tried this often before the try counts as failed.
inline constexpr int kLoadTries = 3;
// A hand-over the sending window refuses (busy) is offered again this often, a second apart.
inline constexpr int kHandOverTries = 5;
inline constexpr int kHandOverRetryMs = 1000;
// NumberOfTries is an 8-bit count.
inline constexpr int kMaxNumberOfTries = 255;

void installPackaging();
// Back to the start: no cycle, no deferred result, the retries count at 0.
void resetPackaging();

// The open send cycle: the pending messages and the one in flight.
struct SendCycle {
    Recordset rsPendingMessages;
    qint32 inFlight = 0;  // the message handed over and waiting for its result, 0 none
    int inFlightTries = -1; // its NumberOfTries when it was handed over
    int handOverTries = 0; // refused offers of the message in flight
};
SendCycle &sendCycle();

struct RetriesState {
    qint16 nRetriesTicks = 0;
    QString sLastRetryInterval;
};
RetriesState &retriesState();

// Packaging (the new-alarm timer's run).
void mPackager_newAlarmTimerTask();
bool mPackager_collectSitesAncestors(qint64 lastAlarmId);
QString mPackager_getAncestorGroupIds(qint32 groupId);

// Dispatch and results.
void mPackager_prepareMessageToPass();
void handleMessageDone(qint32 msgId, qint32 resultCode);
// `detail`: why it failed, when the transport's own account is not at hand (results 2, 3, 5).
// True when written (or the row is gone); false when the database refused it: the result is kept.
// `triesBefore`: the row's NumberOfTries when the message went, when known (see MessageResult).
bool mPackager_updateAuditTrailMessage(qint32 msgId, const QString &status, qint32 resultCode,
                                       const QString &detail = QString(), int triesBefore = -1);
QString mPackager_getMessageResultText(qint32 resultCode);
QString mPackager_getDeviceTypeText(qint16 code);
// Opens the cycle on the pending messages and hands the first over; false when none is pending.
bool startSendCycle();
// A result that came while the sender's own work held the lock: handled once it is clear.
void deferResult(qint32 msgId, qint32 resultCode);
// Handles the deferred results once the lock is clear (from the event loop).
void flushDeferredResults();
// Reads the cycle's next message from the loop's next turn, while the one in flight waits for the
// answer to its end (the server's longest step).
void readNextAheadLater();

// The mark of a message whose final "." is going out: the start of its ErrorDescription while it
// is pending. An older database takes it as it is; the next result replaces it. A pending row that carries it
// is handed over again only once its try is recorded (recordUnansweredDataEnds).
inline const QString kDataEndMark =
    QStringLiteral("Sending: the end of the message went to the mail server; its answer is awaited.");
// What every later text of a message says once a try of it may have been delivered unheard.
inline const QString kMayArriveTwice =
    QStringLiteral(" (An earlier try may have been delivered: this message may arrive twice.)");
// False when the database refused the mark: the final "." is then held back.
bool markDataEnd(qint32 msgId);
// Before a cycle: a pending message still marked was cut off before its answer came; it may have
// been delivered, and it is recorded as a failed try of unknown outcome, to be sent again under
// the failure rule. False when the marks could not be read, or a result could not be written (it
// is kept): no cycle may start then.
bool recordUnansweredDataEnds();

// A result as it goes into its AuditTrail row.
struct MessageResult {
    qint32 msgId = 0;
    bool sent = false;        // status "1"
    bool retries = false;     // MessageRetriesEnabled, for a failure
    double maxRetries = 0;
    QString text;             // ErrorDescription
    int triesBefore = -1;     // the row's NumberOfTries when the message went; -1 not known
    bool earlierRun = false;  // read from the file an earlier run left
};
// Writes it in one statement; false (reported, the row unchanged) when the database refused it.
bool writeResult(const MessageResult &r);
// A result that could not be written: kept, and written again (from a second on, and before any
// cycle starts) until it lands; a send cycle follows.
void keepResult(const MessageResult &r);
// Writes the kept results in order; true when none is left.
bool writeKeptResults();
bool hasKeptResults();
// True when no result is kept, or every kept one is in the file the next start reads.
bool keptResultsAreSafe();
// The same for a stop: at most one attempt a second.
bool writeKeptResultsWhileStopping();
// A send cycle as soon as the kept results are written (a second from now at the earliest); after
// a failure the wait grows, up to a minute.
void sendCycleLater();
void sendCycleLaterAfterFailure();
void resetResultKeeping();

// Audit-trail upkeep.
void mPackager_enforceAuditTrailLimit(quint8 status, qint32 limit);
// Every pending message becomes Fail with text 2606.
void failPendingMessages();
// Deletes the AuditTrail rows `where` selects with their alarm and recipient rows, in one unit.
bool deleteMessages(const QString &where, const QVariantList &params);
ReturnStatus clearCurrentLogTask(int status);
ReturnStatus clearSelectedEntryTask(qint64 msgId);
ReturnStatus testServerTask(const QString &address, int port);

// Retries timer.
void startRetriesTimerTask();
void updateRetriesTimerTask();
void retriesTimerTask();

// Statements on the sender's own connection (reported and logged by the access layer on failure).
bool packagerSql(const QString &sql, const QVariantList &params = {}, Recordset *rs = nullptr);
// BEGIN IMMEDIATE ... COMMIT around work on that connection; rolled back when work or commit fails.
bool packagerTransaction(const std::function<bool()> &work);
// The text of a numbered string, normalised for a bound value.
QString packagerText(int number);
}
