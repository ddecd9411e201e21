/*
 * Accepts console calls over TCP, queues them by ticket and hands one at a time to the call
 * session. A new connection goes through admission into the waiting list, and the first on the
 * list is adopted as the call's socket once the line is free. Bytes that arrive then go to the
 * session. Ending a call resets the shared dial-in state, makes sure the server listens and queues
 * the start of the next call. A socket's handlers are disconnected before it is dropped, so that
 * an abort cannot call back into the list being changed.
 */
#include "DialInTcpListener.h"
#include "DialInSession.h"
#include "Clock.h"
#include "SettingsStore.h"
#include "SiteManagerSettings.h"
#include "SiteManagerState.h"
#include "StringTable.h"
#include "modErrorLog.h"
#include "modModelessMsgBox.h"
#include <QTcpServer>
#include <algorithm>
#include <QTcpSocket>

namespace {
const QString kSystem = QStringLiteral("System");
QString read(const QString &key) { return SettingsStore::GetSetting(SettingsStore::kApp, kSystem, key); }
// Read from the settings on each call, so a change counts without a restart of the listener. A
// missing or non-numeric entry counts as off, as does any number but 1.
bool tcpPathOn() { return General::leadingNumber(read(QStringLiteral("0DialInTCPEnabled"))).value_or(0) == 1; }
}

DialInTcpListener::DialInTcpListener(DialInState &dialIn, SiteManagerState &state, DialInCallSession &session,
                                     Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_d(dialIn)
    , m_s(state)
    , m_session(session)
    , m_hooks(std::move(hooks))
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &DialInTcpListener::ConnectionRequest);
}

// The sockets are dropped here, while the log and the caller tickets still exist; members are
// destroyed only after this body.
DialInTcpListener::~DialInTcpListener() { closeSocket(QStringLiteral("The site manager ends.")); }

bool DialInTcpListener::connected() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }

bool DialInTcpListener::isListening() const { return m_server->isListening(); }

// Bytes are dropped silently when no connected call socket exists.
void DialInTcpListener::SendData(const QByteArray &bytes)
{
    if (connected())
        m_socket->write(bytes);
}

// Deletion is deferred because this can run inside a signal handler of the same socket. Handlers
// must be disconnected first where there are any, since abort() can emit disconnected.
void DialInTcpListener::release(QTcpSocket *socket)
{
    socket->abort();
    socket->deleteLater();
}

void DialInTcpListener::closeSocket(const QString &why)
{
    // The server closes first, so no new caller is taken while the list is emptied.
    m_server->close();
    const QDateTime now = Clock::now();
    for (const Waiting &w : std::as_const(m_waiting)) {
        // Without this, abort() could reach dropWaiting(), which erases from the list this loop
        // walks.
        w.socket->disconnect(this);
        release(w.socket);
        m_log.cut(w.address.toString(), QStringLiteral("It waited for the line. ") + why);
        m_callers.keep(w.address, w.ticket, now);
    }
    m_waiting.clear();
    // m_callPeer is set only for a call taken from the waiting list, so a socket without it is
    // closed without a log entry.
    if (!m_callPeer.isNull() && m_socket)
        m_log.cut(m_callPeer.toString(), QStringLiteral("Its call was up. ") + why);
    m_callPeer.clear();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
}

QList<QHostAddress> DialInTcpListener::waitingCallers() const
{
    QList<QHostAddress> out;
    for (const Waiting &w : m_waiting)
        out << w.address;
    return out;
}

// Port 0 stands for an unusable setting and is refused here, because QTcpServer would take it as a
// request for any free port.
bool DialInTcpListener::listen(QString *error)
{
    if (m_localPort == 0 || !m_server->listen(QHostAddress::Any, m_localPort)) {
        *error = m_localPort == 0 ? QStringLiteral("no port") : m_server->errorString();
        return false;
    }
    return true;
}

// Saving "0" turns the path off, so later checks of tcpPathOn() do not try the same failing port
// again.
void DialInTcpListener::failStart()
{
    modModelessMsgBox::ModelessMsgBox(StringTable::text(6010), 0, QStringLiteral("Ombrix"));
    m_server->close();
    SettingsStore::SaveSetting(SettingsStore::kApp, kSystem, QStringLiteral("0DialInTCPEnabled"), QStringLiteral("0"));
}

