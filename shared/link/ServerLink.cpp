/*
 * Connects to a site through a separate communication server process that is driven over D-Bus.
 * open() starts the process, sets its properties and calls Connect without blocking; the link
 * becomes Open only when that call has returned 0 and a status event has reported the connection.
 * Requests go out through write(), and replies come back as events, each of which must be answered
 * to the server. m_status is the state shown to users of the link, m_serverState the progress of
 * the server's own connection, and m_gone marks a server that can no longer be called. close()
 * takes the connection down and releases the process and the data store.
 */
#include "ServerLink.h"
#include "DataStore.h"
#include "DataStoreEvents.h"
#include "GeneralSettings.h"
#include "GeneralText.h"
#include "ServerConnectArguments.h"
#include "ServerConnectStatus.h"
#include "SettingsStore.h"
#include "StringTable.h"
#include "TrellonServerExClient.h"
#include "TrellonServerExTypes.h"
#include "comm.h"
#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QCoreApplication>

Q_LOGGING_CATEGORY(lcServerLink, "ombrix.link.server", QtInfoMsg)

namespace {
// The limit of a call that returns at once (DirectZtSend) or soon (Abort, Disconnect).
constexpr int kCallMs = 15000;
// The server object could not be made (its process did not start or refused this client).
constexpr int kNotCreated = -1;

// The calls of a server that is no longer on the bus fail with one of these.
bool serverGone(const QDBusError &e)
{
    // These cases are reported as a lost link; other D-Bus errors are failures of the single call.
    switch (e.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::Disconnected:
    case QDBusError::NoServer: return true;
    default: return false;
    }
}

// A call that raises events while it runs (Disconnect): the events are answered meanwhile.
template <typename Reply>
void finishAnswering(Reply &reply, int ms)
{
    // A plain blocking wait would not deliver the server's events, while the server may be waiting
    // for their answers. The loop handles events in slices of 20 ms at most and gives up at the
    // deadline, even if the reply is still open.
    QDeadlineTimer deadline(ms);
    while (!reply.isFinished() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
}

ServerLink::ServerLink(const SiteSetupRecord &site, Options options) : m_site(site), m_options(std::move(options))
{
    m_outcomeLimit.setSingleShot(true);
    connect(&m_outcomeLimit, &QTimer::timeout, this, &ServerLink::outcomeTimedOut);
}

ServerLink::~ServerLink() { close(); }

QString ServerLink::defaultProgram()
{
    // The environment variable takes precedence over the client's default program, but a program
    // given in the options comes before both.
    const QString own = qEnvironmentVariable("OMBRIX_COMMSERVER_PROGRAM");
    return own.isEmpty() ? TrellonServerExClient::defaultProgram() : own;
}

LinkFactory ServerLink::over(LinkFactory others, Options options)
{
    // Both captures are copies held by the returned factory, so it can outlive this call. Sites it
    // does not serve go to the other factory, or give null when there is none.
    return [others = std::move(others), options](const SiteSetupRecord &site) -> std::unique_ptr<Link> {
        if (site.IsServerSite && !site.IsKelmoSite) return std::make_unique<ServerLink>(site, options);
        return others ? others(site) : nullptr;
    };
}

qint64 ServerLink::serverProcessId() const { return m_client ? m_client->process().processId() : 0; }

// Builds things in the order they depend on each other: process, event handlers, data store, event
// object, and Advise last, when everything that handles events is in place. A client left from an
// earlier attempt is used again. On failure it releases what was made before failOpen(), so a
// listener reacting to the failure finds nothing half-built.
bool ServerLink::startServer()
{
    if (m_client && m_client->proxy()) return true;
    m_client = std::make_unique<TrellonServerExClient>();
    QString error;
    const QString program = m_options.program.isEmpty() ? defaultProgram() : m_options.program;
    if (!m_client->start(program, m_options.startMs, &error, m_options.environment)) {
        release();
        failOpen(kNotCreated, StringTable::text(3699) + QStringLiteral(" Creation: ") + error);
        return false;
    }
    TrellonServerExProxy *p = m_client->proxy();
    connect(&m_client->process(), &QProcess::finished, this, &ServerLink::serverEnded);
    connect(p, &TrellonServerExProxy::OnConnectStatus, this, &ServerLink::onConnectStatus);
    connect(p, &TrellonServerExProxy::OnDirectZtReturn, this, &ServerLink::onDirectZtReturn);
    connect(p, &TrellonServerExProxy::OnDirectReturn, this, &ServerLink::onDirectReturn);

    m_store = std::make_unique<DataStore>();
    // Any result but 0 is a failure and is shown as unsigned hex, so -1 reads 0xFFFFFFFF.
    const int opened = m_store->OpenDataStore(m_options.dataSource);
    if (opened != 0) {
        release();
        failOpen(opened, StringTable::text(3699) + QStringLiteral(" DataStore: 0x")
                             + QString::number(quint32(opened), 16).toUpper());
        return false;
    }
    m_events = std::make_unique<DataStoreEvents>(*p, *m_store, m_site.SiteID, [this] { emit keptAlive(); });
    QDBusPendingReply<int> advised = p->Advise();
    advised.waitForFinished();
    if (advised.isError() || advised.value() != 0) {
        const QString why = advised.error().message();
        release();
        failOpen(kNotCreated, StringTable::text(3699) + QStringLiteral(" Advise: ") + why);
        return false;
    }
    return true;
}

// Runs on every open, because a server kept from an earlier attempt still has the old values. It
// must come before callConnect(): the initialisation string is emptied here and set there for
// modem sites only. The security code is blank unless the site has security enabled.
void ServerLink::setProperties()
{
    TrellonServerExProxy *p = m_client->proxy();
    p->setDLLUnitsLengthFine(olInches);
    p->setDLLUnitsLengthGross(olFeet);
    p->setDLLUnitsPressure(opPSI);
    p->setDLLUnitsTemperature(oteFahrenheit);
    p->setDLLUnitsVolume(ovGallons);
    p->setRetries(3);
    p->setAutoTimeOut(0);
    p->setPacketTimeOut(General::GetCommPacketTimeout());
    p->setInitializationString(QString());
    p->setEquipmentType(comm::GetServerEquipmentType(m_site.EquipmentType));
    p->setSiteName(General::MakeValidFileName(m_site.Label));
    p->setSecurityCode(m_site.SecurityEnabled != 0 ? m_site.SecurityCode : QString());
}

void ServerLink::open()
{
    // A link that is opening or open is left alone.
    if (m_status != LinkStatus::Closed) return;
    if (m_serverState != Idle) qCWarning(lcServerLink) << "ConnectToSite lIOState" << m_serverState << "should be 0-idle";
    m_gone = false;
    // Otherwise a failure without a text, such as a busy line, would show the reason of the
    // previous attempt.
    m_failure.clear();
    m_status = LinkStatus::Opening;
    emit stateChanged(m_status);
    // startServer() has already reported the failure and set the link to Closed.
    if (!startServer()) return;
    setProperties();
    callConnect();
}

void ServerLink::callConnect()
{
    TrellonServerExProxy *p = m_client->proxy();
    const ServerConnectArguments a = ServerConnectArguments::forSite(m_site);
    p->setConnectTimeOut(a.ConnectTimeOut);
    if (a.setInitializationString) p->setInitializationString(a.InitializationString);
    // The outcome is given up once the server's own connect time-out is well past.
    const int limitMs = (qMax(0, a.ConnectTimeOut) + m_options.marginSeconds) * 1000;
    // With a connect time-out of 60 and a margin of 30 seconds, the outcome limit is 90000 ms and
    // the call may take 100000 ms. The call's limit is put back to kCallMs once Connect has
    // returned.
    p->setTimeout(limitMs + 10000); // the outcome limit below comes first
    // Set before the call, because status events can arrive while Connect is still running; in the
    // idle state they would be ignored.
    m_serverState = Connecting;
    m_connectReturned = false;
    emit statusLine(a.line);
    // Not waited for here, so the event loop keeps running and the status events raised during the
    // connect can be answered.
    QDBusPendingReply<int> call = p->Connect(a.ConnectionType, a.CommResource, a.Address, a.Port, a.PhoneNumber, a.BaudRate,
                                             a.Parity, a.DataBits, a.StopBits, a.PostConnectPort);
    if (a.ConnectionType == oIP)
        SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("ConnectedSite"),
                                   QString::number(m_site.SiteID));
    m_outcomeLimit.start(limitMs);
    // The watcher belongs to this object, so its callback cannot run after the link is destroyed.
    auto *watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<int> r = *w;
        if (m_status != LinkStatus::Opening) return; // given up meanwhile
        connectReturned(r.isError() ? 0 : r.value(), r.isError() && serverGone(r.error()),
                        r.isError() ? r.error().message() : QString());
    });
}

