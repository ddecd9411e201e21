#include "VornListener.h"
#include "PeerUser.h"
#include "SettingsStore.h"
#include "modErrorLog.h"
#include <QHostInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <unistd.h>

namespace {
constexpr qint64 kMaxNotice = 4096;
constexpr int kNoticeMillis = 10000;
}

VornListener::VornListener(const QString &place, QObject *parent)
    : VornLink(parent)
    , m_place(place)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &VornListener::accept);
}

VornListener::~VornListener() = default;

bool VornListener::listen(quint16 port, QString *error)
{
    close();
    m_hosts.clear();
    const QString host = SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("Vorn"), QStringLiteral("ListenerHost")).trimmed();
    QHostAddress bind(QHostAddress::LocalHost);
    if (!host.isEmpty()) {
        const QHostAddress literal(host);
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

quint16 VornListener::port() const { return m_server->serverPort(); }

bool VornListener::allowed(const QHostAddress &peer) const
{
    if (peer.isLoopback())
        return true;
    for (const QHostAddress &h : m_hosts)
        if (peer.isEqual(h, QHostAddress::ConvertV4MappedToIPv4))
            return true;
    return false;
}

bool VornListener::fromOwnUser(const QTcpSocket &socket) const
{
    // A peer on another computer (the configured host) has no owner here.
    if (!PeerUser::isThisComputer(socket.peerAddress()))
        return true;
    QString why;
    if (PeerUser::isOwnUser(socket, &why))
        return true;
    modErrorLog::LogError(QStringLiteral("ombrix_s"), m_place + QStringLiteral(".ConnectionRequest"),
                          QStringLiteral("A connection of another user was refused."),
                          QStringLiteral("From %1 port %2, %3; this program runs as user %4.")
                              .arg(socket.peerAddress().toString())
                              .arg(socket.peerPort())
                              .arg(why)
                              .arg(getuid()));
    return false;
}

void VornListener::accept()
{
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        if (!allowed(s->peerAddress()) || !fromOwnUser(*s)) {
            s->abort();
            s->deleteLater();
            continue;
        }
        s->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        auto *timer = new QTimer(s);
        timer->setSingleShot(true);
        auto done = [this, s, buffer] {
            if (s->property("done").toBool())
                return;
            s->setProperty("done", true);
            if (s->isOpen())
                buffer->append(s->readAll());
            const QByteArray raw = buffer->left(kMaxNotice);
            s->abort();
            s->deleteLater();
            emit received(raw);
            // Blanks around a word go; a line end stays and makes it unknown.
            QString text = QString::fromLatin1(raw);
            while (text.startsWith(QLatin1Char(' ')))
                text.remove(0, 1);
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            emit notice(text);
        };
        connect(s, &QTcpSocket::readyRead, s, [s, buffer, done] {
            buffer->append(s->readAll());
            if (buffer->size() > kMaxNotice)
                done();
        });
        connect(s, &QTcpSocket::disconnected, s, done);
        connect(s, &QTcpSocket::errorOccurred, s, done);
        connect(timer, &QTimer::timeout, s, done);
        timer->start(kNoticeMillis);
        if (s->state() != QAbstractSocket::ConnectedState)
            done();
    }
}
