#include "DialInTcpListener.h"
#include "DialInSession.h"
#include "SettingsStore.h"
#include "SiteManagerSettings.h"
#include "SiteManagerState.h"
#include "StringTable.h"
#include "modErrorLog.h"
#include "modModelessMsgBox.h"
#include <QTcpServer>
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
    QTcpSocket *socket = m_server->nextPendingConnection();
    m_server->close();
    // One call at a time: whatever else connected meanwhile is turned away.
    while (QTcpSocket *other = m_server->nextPendingConnection()) {
        other->abort();
        other->deleteLater();
    }
    if (!socket)
        return;
    if (m_socket) { // a call is still up: it keeps the line
        socket->abort();
        socket->deleteLater();
        return;
    }
    adopt(socket);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        Close();
        return;
    }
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
}

void DialInTcpListener::listenAgain()
{
    // The listener comes back only while the TCP path is on.
    if (tcpPathOn() && !m_server->isListening()) {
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