void DialInTcpListener::InitializeTCPDialIn()
{
    if (!tcpPathOn()) {
        closeSocket(QStringLiteral("The TCP dial-in was switched off."));
        return;
    }
    // The old listener must end first: listen() fails on a server that is already listening.
    closeSocket(QStringLiteral("The TCP dial-in was started again."));
    const auto port = General::leadingNumber(read(QStringLiteral("0DialInTCPPort")));
    // Ports outside 1 to 65535 become 0, which makes listen() fail: "20001" is kept, "70000" ends
    // in failStart().
    m_localPort = (port && *port >= 1 && *port <= 65535) ? quint16(*port) : 0;
    QString error;
    if (!listen(&error))
        failStart();
}

void DialInTcpListener::ConnectionRequest()
{
    // One signal may stand for several pending connections, so the queue is drained, and all are
    // ranked by ticket before one is served.
    while (QTcpSocket *socket = m_server->nextPendingConnection())
        admit(socket);
    serveNext();
}

void DialInTcpListener::admit(QTcpSocket *socket)
{
    // The server owns its sockets at first; taking them over keeps their lifetime apart from the
    // server's.
    socket->setParent(this);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        release(socket); // gone before it was looked at
        return;
    }
    const QHostAddress address = DialInCallers::canonical(socket->peerAddress());
    const QDateTime now = Clock::now();
    Waiting w{socket, address, m_callers.ask(address, now)};
    const auto same = std::find_if(m_waiting.begin(), m_waiting.end(), [&address](const Waiting &o) { return o.address == address; });
    if (same != m_waiting.end()) {
        // One place an address: the newer call takes it over, with its ticket.
        w.ticket = same->ticket;
        same->socket->disconnect(this);
        release(same->socket);
        m_waiting.erase(same);
        m_log.cut(address.toString(), QStringLiteral("It waited for the line; a newer call from its address took its place."));
    } else if (m_waiting.size() >= kMaxWaiting) {
        // A copy, because removeLast() destroys the entry. With a last ticket of 20, a newcomer
        // with 25 is refused and one with 12 takes the place.
        const Waiting last = m_waiting.last();
        if (last.ticket < w.ticket) {
            release(socket);
            m_log.refused(address.toString(),
                          QStringLiteral("The line was busy and %1 callers waited, each of whose addresses asked before it; "
                                         "its address keeps its turn for its next call.")
                              .arg(kMaxWaiting));
            m_callers.keep(address, w.ticket, now);
            return;
        }
        m_waiting.removeLast();
        last.socket->disconnect(this);
        release(last.socket);
        m_log.cut(last.address.toString(),
                  QStringLiteral("It waited for the line; a caller whose address asked before it took its place. "
                                 "Its address keeps its turn for its next call."));
        m_callers.keep(last.address, last.ticket, now);
    }
    insertWaiting(w);
}

void DialInTcpListener::insertWaiting(const Waiting &w)
{
    // Finds the first entry with a higher ticket, so the list stays sorted: with 3, 5 and 9
    // waiting, ticket 7 goes before 9.
    const auto at = std::upper_bound(m_waiting.begin(), m_waiting.end(), w.ticket,
                                     [](quint64 t, const Waiting &o) { return t < o.ticket; });
    m_waiting.insert(at, w);
    QTcpSocket *socket = w.socket;
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        dropWaiting(socket, QStringLiteral("It sent before it was asked, which no console does."));
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { dropWaiting(socket, QString()); });
}

void DialInTcpListener::dropWaiting(QTcpSocket *socket, const QString &why)
{
    const auto it = std::find_if(m_waiting.begin(), m_waiting.end(), [socket](const Waiting &w) { return w.socket == socket; });
    // A socket no longer on the list is ignored, so a late signal does nothing.
    if (it == m_waiting.end())
        return;
    const Waiting w = *it;
    m_waiting.erase(it);
    socket->disconnect(this);
    release(socket);
    if (!why.isEmpty())
        m_log.cut(w.address.toString(), QStringLiteral("It waited for the line. ") + why);
    m_callers.keep(w.address, w.ticket, Clock::now());
}