// Ends the attempt for a vanished server, a failed call or a result other than 0, in that order. A
// result of 0 only means the attempt was accepted, so settle() decides whether the outcome is
// already known. Each failing branch sets the server state to Idle first, which makes late status
// events harmless to the state.
void ServerLink::connectReturned(int result, bool gone, const QString &error)
{
    m_connectReturned = true;
    // The calls from now on return at once.
    if (m_client && m_client->proxy()) m_client->proxy()->setTimeout(kCallMs);
    if (gone) {
        m_serverState = Idle;
        failOpen(kLinkGone, StringTable::text(6117));
        return;
    }
    if (!error.isEmpty()) {
        m_serverState = Idle;
        failOpen(-1, QStringLiteral("*") + StringTable::text(1006) + QStringLiteral("#-1:") + error);
        return;
    }
    if (result != 0) {
        m_serverState = Idle;
        emit connectStatus(QStringLiteral("objIO.Connect() RC: %1 %2").arg(result).arg(comm::GetConnectErrorText(result)));
        failOpen(result, comm::GetConnectErrorText(result));
        return;
    }
    settle();
}

// After Connect returned 0: connected, failed, or still waiting for the outcome.
void ServerLink::settle()
{
    // The Connect return and the status event can come in either order, and both lead here. If the
    // event comes first, nothing happens until the call returns; if the call returns first, the
    // state is still Connecting and the event finishes the job.
    if (!m_connectReturned || m_status != LinkStatus::Opening) return;
    if (m_serverState == Connected) {
        m_outcomeLimit.stop();
        m_status = LinkStatus::Open;
        emit stateChanged(m_status);
    } else if (m_serverState == Idle) {
        // Idle at this point means a status event ended the attempt. m_failure holds its reason
        // and is empty for a busy line or a missing dial tone.
        failOpen(kSocketTimeout, m_failure);
    }
}

