/*
 * Holds the sender together around the work plugged in through tasks(): windows are loaded and
 * unloaded, timer ticks become task calls, and one lock keeps packaging apart from configuration
 * changes. mPackager_loadForms ties the two timers to the tick functions and the sending window's
 * results to mPackager_messageDone. State, tasks and windows live in function-local statics
 * without a mutex, so the calls belong on one thread. A task that is set replaces its default
 * wholly.
 */
#include "modMessagePackager.h"
#include "PackagerStatements.h"
#include "PreparedStatements.h"
#include "DataSourceConnection.h"
#include "OmbrixADODB.h"
#include "SoftVer.h"
#include "clsEmailOptions.h"
#include "frmEmailErrorsDialog.h"
#include "frmSenderView.h"
#include "modUtilities.h"
#include "Paths.h"
#include <QLabel>
#include <QPointer>
#include <memory>

namespace modMessagePackager {
namespace {
std::unique_ptr<frmSenderView> &senderView()
{
    static std::unique_ptr<frmSenderView> v;
    return v;
}
std::unique_ptr<IEmailProcessor> &processor()
{
    static std::unique_ptr<IEmailProcessor> p;
    return p;
}
void log(const QString &line) { modUtilities::WriteSenderLog(line, true); }
}

State &state()
{
    static State s;
    return s;
}

Tasks &tasks()
{
    static Tasks t;
    return t;
}

void Main()
{
    state().bPackagerLock = false;
    state().bClientLock = false;
    state().bMessageInterrupted = false;
    state().bAuditTrailAltered = false;
    state().bStopping = false;
    mPackager_loadForms();
}

void mPackager_loadForms()
{
    // The sender window first: writing a log line needs it.
    if (!senderView()) {
        senderView() = std::make_unique<frmSenderView>();
        senderView()->onNewAlarmTimer = [] { newAlarmTimerTick(); };
        senderView()->onRetriesTimer = [] { retriesTimerTick(); };
        // Loading the window opens the main connection and reads the product language.
        QString error;
        // A failed open is reported and loading goes on; only the language is then left unread.
        if (OmbrixADODB::OpenConnection(QString(), &error))
            SoftVer::GetLanguage();
        else
            reportError({Paths::programName(), 0, error}, QStringLiteral("mPackager_loadForms"));
    }
    // Without a factory no sending window is made, and emailProcessor() then gives null. A second
    // call finds the loaded window and makes no other.
    if (!mPackager_isFormLoaded(QStringLiteral("frmEmailProcessor")) && EmailProcessorRegistry::factory()) {
        processor() = EmailProcessorRegistry::factory()([](qint32 id, qint32 code) { mPackager_messageDone(id, code); });
        if (processor()) {
            if (QWidget *w = processor()->window())
                w->setObjectName(QStringLiteral("frmEmailProcessor"));
            log(QStringLiteral("Loading frmEmailProcessor"));
        }
    }
    senderView()->showMinimized();
    log(QStringLiteral("SenderView Form already loaded.  Just showing frmSenderView.."));
}

bool mPackager_isFormLoaded(const QString &name)
{
    if (name.compare(QStringLiteral("frmEmailProcessor"), Qt::CaseInsensitive) == 0)
        return processor() != nullptr;
    if (name.compare(QStringLiteral("frmSenderView"), Qt::CaseInsensitive) == 0)
        return senderView() != nullptr;
    if (name.compare(QStringLiteral("frmEmailErrorsDialog"), Qt::CaseInsensitive) == 0)
        return frmEmailErrorsDialog::current() != nullptr;
    return false;
}

// Takes the windows down in the reverse of loading, so that the sender window, which the log is
// written to, outlives the sending window.
void mPackager_unloadAllForms()
{
    // The most recently loaded first.
    if (frmEmailErrorsDialog *notice = frmEmailErrorsDialog::current())
        delete notice;
    processor().reset();
    if (senderView()) {
        senderView()->newAlarmTimer.stop();
        senderView()->retriesTimer.stop();
        // The window refuses a close until Unload has been called, so this comes before the reset.
        senderView()->Unload();
        senderView().reset();
    }
}

bool mPackager_isEmailEnabled() { return !gEmailOptions().ServerName().isEmpty(); }

void mPackager_reloadOptions()
{
    gEmailOptions().LoadData();
    mPackager_updateRetriesTimer();
}

// Sends nothing itself: it switches the new-alarm timer on, and a later tick starts the run. OK
// therefore means accepted, not sent.
ReturnStatus mPackager_SendPendingMessages()
{
    if (!mPackager_isEmailEnabled() || state().bSendCycleOpen || state().bStopping)
        return retStat_Failed;
    modUtilities::EnableNewAlarmTimer(true);
    return retStat_OK;
}

// Never waits: when a run, a result or another client holds the lock, the caller gets
// retStat_Failed at once and has to ask again.
ReturnStatus mPackager_ConfigLock()
{
    if (state().bPackagerLock) {
        log(QStringLiteral("CONFIG LOCKED FAILED"));
        return retStat_Failed;
    }
    state().bPackagerLock = true;
    state().bClientLock = true;
    log(QStringLiteral("CONFIG LOCKED SUCCESS"));
    return retStat_OK;
}

ReturnStatus mPackager_ConfigRelease()
{
    if (!state().bPackagerLock) {
        log(QStringLiteral("CONFIG RELEASE FAILED"));
        return retStat_Failed;
    }
    // The options are reloaded while the lock is still held, so that whatever runs after the
    // release works with the new ones.
    mPackager_reloadOptions();
    state().bPackagerLock = false;
    state().bClientLock = false;
    if (state().bMessageInterrupted) {
        // Cleared before the result is handed on, so that a result parked anew by the handler is
        // not wiped out. With message 41 and code 0 parked, the release calls
        // mPackager_messageDone(41, 0) once, with the lock already clear.
        state().bMessageInterrupted = false;
        log(QStringLiteral("MESSAGE PROCESSING CONTINUES"));
        mPackager_messageDone(state().nInterruptedMsgID, state().nInterruptedRetCode);
    }
    log(QStringLiteral("CONFIG RELEASE SUCCESS"));
    return retStat_OK;
}

void mPackager_startRetriesTimer()
{
    if (tasks().startRetriesTimer) {
        tasks().startRetriesTimer();
        return;
    }
    modUtilities::EnableRetriesTimer(true);
    modUtilities::EnableNewAlarmTimer(true);
}

void mPackager_updateRetriesTimer()
{
    if (tasks().updateRetriesTimer)
        tasks().updateRetriesTimer();
}

bool mPackager_dataEndWriting(qint32 msgId)
{
    // With no task set there is nothing to mark, so the answer is true and the final "." may go
    // out.
    return !tasks().dataEndWriting || tasks().dataEndWriting(msgId);
}

void mPackager_messageDone(qint32 msgId, qint32 resultCode)
{
    if (tasks().messageDone)
        tasks().messageDone(msgId, resultCode);
}

void newAlarmTimerTick()
{
    // A held lock skips the run; the timer stays on and tries again.
    if (state().bPackagerLock || state().bStopping)
        return;
    // A task that is set has to switch the timer off itself, as the return skips the default's
    // switch; otherwise the ticks go on.
    if (tasks().newAlarmTimerTask) {
        tasks().newAlarmTimerTask();
        return;
    }
    modUtilities::EnableNewAlarmTimer(false);
    if (senderView())
        senderView()->lblNewAlarm->setText(modUtilities::TimeText());
}

// Unlike the new-alarm tick, this one does not look at the lock: a retries task also runs while a
// client holds it.
void retriesTimerTick()
{
    if (state().bStopping)
        return;
    if (tasks().retriesTimerTask) {
        tasks().retriesTimerTask();
        return;
    }
    if (senderView())
        senderView()->lblTime->setText(modUtilities::TimeText());
}

bool openConnPackager(QString *error)
{
    // The guard runs only on a connection that opened. A false from it leaves the connection open,
    // so closeConnPackager is still the way to drop it.
    return OmbrixADODB::openNamedConnection(OmbrixADODB::kMainDsn, kConnection, QString(), error)
        && PackagerStatements::guard(kConnection, OmbrixADODB::kMainDsn, error);
}

void closeConnPackager()
{
    if (!QSqlDatabase::contains(kConnection))
        return;
    // Qt wants no query left on a connection that is removed, so the statements go first.
    PackagerStatements::release();
    PreparedStatements::clear(kConnection);
    // The false keeps database() from opening a closed connection just to close it. The handle is
    // a temporary, gone before removeDatabase, which warns while a copy is still alive.
    QSqlDatabase::database(kConnection, false).close();
    QSqlDatabase::removeDatabase(kConnection);
}

QSqlDatabase connPackager() { return QSqlDatabase::database(kConnection, false); }

// The pointer is only lent: mPackager_unloadAllForms destroys the object, so it should be fetched
// anew and not stored.
IEmailProcessor *emailProcessor() { return processor().get(); }

void reportError(const ErrorReport::Failure &f, const QString &function) { ErrorReport::report(f, kModule, function); }
}
