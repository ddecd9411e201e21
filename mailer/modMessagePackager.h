#pragma once
#include "ErrorReport.h"
#include "IEmailProcessor.h"
#include "ReturnStatus.h"
#include <QSqlDatabase>
#include <QString>
#include <functional>

// The sender's process-wide state and its routines: windows, options, the configuration lock and
// the alarm intake. Packaging, dispatch and audit-trail upkeep plug in through tasks().
namespace modMessagePackager {
inline const QString kModule = QStringLiteral("modMessagePackager");
inline const QString kConnection = QStringLiteral("connPackager");

struct State {
    // The one flag: a packaging run or a result is being handled, or a client holds the lock.
    bool bPackagerLock = false;
    // The flag was taken by ConfigLock (a client's lock), not by the sender's own work.
    bool bClientLock = false;
    bool bMessageInterrupted = false;
    qint32 nInterruptedMsgID = 0;
    qint32 nInterruptedRetCode = 0;
    bool bAuditTrailAltered = false;
    // A send cycle is open (the pending messages are being walked).
    bool bSendCycleOpen = false;
    // A stop was requested: no new run or message starts; the message under way is finished.
    bool bStopping = false;
    // Counts the alarms read, for the log only.
    qint16 nNewAlarmRecNo = 0;
};
State &state();

// The work of packaging, dispatch and audit-trail upkeep. Each one left empty has a plain default:
// a packaging run switches the new-alarm timer off, a retries tick shows its time, the retries
// timer starts with the new-alarm timer on, results and the clearing requests are refused.
struct Tasks {
    std::function<void()> newAlarmTimerTask;          // runs with the lock clear
    std::function<void()> retriesTimerTask;
    std::function<void()> startRetriesTimer;
    std::function<void()> updateRetriesTimer;
    std::function<void(qint32 msgId, qint32 resultCode)> messageDone;
    std::function<bool(qint32 msgId)> dataEndWriting; // false: the mark was not stored
    // -1 every entry, else the message status to clear (0 Pending, 1 Success, 2 Fail).
    std::function<ReturnStatus(int status)> clearCurrentLog;
    std::function<ReturnStatus(qint64 msgId)> clearSelectedEntry;
    std::function<ReturnStatus(const QString &address, int port)> testServer;
};
Tasks &tasks();

// Start of the process: flags cleared, windows loaded.
void Main();
void mPackager_loadForms();
bool mPackager_isFormLoaded(const QString &name);
void mPackager_unloadAllForms();
bool mPackager_isEmailEnabled();
void mPackager_reloadOptions();
ReturnStatus mPackager_SendPendingMessages();
ReturnStatus mPackager_ConfigLock();
ReturnStatus mPackager_ConfigRelease();
// retStat_OK only when every alarm of the document is stored; otherwise none of them is.
ReturnStatus mPackager_PushAlarm(const QString &xmlParams);
// The same, naming in `notStored` (positions from 0, in document order) the alarms the database
// refused when it stored none of them (every alarm when it took no write at all). Empty for a
// document stored, for one that is not read (e-mail off, not a complete document) and for one
// without alarms.
ReturnStatus mPackager_PushAlarm(const QString &xmlParams, QList<qint32> &notStored);
// The packaging run's matching statement; its two values are the last NewAlarms ID it packages.
QString mPackager_matchingStatement();
ReturnStatus mPackager_TestServer(const QString &xmlParams);
ReturnStatus mPackager_ClearCurrentLog(const QString &xmlParams);
ReturnStatus mPackager_ClearSelectedEntry(const QString &xmlParams);
void mPackager_startRetriesTimer();
void mPackager_updateRetriesTimer();
void mPackager_messageDone(qint32 msgId, qint32 resultCode);
// The final "." of the message is about to be written: the message is marked so that a sender
// that ends before its answer records a try of unknown outcome (it may arrive twice) at its next start.
// False when the mark could not be stored: the "." must not go out then.
bool mPackager_dataEndWriting(qint32 msgId);
// The stop in order (SIGTERM, SIGINT): timers off, no new run or message; the one under way goes on.
void mPackager_Stop();
// The stop's end: the message still under way is ended (see IEmailProcessor::StopSending), a result
// a client's lock parked is recorded. True once nothing is left to record or to wait for.
bool mPackager_FinishStop();

// The timers' ticks.
void newAlarmTimerTick();
void retriesTimerTick();

// The sender's own connection on "Ombrix"; every statement of the packager runs on it.
bool openConnPackager(QString *error = nullptr);
void closeConnPackager();
QSqlDatabase connPackager();

// The loaded sending window, or null.
IEmailProcessor *emailProcessor();

// The packager's error report: shown without waiting, and logged.
void reportError(const ErrorReport::Failure &f, const QString &function);
}
