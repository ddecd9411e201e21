#include "StatusListener.h"
#include "Paths.h"
#include "SettingsStore.h"
#include "modKelmo.h"
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>

namespace {
constexpr int kMaxLine = 4096;
constexpr int kLineMillis = 10000;
// A sender that leaves the closing to the listener has sent its line once nothing more comes.
constexpr int kQuietMillis = 300;
int g_firstPort = StatusListener::kFirstPort;
int g_lastPort = StatusListener::kLastPort;
}

StatusListener::StatusListener(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
    , m_quiet(new QTimer(this))
    , m_gate(Paths::programName(), QStringLiteral("wskOmbrix"), wordsFromUnidentified())
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &StatusListener::finishCurrent);
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(kQuietMillis);
    connect(m_quiet, &QTimer::timeout, this, &StatusListener::finishCurrent);
    connect(&m_server, &QTcpServer::newConnection, this, &StatusListener::accept);
    connect(&m_server, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError e) {
        emit listenerError(int(e), m_server.errorString());
    });
}

StatusListener::~StatusListener() { close(); }

QStringList StatusListener::wordsFromUnidentified()
{
    return {QStringLiteral("CONFIGURATIONDATAOPERATIONALIVE"), QStringLiteral("ALARMLOGOPERATIONALIVE"),
            QStringLiteral("TRANSACTIONDATAOPERATIONALIVE"), QStringLiteral("PARSETRANSACTIONDATAOPERATIONALIVE")};
}

void StatusListener::setPortRange(int firstPort, int lastPort)
{
    g_firstPort = firstPort;
    g_lastPort = lastPort;
}

std::pair<int, int> StatusListener::portRange() { return {g_firstPort, g_lastPort}; }

int StatusListener::ListenForStatusInRange() { return ListenForStatus(g_firstPort, g_lastPort); }

int StatusListener::ListenForStatus(int firstPort, int lastPort)
{
    close();
    m_gate.readAllowedUsers();
    const QString address =
        SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("Vorn"), QStringLiteral("StatusListenerAddress")).trimmed();
    m_bind = address.isEmpty() ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(address);
    if (m_bind.isNull()) m_bind = QHostAddress(QHostAddress::LocalHost);
    for (int port = firstPort; port <= lastPort && port <= 65535; ++port) {
        if (port > 0 && m_server.listen(m_bind, quint16(port))) return port;
    }
    return -1;
}

void StatusListener::close()
{
    m_server.close();
    m_timer->stop();
    m_quiet->stop();
    if (m_current) {
        m_current->disconnect(this);
        m_current->abort();
        m_current->deleteLater();
    }
    m_current.clear();
    m_buffer.clear();
}

QString StatusListener::localIP() const
{
    const QHostAddress a = m_server.serverAddress();
    return a.isNull() ? QStringLiteral("127.0.0.1") : a.toString();
}

void StatusListener::attachToKelmo()
{
    modKelmo::State &s = modKelmo::vars();
    s.LocalIPText = localIP();
    s.ListenerPort = localPort();
    if (m_attached) return;
    m_attached = true;
    connect(this, &StatusListener::statusLine, this, [](const QString &text) { modKelmo::ProcessStatusMessage(text); });
}

bool StatusListener::allowed(const QHostAddress &peer) const
{
    if (peer.isLoopback() || peer.isEqual(m_bind, QHostAddress::ConvertV4MappedToIPv4)) return true;
    for (const QHostAddress &own : QNetworkInterface::allAddresses())
        if (peer.isEqual(own, QHostAddress::ConvertV4MappedToIPv4)) return true;
    return false;
}

void StatusListener::accept()
{
    while (QTcpSocket *s = m_server.nextPendingConnection()) {
        const PeerUser::Verdict verdict = allowed(s->peerAddress()) ? m_gate.admit(*s) : PeerUser::Verdict::OtherUser;
        if (verdict == PeerUser::Verdict::OtherUser) {
            s->abort();
            s->deleteLater();
            continue;
        }
        // A new connection ends the one still open: what that one sent so far is handed over first.
        if (m_current) finishCurrent();
        m_current = s;
        m_verdict = verdict;
        m_from = PeerGate::describe(*s);
        m_buffer.clear();
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            if (s != m_current) return;
            m_buffer += s->readAll();
            if (m_buffer.contains('\n') || m_buffer.size() >= kMaxLine) finishCurrent();
            else m_quiet->start();
        });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            if (s == m_current) finishCurrent();
        });
        m_timer->start(kLineMillis);
        if (s->bytesAvailable() > 0) emit s->readyRead();
        if (s->state() != QAbstractSocket::ConnectedState && s == m_current) finishCurrent();
    }
}

void StatusListener::finishCurrent()
{
    m_timer->stop();
    m_quiet->stop();
    QTcpSocket *s = m_current;
    if (!s) return;
    m_current.clear();
    s->disconnect(this);
    // What has reached this computer for it is its text too (a new connection may end it first).
    if (s->state() == QAbstractSocket::ConnectedState) s->waitForReadyRead(0);
    m_buffer += s->readAll();
    s->abort();
    s->deleteLater();
    QByteArray line = m_buffer.left(kMaxLine);
    m_buffer.clear();
    const int end = line.indexOf('\n');
    if (end >= 0) line.truncate(end);
    const QString text = QString::fromLatin1(line).trimmed();
    if (text.isEmpty()) return;
    if (m_verdict == PeerUser::Verdict::Unidentified && !m_gate.mayAct(text.toLatin1(), m_from)) return;
    emit statusLine(text);
}