// With the state Idle and the link Closed, a late Connect return or status event no longer opens
// the link. The Abort is sent without waiting for its result.
void ServerLink::outcomeTimedOut()
{
    if (m_status != LinkStatus::Opening) return;
    qCWarning(lcServerLink) << "no connect outcome from the server within its limit";
    m_serverState = Idle;
    if (m_client && m_client->proxy()) m_client->proxy()->Abort();
    failOpen(kSocketTimeout, StringTable::text(3696));
}

// The common end of a failed open. The status is Closed before fail() and stateChanged go out. A
// lost server also sets m_gone, so close() makes no more calls to it and serverEnded() does not
// report the loss again.
void ServerLink::failOpen(int number, const QString &text)
{
    m_outcomeLimit.stop();
    m_status = LinkStatus::Closed;
    if (number == kLinkGone) m_gone = true;
    fail(number, text);
    emit stateChanged(m_status);
}

// Feeds the event to the step function and passes on its results. The initialisation string is
// read from the server only for the one status whose line shows it, which saves a call for the
// others.
void ServerLink::onConnectStatus(uint id, int status, int)
{
    // The server answers property reads while it waits for this event's answer.
    const QString init = status == occInitializingModem ? m_client->proxy()->initializationString() : QString();
    const ServerStatusStep step = ServerConnectStatus::step(m_serverState, status, init);
    m_serverState = step.state;
    if (!step.line.isEmpty()) emit statusLine(step.line);
    // Kept for settle(), which may run only later, when Connect has returned.
    if (step.failed) m_failure = step.failure;
    // The status text: the step's line, or the reason a failed connect gives (busy and no dial
    // tone leave it as it was).
    if (!step.line.isEmpty()) emit connectStatus(step.line);
    else if (step.failed && !step.failure.isEmpty()) emit connectStatus(step.failure);
    if (step.keptAlive) emit keptAlive();
    // Answered before settle(), because the link becoming Open can make a listener send a request
    // at once, while the server would still be waiting for this answer.
    m_client->proxy()->AnswerOnConnectStatus(id, status, 0);
    settle();
}

