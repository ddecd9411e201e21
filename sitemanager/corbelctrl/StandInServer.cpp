/*
 * Answers HTTP requests on two loopback listeners that share one handling. A socket carries its
 * own state: the bytes not yet parsed in a property, and an idle timer as its child. The method
 * received runs both when bytes arrive and when answers have gone out; it parses and answers in a
 * loop until a head is incomplete, too much is unsent or the connection is to close.
 */
#include "StandInServer.h"
#include "HttpRequest.h"
#include "StandInAnswers.h"
#include <QTcpSocket>
#include <QTimer>

StandInServer::StandInServer(QObject *parent) : QObject(parent)
{
    for (QTcpServer *s : {&m_v4, &m_v6})
        connect(s, &QTcpServer::newConnection, this, [this, s] { accept(s); });
}

bool StandInServer::listen(quint16 port, QString *error, QString *where)
{
    const auto refused = [&](QTcpServer &server, const QString &address) {
        if (error)
            *error = server.errorString();
        if (where)
            *where = address;
        close();
        return false;
    };
    if (!m_v4.listen(QHostAddress::LocalHost, port))
        return refused(m_v4, QStringLiteral("127.0.0.1:%1").arg(port));
    // "LOCALHOST" may resolve to ::1 first, so a program holding ::1 alone takes the calls too. A
    // machine without IPv6 simply has no second listener.
    if (!m_v6.listen(QHostAddress::LocalHostIPv6, port) && m_v6.serverError() == QAbstractSocket::AddressInUseError)
        return refused(m_v6, QStringLiteral("[::1]:%1").arg(port));
    return true;
}

void StandInServer::close()
{
    m_v4.close();
    m_v6.close();
    for (QTcpSocket *s : findChildren<QTcpSocket *>()) {
        // Cut off first, so that the abort cannot call back into received.
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
}

void StandInServer::accept(QTcpServer *server)
{
    while (QTcpSocket *s = server->nextPendingConnection()) {
        // The listeners are members and not children of this object, so without the new parent
        // close would not find the socket.
        s->setParent(this);
        auto *idle = new QTimer(s);
        idle->setSingleShot(true);
        idle->setObjectName(QStringLiteral("idle"));
        connect(idle, &QTimer::timeout, s, &QTcpSocket::abort);
        // Once this much is unread, Qt stops reading from the connection and the client has to
        // wait.
        s->setReadBufferSize(kMaxUnread);
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { received(s); });
        // Answers that went out make room for the requests still waiting.
        connect(s, &QTcpSocket::bytesWritten, this, [this, s] {
            if (s->bytesToWrite() < kMaxUnsent)
                received(s);
        });
        // Started before the first byte, so a client that connects and stays silent is dropped
        // too.
        idle->start(kIdleMillis);
    }
}

void StandInServer::received(QTcpSocket *s)
{
    // bytesWritten still fires while the last answer drains after disconnectFromHost; nothing more
    // may be answered then.
    if (s->state() != QAbstractSocket::ConnectedState)
        return; // answered and closing
    QByteArray buffer = s->property("buffer").toByteArray();
    // Tested before each answer, so the unsent bytes can pass the limit by one answer.
    while (s->bytesToWrite() < kMaxUnsent) {
        const HttpRequest r = HttpRequest::parse(buffer);
        if (r.state == HttpRequest::Incomplete) {
            // No more than one head's worth is taken off the connection at a time.
            const QByteArray more = s->read(HttpRequest::kMaxHead + 1 - buffer.size());
            if (more.isEmpty())
                break;
            buffer += more;
            continue;
        }
        if (r.state == HttpRequest::Broken) {
            s->write(httpAnswer(400, "text/plain", "Bad Request", false));
            s->disconnectFromHost();
            return;
        }
        // Takes off only the head just answered: a second request that came in the same packet
        // stays in the buffer for the next turn.
        buffer.remove(0, r.headLength);
        const StandInAnswers::Answer a = StandInAnswers::answerFor(r);
        s->write(httpAnswer(a.status, a.contentType, a.body, r.keepAlive));
        if (!r.keepAlive) {
            s->disconnectFromHost();
            return;
        }
    }
    s->setProperty("buffer", buffer);
    // Reached only while the connection is kept; arriving bytes and answers going out restart the
    // time, not just complete requests.
    if (auto *idle = s->findChild<QTimer *>(QStringLiteral("idle")))
        idle->start(kIdleMillis);
}
