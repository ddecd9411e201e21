/*
 * Takes one short text line per TCP connection and passes it on as the statusLine signal. accept()
 * checks the peer and creates an Incoming entry, read() collects bytes in it, and finish() removes
 * the entry, closes the socket and emits the line. A line feed or full buffer, silence, the
 * deadline and a disconnect all lead to finish(). m_open decides whether a connection is still
 * live: the first call takes the entry out, later ones find nothing.
 */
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

// One open connection: its text so far, who sent it, and its two timers.
struct StatusListener::Incoming {
    QTcpSocket *socket = nullptr;
    QByteArray text;
    PeerUser::Verdict verdict = PeerUser::Verdict::Served;
    QString from;
    QTimer *quiet = nullptr;
};

StatusListener::StatusListener(QObject *parent)
    : QObject(parent)
    , m_gate(Paths::programName(), QStringLiteral("wskOmbrix"), {})
{
    connect(&m_server, &QTcpServer::newConnection, this, &StatusListener::accept);
    connect(&m_server, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError e) {
        emit listenerError(int(e), m_server.errorString());
    });
}

StatusListener::~StatusListener() { close(); }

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
    // A setting that does not parse as an address falls back to loopback, like an empty one.
    if (m_bind.isNull()) m_bind = QHostAddress(QHostAddress::LocalHost);
    for (int port = firstPort; port <= lastPort && port <= 65535; ++port) {
        // The bound of 65535 keeps the quint16 cast from wrapping, as 65536 would become 0; port 0
        // is skipped because listen() would then take any free port.
        if (port > 0 && m_server.listen(m_bind, quint16(port))) return port;
    }
    return -1;
}

void StatusListener::close()
{
    m_server.close();
    // What the connections still open sent so far goes with them.
    for (auto &[socket, in] : m_open) {
        // Cut off before abort(), whose disconnected signal would otherwise call finish() and
        // erase from m_open while this loop walks it.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    m_open.clear();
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
    // A second call refreshes address and port but must not connect again, or each line would be
    // processed twice.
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
        // Each connection has its text of its own: one that comes meanwhile leaves the others as
        // they are.
        auto in = std::make_unique<Incoming>();
        in->socket = s;
        in->verdict = verdict;
        in->from = PeerGate::describe(*s);
        in->quiet = new QTimer(s);
        in->quiet->setSingleShot(true);
        in->quiet->setInterval(kQuietMillis);
        connect(in->quiet, &QTimer::timeout, this, [this, s] { finish(s); });
        auto *deadline = new QTimer(s);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [this, s] { finish(s); });
        // Not restarted, unlike quiet: a peer sending a little every 200 ms keeps quiet from
        // firing but still ends at 10 s.
        deadline->start(kLineMillis);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { finish(s); });
        m_open[s] = std::move(in);
        // Bytes that came before readyRead was connected may raise no new signal, so they are read
        // here; the entry must already be in m_open for that.
        if (s->bytesAvailable() > 0) read(s);
        // read() may have finished the connection already, hence the count; without this line a
        // peer that closed before the connects above would stay until a timer fires.
        if (m_open.count(s) && s->state() != QAbstractSocket::ConnectedState) finish(s);
    }
}

void StatusListener::read(QTcpSocket *s)
{
    const auto it = m_open.find(s);
    if (it == m_open.end()) return;
    Incoming &in = *it->second;
    in.text += s->readAll();
    if (in.text.contains('\n') || in.text.size() >= kMaxLine) finish(s);
    else in.quiet->start();
}

void StatusListener::finish(QTcpSocket *s)
{
    const auto it = m_open.find(s);
    // Disconnecting the socket does not cut its timers' connections, so one may still fire before
    // deleteLater() takes effect; it finds no entry and stops here.
    if (it == m_open.end()) return;
    const std::unique_ptr<Incoming> in = std::move(it->second);
    m_open.erase(it);
    s->disconnect(this);
    // What has reached this computer for it is its text too.
    if (s->state() == QAbstractSocket::ConnectedState) s->waitForReadyRead(0);
    in->text += s->readAll();
    s->abort();
    s->deleteLater();
    // Text after the first line feed is dropped: "STATUS 16387" followed by CR, LF and more gives
    // "STATUS 16387", the trim taking the CR.
    QByteArray line = in->text.left(kMaxLine);
    const int end = line.indexOf('\n');
    if (end >= 0) line.truncate(end);
    const QString text = QString::fromLatin1(line).trimmed();
    if (text.isEmpty()) return;
    // A sender that cannot be identified changes nothing: its word is logged.
    if (in->verdict == PeerUser::Verdict::Unidentified && !m_gate.mayAct(text.toLatin1(), in->from)) return;
    emit statusLine(text);
}
