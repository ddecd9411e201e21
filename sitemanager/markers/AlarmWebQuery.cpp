#include "AlarmWebQuery.h"
#include "HttpReply.h"
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

struct AlarmWebQuery::Connection {
    QTcpSocket *socket = nullptr;
    QTimer *deadline = nullptr;
    QString host;
    quint16 port = 0;
    QByteArray target;
    QByteArray buffer;
    Done done;
    bool busy = false;
    bool reused = false; // the request went out on a connection an earlier answer left open
};

AlarmWebQuery::AlarmWebQuery(QObject *parent) : QObject(parent) {}

AlarmWebQuery::~AlarmWebQuery()
{
    m_waiting.clear();
    for (Connection *c : std::as_const(m_connections)) {
        c->socket->disconnect(this);
        c->deadline->disconnect(this);
        c->socket->abort();
        delete c;
    }
}

void AlarmWebQuery::get(const QString &url, Done done)
{
    get([url] { return url; }, std::move(done));
}

void AlarmWebQuery::get(std::function<QString()> url, Done done)
{
    m_waiting.append({std::move(url), std::move(done)});
    startNext();
}

void AlarmWebQuery::cancelAll()
{
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto &w : waiting)
        if (w.second)
            w.second(QString());
    const QList<Connection *> connections = m_connections;
    for (Connection *c : connections)
        if (c->busy)
            finish(c, QString(), false);
}

AlarmWebQuery::Connection *AlarmWebQuery::idleConnection(const QString &host, quint16 port)
{
    // An open connection first; else a closed one of the same server, opened again.
    Connection *closedOne = nullptr;
    for (Connection *c : std::as_const(m_connections)) {
        if (c->busy || c->host != host || c->port != port)
            continue;
        if (c->socket->state() == QAbstractSocket::ConnectedState)
            return c;
        if (c->socket->state() == QAbstractSocket::UnconnectedState && !closedOne)
            closedOne = c;
    }
    return closedOne;
}

void AlarmWebQuery::startNext()
{
    while (m_inFlight < m_maxInFlight && !m_waiting.isEmpty()) {
        auto [url, done] = m_waiting.takeFirst();
        const QUrl u(url());
        if (!u.isValid() || u.host().isEmpty() || u.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0) {
            if (done)
                done(QString());
            continue;
        }
        const QString host = u.host();
        const quint16 port = quint16(u.port(80));
        QByteArray target = u.path(QUrl::FullyEncoded).toLatin1();
        if (target.isEmpty())
            target = "/";
        if (u.hasQuery())
            target += '?' + u.query(QUrl::FullyEncoded).toLatin1();
        Connection *c = idleConnection(host, port);
        const bool reused = c && c->socket->state() == QAbstractSocket::ConnectedState;
        if (!c) {
            c = new Connection;
            c->socket = new QTcpSocket(this);
            c->socket->setProxy(QNetworkProxy::NoProxy);
            c->deadline = new QTimer(this);
            c->deadline->setSingleShot(true);
            c->host = host;
            c->port = port;
            connect(c->socket, &QTcpSocket::readyRead, this, [this, c] { received(c); });
            connect(c->socket, &QTcpSocket::disconnected, this, [this, c] { closed(c); });
            connect(c->socket, &QTcpSocket::errorOccurred, this, [this, c](QAbstractSocket::SocketError e) {
                if (e != QAbstractSocket::RemoteHostClosedError)
                    closed(c);
            });
            connect(c->deadline, &QTimer::timeout, this, [this, c] { finish(c, QString(), false); });
            m_connections.append(c);
        }
        ++m_inFlight;
        send(c, target, std::move(done), reused);
    }
}

void AlarmWebQuery::send(Connection *c, const QByteArray &target, Done done, bool reused)
{
    c->busy = true;
    c->reused = reused;
    c->target = target;
    c->done = std::move(done);
    c->buffer.clear();
    c->deadline->start(m_timeoutMs);
    const QByteArray hostHeader = c->host.toLatin1() + (c->port == 80 ? QByteArray() : ':' + QByteArray::number(c->port));
    const QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + hostHeader + "\r\nAccept: */*\r\n\r\n";
    if (c->socket->state() == QAbstractSocket::UnconnectedState)
        c->socket->connectToHost(c->host, c->port);
    c->socket->write(request);
}

void AlarmWebQuery::received(Connection *c)
{
    c->buffer += c->socket->readAll();
    if (!c->busy)
        return; // nothing asked: a stray byte on an idle connection
    const HttpReply r = HttpReply::parse(c->buffer, false);
    if (r.state == HttpReply::Complete)
        finish(c, r.ok() ? QString::fromLatin1(r.body).remove(QLatin1Char('\n')) : QString(), r.keepAlive);
    else if (r.state == HttpReply::Broken)
        finish(c, QString(), false);
}

void AlarmWebQuery::closed(Connection *c)
{
    if (!c->busy) {
        c->socket->abort();
        return;
    }
    c->buffer += c->socket->readAll();
    // A kept connection the server closed before answering: ask once more on a new one.
    if (c->reused && c->buffer.isEmpty()) {
        c->socket->abort();
        c->reused = false;
        send(c, c->target, std::move(c->done), false);
        return;
    }
    const HttpReply r = HttpReply::parse(c->buffer, true);
    finish(c, r.state == HttpReply::Complete && r.ok() ? QString::fromLatin1(r.body).remove(QLatin1Char('\n')) : QString(),
           false);
}

void AlarmWebQuery::finish(Connection *c, const QString &body, bool keep)
{
    if (!c->busy)
        return;
    c->busy = false;
    c->deadline->stop();
    c->buffer.clear();
    if (!keep)
        c->socket->abort();
    Done done = std::move(c->done);
    c->done = nullptr;
    --m_inFlight;
    if (done)
        done(body);
    startNext();
}