void ServerLink::onDirectZtReturn(uint id, const QString &packet, int size, int)
{
    // Answered first: the reply may make the next request go out at once.
    m_client->proxy()->AnswerOnDirectZtReturn(id, packet, size, 0);
    // An empty packet stands for no reply. Latin-1 maps each character to one byte, the reverse of
    // the conversion in write(), so all byte values from 0 to 255 pass unchanged.
    if (size == 0) emit replyWaitEnded(); // the server's own reply wait ran out
    else emit bytesReceived(packet.toLatin1());
}

void ServerLink::onDirectReturn(uint id, const QString &packet, int size, int returnCode)
{
    // The return code is handed back with the answer; apart from that, only the size decides what
    // is reported.
    m_client->proxy()->AnswerOnDirectReturn(id, packet, size, returnCode);
    if (size == 0) emit replyWaitEnded();
    else emit bytesReceived(packet.toLatin1());
}

// Needs an open link. True means the server accepted the request; the reply arrives later through
// one of the return events. A refusal or an ordinary call error leaves the link open, while a
// vanished server closes it.
bool ServerLink::write(const QByteArray &bytes)
{
    if (m_status != LinkStatus::Open || !m_client || !m_client->proxy()) {
        fail(m_gone ? kLinkGone : kPortUnavailable, StringTable::text(6117));
        return false;
    }
    QDBusPendingReply<int> sent = m_client->proxy()->DirectZtSend(QString::fromLatin1(bytes), int(bytes.size()));
    sent.waitForFinished(); // returns at once: the reply comes as an event
    if (sent.isError()) {
        if (serverGone(sent.error())) {
            // With m_gone set, the end of the process is not reported a second time by
            // serverEnded(), and later writes fail with kLinkGone.
            m_gone = true;
            m_status = LinkStatus::Closed;
            fail(kLinkGone, StringTable::text(6117));
        } else {
            fail(-1, sent.error().message());
        }
        return false;
    }
    if (sent.value() != 0) {
        fail(sent.value(), QStringLiteral("DirectZtSend refused the request (%1)").arg(sent.value()));
        return false;
    }
    return true;
}

void ServerLink::serverEnded()
{
    // The loss has already been noticed and reported elsewhere.
    if (m_gone) return;
    // Also true while the link is still opening. When the link was closed, the end of the process
    // is noted but not reported.
    const bool wasOpen = m_status != LinkStatus::Closed;
    m_gone = true;
    m_serverState = Idle;
    m_outcomeLimit.stop();
    m_status = LinkStatus::Closed;
    if (!wasOpen) return;
    fail(kLinkGone, StringTable::text(6117));
    emit stateChanged(m_status);
}

void ServerLink::close()
{
    m_outcomeLimit.stop();
    if (m_client && m_client->proxy() && !m_gone) {
        // Set before the calls, so status events arriving meanwhile are read as part of the
        // disconnect and not as a connect result.
        m_serverState = Disconnecting;
        TrellonServerExProxy *p = m_client->proxy();
        // If Connect has not returned yet, its much longer limit is still in force and would hold
        // up the calls below.
        p->setTimeout(kCallMs);
        QDBusPendingReply<int> aborted = p->Abort();
        // The extra second lets the call's own limit of 15 seconds run out first. The two waits
        // together are bounded at about 32 seconds.
        finishAnswering(aborted, kCallMs + 1000);
        QDBusPendingReply<int> down = p->Disconnect();
        finishAnswering(down, kCallMs + 1000);
    }
    m_serverState = Idle;
    m_status = LinkStatus::Closed;
    release();
}

// Takes down what startServer() built, and can be called when only part of it exists. The event
// object goes first because it was given the proxy and the store.
void ServerLink::release()
{
    m_events.reset();
    if (m_store) m_store->CloseDataStore();
    m_store.reset();
    if (m_client) {
        // Cut before the client is released, so the server's expected end does not reach
        // serverEnded() as a lost link.
        m_client->process().disconnect(this);
        if (m_client->proxy()) m_client->proxy()->disconnect(this);
        m_client->release(10000);
    }
    m_client.reset();
}