// Does nothing while a call is up or nobody waits, so it may be called at any time, also from the
// queued call in Close().
void DialInTcpListener::serveNext()
{
    if (m_socket || m_d.bDialInCallUp || m_waiting.isEmpty())
        return;
    const Waiting w = m_waiting.takeFirst();
    QTcpSocket *socket = w.socket;
    // Removes the waiting handlers; otherwise the first bytes of the call would also run
    // dropWaiting().
    socket->disconnect(this);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        // It left before its turn: its address keeps the turn, and the next one is served.
        release(socket);
        m_callers.keep(w.address, w.ticket, Clock::now());
        // Each round has taken one entry off the list, so the recursion ends after at most as many
        // rounds as callers waited.
        serveNext();
        return;
    }
    // The socket is in place before callUp(), so SendData() works as soon as the session starts.
    adopt(socket);
    m_callPeer = w.address;
    m_d.sCaller = w.address.toString();
    if (m_hooks.modemPortOpen && m_hooks.modemPortOpen() && m_hooks.closeModemPort)
        m_hooks.closeModemPort();
    m_session.callUp(1);
}

void DialInTcpListener::adopt(QTcpSocket *socket)
{
    m_socket = socket;
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &DialInTcpListener::DataArrival);
    connect(socket, &QTcpSocket::disconnected, this, &DialInTcpListener::Close);
    connect(socket, &QTcpSocket::errorOccurred, this, &DialInTcpListener::socketError);
}

void DialInTcpListener::DataArrival()
{
    if (!m_socket)
        return;
    const QByteArray text = m_socket->readAll();
    m_d.nDialInSilenceSeconds = 0;
    m_d.sPrevTCPData = m_d.sLastTCPData;
    m_d.sLastTCPData = text;
    // The last two chunks are joined so that a marker cut in two is found: "S01" followed by "000"
    // matches.
    if (m_d.bJQXRelayActive && (m_d.sPrevTCPData + m_d.sLastTCPData).contains("S01000")) {
        m_d.sPrevTCPData.clear();
        m_d.sLastTCPData.clear();
        Close();
        m_s.bRebuildSiteTree = true;
    }
    m_session.AssembleDialInReply(text);
}

void DialInTcpListener::Close()
{
    if (!m_callPeer.isNull()) {
        // An address that has had the line goes behind every caller that waits.
        const auto again = std::find_if(m_waiting.begin(), m_waiting.end(), [this](const Waiting &w) { return w.address == m_callPeer; });
        if (again != m_waiting.end()) {
            // The entry is appended directly, since its handlers are already connected and
            // insertWaiting() would connect them a second time.
            Waiting w = *again;
            m_waiting.erase(again);
            w.ticket = m_callers.next();
            m_waiting.append(w);
        }
        m_callPeer.clear();
    }
    if (m_socket) {
        QTcpSocket *s = m_socket;
        // Cleared before the socket is closed, so that connected() is false and serveNext() sees a
        // free line.
        m_socket = nullptr;
        s->disconnect(this);
        s->disconnectFromHost();
        s->deleteLater();
    }
    m_d.bDialInCallUp = false;
    m_s.nDialInSiteId = -99;
    m_d.nDialInStep = 0;
    m_d.bJQXRelayActive = false;
    m_s.bRebuildSiteTree = true;
    m_s.bDialinStarted = false;
    if (!m_d.bParsingAlarmQueue && m_hooks.unloadStatusBox)
        m_hooks.unloadStatusBox();
    listenAgain();
    if (m_hooks.InitializeModemDialIn)
        m_hooks.InitializeModemDialIn();
    // The next caller once the handlers that ended this call have returned.
    QMetaObject::invokeMethod(this, &DialInTcpListener::serveNext, Qt::QueuedConnection);
}

void DialInTcpListener::listenAgain()
{
    // The listener stays only while the TCP path is on.
    if (!tcpPathOn()) {
        closeSocket(QStringLiteral("The TCP dial-in was switched off."));
        return;
    }
    // The server normally goes on listening during a call; this is for a call that began after
    // closeSocket() had closed it. The port is the one read by the last InitializeTCPDialIn().
    if (!m_server->isListening()) {
        QString error;
        if (!listen(&error))
            failStart();
    }
}

void DialInTcpListener::socketError()
{
    // A peer that closes is the end of its call, not an error.
    if (!m_socket || m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    Error(int(m_socket->error()), m_socket->errorString(), QStringLiteral("wskTCPComm"));
}

void DialInTcpListener::Error(int number, const QString &description, const QString &source)
{
    const QString text = QStringLiteral("Err #%1\r\nDesc: %2\r\nScode:%3\r\nSource:%4\r\n")
                             .arg(number)
                             .arg(description)
                             .arg(number)
                             .arg(source);
    modErrorLog::LogError(QStringLiteral("ombrix_s"), QStringLiteral("wskTCPComm_Error"), QStringLiteral("none"), text);
}
