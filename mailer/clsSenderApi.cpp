/*
 * Carries out the API calls by handing them to modMessagePackager, whose shared state holds the
 * locks. Create() and the destructor frame that work: connection, timers and options at the start,
 * the reverse at the end. The object itself remembers only which client it serves.
 */
#include "clsSenderApi.h"
#include "clsEmailOptions.h"
#include "modMessagePackager.h"
#include "modUtilities.h"

namespace mp = modMessagePackager;

namespace {
void log(const QString &line) { modUtilities::WriteSenderLog(line, true); }
}

std::unique_ptr<clsSenderApi> clsSenderApi::Create(QString *error)
{
    // Opened before anything else, so a failure returns with no timer started and no object made.
    if (!mp::openConnPackager(error))
        return nullptr;
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<clsSenderApi> api(new clsSenderApi);
    mp::state().nNewAlarmRecNo = 0;
    log(QStringLiteral("Initializing Sender API.."));
    modUtilities::SetNewAlarmTimerInterval(1000);
    modUtilities::EnableNewAlarmTimer(false);
    modUtilities::SetRetriesTimerInterval(60000);
    gEmailOptions().LoadData();
    // One second after creation a packaging run picks up what earlier runs left.
    mp::mPackager_startRetriesTimer();
    return api;
}

clsSenderApi::~clsSenderApi()
{
    log(QStringLiteral("Destroying Sender API.."));
    // Both timers are stopped before the connection closes, so that neither fires into a closed
    // one.
    modUtilities::EnableRetriesTimer(false);
    modUtilities::EnableNewAlarmTimer(false);
    mp::closeConnPackager();
    mp::mPackager_unloadAllForms();
}

QVariant clsSenderApi::Connect()
{
    mp::mPackager_loadForms();
    return QVariant();
}

QVariant clsSenderApi::Disconnect()
{
    // Stops the retries timer alone; the connection and the windows stay until the object is
    // destroyed.
    modUtilities::EnableRetriesTimer(false);
    return QVariant();
}

ReturnStatus clsSenderApi::PushAlarm(QString &xmlParams) { return mp::mPackager_PushAlarm(xmlParams); }
ReturnStatus clsSenderApi::PushAlarmNamingUnstored(const QString &xmlParams, QList<qint32> &notStored)
{
    return mp::mPackager_PushAlarm(xmlParams, notStored);
}
ReturnStatus clsSenderApi::SendPendingMessages() { return mp::mPackager_SendPendingMessages(); }
ReturnStatus clsSenderApi::ConfigLock() { return mp::mPackager_ConfigLock(); }
ReturnStatus clsSenderApi::ConfigRelease()
{
    // Only the client's own lock: the flag of the sender's own packaging is not the client's to free.
    if (mp::state().bPackagerLock && !mp::state().bClientLock) {
        log(QStringLiteral("CONFIG RELEASE FAILED - THE LOCK IS THE SENDER'S OWN WORK"));
        return retStat_Failed;
    }
    return mp::mPackager_ConfigRelease();
}
ReturnStatus clsSenderApi::TestServer(const QString &xmlParams) { return mp::mPackager_TestServer(xmlParams); }
ReturnStatus clsSenderApi::ClearCurrentLog(const QString &xmlParams) { return mp::mPackager_ClearCurrentLog(xmlParams); }
ReturnStatus clsSenderApi::ClearSelectedEntry(const QString &xmlParams)
{
    return mp::mPackager_ClearSelectedEntry(xmlParams);
}

// The first caller claims an object that has no client. If ":1.5" calls first it is kept and
// accepted, and ":1.6" is refused from then on.
bool clsSenderApi::AcceptCaller(const QString &caller)
{
    if (m_client.isEmpty())
        m_client = caller;
    return caller == m_client;
}

void clsSenderApi::ClientGone()
{
    // Without a client lock nothing is released, so a lock held by the sender's own packaging
    // stays in place.
    if (!mp::state().bClientLock)
        return;
    log(QStringLiteral("CONFIG LOCK RELEASED - THE CLIENT HAS GONE"));
    mp::mPackager_ConfigRelease();
}
