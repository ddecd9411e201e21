/*
 * Turns each accepted TCP connection into at most one notice, emitted first raw and then without
 * its outer blanks. A call of listen reads the permitted users and the host setting afresh; accept
 * then checks each peer by address and by the gate before it waits for data. The socket property
 * "done" is shared by accept and close and ensures that a connection is dealt with once, whichever
 * signal comes first.
 */
#include "VornListener.h"
#include "SettingsStore.h"
#include <QHostInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
constexpr qint64 kMaxNotice = 4096;
constexpr int kNoticeMillis = 10000;
}

VornListener::VornListener(const QString &place, const QStringList &wordsFromUnidentified, QObject *parent)
    : VornLink(parent)
    , m_gate(QStringLiteral("ombrix_s"), place, wordsFromUnidentified)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &VornListener::accept);
}

VornListener::~VornListener() = default;

bool VornListener::listen(quint16 port, QString *error)
{
    close();
    m_gate.readAllowedUsers();
    m_hosts.clear();
    const QString host = SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("Vorn"), QStringLiteral("ListenerHost")).trimmed();
    QHostAddress bind(QHostAddress::LocalHost);
    if (!host.isEmpty()) {
        const QHostAddress literal(host);
        // A literal address needs no lookup, while fromName blocks until the name is resolved. A
        // name that does not resolve leaves the list empty, and then only loopback peers pass
        // `allowed`.
        m_hosts = literal.isNull() ? QHostInfo::fromName(host).addresses() : QList<QHostAddress>{literal};
        bind = QHostAddress::Any;
    }
    if (m_server->listen(bind, port))
        return true;
    if (error)
        *error = m_server->errorString();
    return false;
}

void VornListener::close()
{
    m_server->close();
    // The connections still open are dropped: nothing of them is handed on once closed.
    for (QTcpSocket *s : findChildren<QTcpSocket *>()) {
        // The mark has to come before abort, which emits `disconnected` on an open connection and
        // would run the handler from accept.
        s->setProperty("done", true);
        s->abort();
        s->deleteLater();
    }
}

QString VornListener::localAddress() const
{
    const QHostAddress a = m_server->serverAddress();
    return (a.isNull() || a == QHostAddress::Any || a == QHostAddress::AnyIPv4) ? QStringLiteral("127.0.0.1") : a.toString();
}

QStringList VornListener::statusWordsFromUnidentified() { return {QStringLiteral("APACHEOK"), QStringLiteral("TOMCATOK")}; }

QStringList VornListener::noticeWordsFromUnidentified() { return {}; }

quint16 VornListener::port() const { return m_server->serverPort(); }
bool VornListener::isListening() const { return m_server->isListening(); }

bool VornListener::allowed(const QHostAddress &peer) const
{
    if (peer.isLoopback())
        return true;
    // A socket bound to every interface can report an IPv4 peer in its IPv6-mapped form; without
    // the conversion it would not equal the plain IPv4 address in the list.
    for (const QHostAddress &h : m_hosts)
        if (peer.isEqual(h, QHostAddress::ConvertV4MappedToIPv4))
            return true;
    return false;
}

void VornListener::accept()
{
    // One newConnection signal can stand for several pending connections, so they are taken until
    // none is left.
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        const PeerUser::Verdict verdict = allowed(s->peerAddress()) ? m_gate.admit(*s) : PeerUser::Verdict::OtherUser;
        if (verdict == PeerUser::Verdict::OtherUser) {
            s->abort();
            s->deleteLater();
            continue;
        }
        s->setParent(this);
        const QString from = PeerGate::describe(*s);
        auto *timer = new QTimer(s);
        timer->setSingleShot(true);
        // The first block is the whole notice; the connection is closed once it is read.
        auto done = [this, s, verdict, from] {
            if (s->property("done").toBool())
                return;
            s->setProperty("done", true);
            const QByteArray raw = s->read(kMaxNotice);
            s->abort();
            s->deleteLater();
            // An identified sender that sent nothing still gives an empty notice, which matches no
            // keyword in VornAlarmService. An unidentified one gives none.
            if (verdict == PeerUser::Verdict::Unidentified && (raw.isEmpty() || !m_gate.mayAct(raw, from)))
                return;
            emit received(raw);
            // Blanks around a word go; a line end stays and makes it unknown.
            QString text = QString::fromLatin1(raw);
            while (text.startsWith(QLatin1Char(' ')))
                text.remove(0, 1);
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            emit notice(text);
        };
        connect(s, &QTcpSocket::readyRead, s, done);
        connect(s, &QTcpSocket::disconnected, s, done);
        connect(s, &QTcpSocket::errorOccurred, s, done);
        connect(timer, &QTimer::timeout, s, done);
        timer->start(kNoticeMillis);
        // Data or a disconnect that came before the signals were connected may not be signalled
        // again, so it is handled at once.
        if (s->bytesAvailable() > 0 || s->state() != QAbstractSocket::ConnectedState)
            done();
    }
}
