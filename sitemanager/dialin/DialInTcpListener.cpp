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

DialInTcpListener::~DialInTcpListener() { closeSocket(); }

bool DialInTcpListener::connected() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }

bool DialInTcpListener::isListening() const { return m_server->isListening(); }

void DialInTcpListener::SendData(const QByteArray &bytes)
{
    if (connected())
        m_socket->write(bytes);
}

void DialInTcpListener::closeSocket()
{
    m_server->close();
    for (QTcpSocket *w : std::as_const(m_waiting)) {
        w->disconnect(this);
        w->abort();
        w->deleteLater();
    }
    m_waiting.clear();
    m_callPeer.clear();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
}

bool DialInTcpListener::listen(QString *error)
{
    if (m_localPort == 0 || !m_server->listen(QHostAddress::Any, m_localPort)) {
        *error = m_localPort == 0 ? QStringLiteral("no port") : m_server->errorString();
        return false;
    }
    return true;
}

void DialInTcpListener::failStart()
{
    modModelessMsgBox::ModelessMsgBox(StringTable::text(6010), 0, QStringLiteral("Ombrix"));
    m_server->close();
    SettingsStore::SaveSetting(SettingsStore::kApp, kSystem, QStringLiteral("0DialInTCPEnabled"), QStringLiteral("0"));
}

void DialInTcpListener::InitializeTCPDialIn()
{
    if (!tcpPathOn()) {
        closeSocket();
        return;
    }
    closeSocket();
    const auto port = General::leadingNumber(read(QStringLiteral("0DialInTCPPort")));
    m_localPort = (port && *port >= 1 && *port <= 65535) ? quint16(*port) : 0;
    QString error;
    if (!listen(&error))
        failStart();
}

void DialInTcpListener::ConnectionRequest()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection())
        wait(socket);
    serveNext();
}

void DialInTcpListener::wait(QTcpSocket *socket)
{
    const QHostAddress peer = socket->peerAddress();
    const QDateTime now = Clock::now();
    const bool waitsAlready = std::any_of(m_waiting.cbegin(), m_waiting.cend(), [&peer](const QTcpSocket *w) {
        return w->peerAddress().isEqual(peer, QHostAddress::ConvertV4MappedToIPv4);
    });
    if (waitsAlready || socket->state() != QAbstractSocket::ConnectedState || m_callers.barred(peer, now)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (m_waiting.size() >= kMaxWaiting) {
        // The last in the order (the latest of equals) makes room for a newcomer that goes before it.
        QTcpSocket *last = m_waiting.first();
        for (QTcpSocket *w : std::as_const(m_waiting))
            if (m_callers.rank(w->peerAddress(), now) >= m_callers.rank(last->peerAddress(), now))
                last = w;
        if (m_callers.rank(peer, now) >= m_callers.rank(last->peerAddress(), now)) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        dropWaiting(last);
    }
    socket->setParent(this);
    m_waiting.append(socket);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { dropWaiting(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { dropWaiting(socket); });
}

void DialInTcpListener::dropWaiting(QTcpSocket *socket)
{
    if (!m_waiting.removeOne(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void DialInTcpListener::serveNext()
{
    if (m_socket || m_d.bDialInCallUp || m_waiting.isEmpty())
        return;
    const QDateTime now = Clock::now();
    auto next = m_waiting.begin();
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it)
        if (m_callers.rank((*it)->peerAddress(), now) < m_callers.rank((*next)->peerAddress(), now))
            next = it;
    QTcpSocket *socket = *next;
    m_waiting.erase(next);
    socket->disconnect(this);
    adopt(socket);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        Close();
        return;
    }
    m_callPeer = socket->peerAddress();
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
        m_callers.ended(m_callPeer, m_d.bCallerIdentified, m_d.nCallSeconds, Clock::now());
        m_callPeer.clear();
    }
    if (m_socket) {
        QTcpSocket *s = m_socket;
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
        closeSocket();
        return;
    }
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
