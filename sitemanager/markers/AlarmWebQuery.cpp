/*
 * Turns each call into a batch and feeds its questions to a small set of sockets. startNext asks
 * connectionFor for a connection with room and send writes the questions. Arriving bytes or a
 * close lead to readAnswers, which pairs each answer with the oldest entry in `sent`. Questions
 * lost with a connection go through reset into m_again, which is served before m_runs. Results are
 * collected first and passed to deliver once the queues are settled, because a callback may call
 * back into this object.
 */
#include "AlarmWebQuery.h"
#include "HttpReply.h"
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <deque>

// The questions of one call: one server, one request target before the suffixes.
struct AlarmWebQuery::Batch {
    bool valid = false;
    QString host;
    quint16 port = 0;
    QString server; // "host:port"
    QByteArray head, tail; // of each request: head + suffix + tail
    QList<QByteArray> suffixes;
    EachDone done;
};

struct AlarmWebQuery::Connection {
    QTcpSocket *socket = nullptr;
    QTimer *deadline = nullptr;
    QString host;
    quint16 port = 0;
    std::deque<Request> sent; // waiting for their answers, in order
    QByteArray buffer; // answers read and not yet taken; its memory kept for the next ones
    QByteArray out;    // the questions of one send, its memory kept likewise
    int answered = 0; // answers since the connection was opened
};

std::shared_ptr<AlarmWebQuery::Batch> AlarmWebQuery::makeBatch(const QString &prefix)
{
    auto b = std::make_shared<Batch>();
    const QUrl u(prefix);
    if (!u.isValid() || u.host().isEmpty() || u.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0)
        return b;
    b->valid = true;
    b->host = u.host();
    b->port = quint16(u.port(80));
    b->server = b->host + QLatin1Char(':') + QString::number(b->port);
    QByteArray target = u.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (u.hasQuery())
        target += '?' + u.query(QUrl::FullyEncoded).toLatin1();
    const QByteArray hostHeader = b->host.toLatin1() + (b->port == 80 ? QByteArray() : ':' + QByteArray::number(b->port));
    b->head = "GET " + target;
    b->tail = " HTTP/1.1\r\nHost: " + hostHeader + "\r\nAccept: */*\r\n\r\n";
    return b;
}

AlarmWebQuery::AlarmWebQuery(QObject *parent) : QObject(parent) {}

// Signals are cut before the abort, which would otherwise run closed() on a connection about to be
// deleted. Sockets and timers are children of this object and go with it. Questions still open get
// no callback.
AlarmWebQuery::~AlarmWebQuery()
{
    for (Connection *c : std::as_const(m_connections)) {
        c->socket->disconnect(this);
        c->deadline->disconnect(this);
        c->socket->abort();
        delete c;
    }
}

void AlarmWebQuery::get(const QString &url, Done done)
{
    getEach(url, {QByteArray()}, [done = std::move(done)](int, const QString &reply) {
        if (done)
            done(reply);
    });
}

// With no suffixes `done` is never called. With an unusable prefix it is called for each index
// before this method returns, so a caller must be ready for answers during the call.
void AlarmWebQuery::getEach(const QString &prefix, const QList<QByteArray> &suffixes, EachDone done)
{
    if (suffixes.isEmpty())
        return;
    auto b = makeBatch(prefix);
    if (!b->valid) {
        for (int i = 0; i < suffixes.size(); ++i)
            if (done)
                done(i, QString());
        return;
    }
    b->suffixes = suffixes;
    b->done = std::move(done);
    m_answersPerConnection.clear(); // learnt again in each run
    // A run in the list has at least one question left: empty lists are turned away above and
    // takeWaiting removes a run with its last question. hasWaiting relies on this.
    m_runs.append({std::move(b), 0});
    startNext();
}

// Counts the questions to be repeated, those not yet sent and those awaiting an answer.
int AlarmWebQuery::pending() const
{
    qsizetype n = m_again.size();
    for (const Run &r : m_runs)
        n += r.batch->suffixes.size() - r.next;
    for (const Connection *c : m_connections)
        n += qsizetype(c->sent.size());
    return int(n);
}

const AlarmWebQuery::Batch &AlarmWebQuery::nextBatch() const
{
    return m_again.isEmpty() ? *m_runs.first().batch : *m_again.first().batch;
}

// Needs hasWaiting() to be true. The request is built before the run may be removed, since `run`
// refers into the list.
AlarmWebQuery::Request AlarmWebQuery::takeWaiting()
{
    if (!m_again.isEmpty())
        return m_again.takeFirst();
    Run &run = m_runs.first();
    Request r{run.batch, run.next++};
    if (run.next >= run.batch->suffixes.size())
        m_runs.removeFirst();
    return r;
}

void AlarmWebQuery::cancelAll()
{
    Answers answers;
    while (hasWaiting())
        answers.append({takeWaiting(), QString()});
    for (Connection *c : std::as_const(m_connections))
        if (!c->sent.empty()) {
            for (Request &r : c->sent)
                answers.append({std::move(r), QString()});
            // Emptied before reset, which would otherwise put these questions back in the queue.
            c->sent.clear();
            reset(c);
        }
    deliver(answers);
}

// Picks a connection for the batch's server and sets `room` to the number of questions it may take
// now. A partly answered busy connection comes first, then an idle open one, an idle closed one
// and last a new one. Returns null when none can take more; `room` is then left alone.
AlarmWebQuery::Connection *AlarmWebQuery::connectionFor(const Batch &b, int &room)
{
    // A server that ends its connections after a number of answers gets no more on one.
    const int limit = m_closingServers.contains(b.server) ? 1 : m_answersPerConnection.value(b.server, 0);
    // `limit` covers the whole life of a connection, `depth` the questions open at once. With a
    // limit of 100, 40 answered and 10 open, left() gives min(100, 60) - 10 = 50.
    const int depth = limit > 0 ? qMin(limit, m_depth) : m_depth;
    const auto left = [limit, depth](const Connection *c) {
        return limit > 0 ? qMin(depth, limit - c->answered) - int(c->sent.size()) : depth - int(c->sent.size());
    };
    int busy = 0;
    Connection *open = nullptr, *idleOpen = nullptr, *idleClosed = nullptr;
    for (Connection *c : std::as_const(m_connections)) {
        // Busy connections are counted before the server is compared, so m_maxInFlight holds over
        // all servers together.
        if (!c->sent.empty())
            ++busy;
        if (c->host != b.host || c->port != b.port)
            continue;
        const auto state = c->socket->state();
        if (c->sent.empty()) {
            if (state == QAbstractSocket::ConnectedState && !idleOpen && left(c) > 0)
                idleOpen = c;
            else if (state == QAbstractSocket::UnconnectedState && !idleClosed)
                idleClosed = c;
        } else if (state != QAbstractSocket::UnconnectedState && state != QAbstractSocket::ClosingState
                   && int(c->sent.size()) <= depth / 2 && left(c) > 0 && (!open || c->sent.size() < open->sent.size())) {
            // At depth 256 this needs 128 or fewer open questions, so refills go out in large
            // writes. At depth 1 the half is 0, so a busy connection never gets a second question.
            open = c; // topped up once half its questions are answered
        }
    }
    Connection *c = open;
    if (!c && busy < m_maxInFlight)
        c = idleOpen ? idleOpen : idleClosed;
    if (!c && busy < m_maxInFlight) {
        c = new Connection;
        c->socket = new QTcpSocket(this);
        c->socket->setProxy(QNetworkProxy::NoProxy);
        c->deadline = new QTimer(this);
        c->deadline->setSingleShot(true);
        c->host = b.host;
        c->port = b.port;
        connect(c->socket, &QTcpSocket::readyRead, this, [this, c] { received(c); });
        connect(c->socket, &QTcpSocket::disconnected, this, [this, c] { closed(c); });
        // A close by the server also emits disconnected, so that error is left to it. Other
        // errors, such as a refused connection, may come without disconnected and must be handled
        // here.
        connect(c->socket, &QTcpSocket::errorOccurred, this, [this, c](QAbstractSocket::SocketError e) {
            if (e != QAbstractSocket::RemoteHostClosedError)
                closed(c);
        });
        connect(c->deadline, &QTimer::timeout, this, [this, c] { timedOut(c); });
        m_connections.append(c);
    }
    if (!c)
        return nullptr;
    // A closed socket gets the full depth, because `answered` still holds the count of its last
    // connection until send resets it.
    room = c->socket->state() == QAbstractSocket::UnconnectedState ? depth : left(c);
    if (c->sent.empty()) {
        // A few questions spread over the free connections; a long queue fills each one.
        int waiting = int(m_again.size());
        for (const Run &r : std::as_const(m_runs))
            waiting += int(r.batch->suffixes.size()) - r.next;
        // Rounded up: 10 waiting questions and 4 connections give the first one (10 + 3) / 4 = 3.
        room = qMin(room, qMax(1, (waiting + m_maxInFlight - 1) / m_maxInFlight));
    }
    return c;
}

// Looks only at the question in front; when its server has no room, those behind it wait too. Each
// pass sends at least one question, so the loop ends.
void AlarmWebQuery::startNext()
{
    while (hasWaiting()) {
        int room = 0;
        Connection *c = connectionFor(nextBatch(), room);
        if (!c || room <= 0)
            return;
        send(c, room);
    }
}

// Expects a waiting question for this connection's server. Stops early at a question for another
// server, which startNext then places elsewhere.
void AlarmWebQuery::send(Connection *c, int count)
{
    const bool wasIdle = c->sent.empty();
    if (wasIdle) {
        c->buffer.resize(0);
        // Started only for an idle connection. On a busy one the timer already runs for the oldest
        // question, and a refill must not give that one more time.
        c->deadline->start(m_timeoutMs);
    }
    QByteArray &out = c->out;
    out.resize(0);
    {
        const Batch &b = nextBatch();
        out.reserve(qsizetype(count) * (b.head.size() + b.tail.size() + 12));
    }
    for (int i = 0; i < count && hasWaiting(); ++i) {
        const Batch &b = nextBatch();
        if (b.host != c->host || b.port != c->port)
            break;
        // `r` shares ownership of the batch, so `b` stays valid even if this took the last
        // question of its run.
        Request r = takeWaiting();
        const QByteArray &suffix = b.suffixes.at(r.index);
        out += b.head;
        out += suffix;
        out += b.tail;
        c->sent.push_back(std::move(r));
    }
    if (c->socket->state() == QAbstractSocket::UnconnectedState) {
        c->answered = 0;
        c->socket->connectToHost(c->host, c->port);
    }
    // The socket holds the bytes until the connection is made, so there is no need to wait for it
    // here.
    c->socket->write(out);
}

// What the socket holds, added to the connection's buffer.
void AlarmWebQuery::readAvailable(Connection *c)
{
    const qint64 n = c->socket->bytesAvailable();
    if (n <= 0)
        return;
    const qsizetype old = c->buffer.size();
    c->buffer.resize(old + n);
    const qint64 got = c->socket->read(c->buffer.data() + old, n);
    // Trimmed to what was really read; a failed read returns -1 and adds nothing.
    c->buffer.resize(old + qMax<qint64>(got, 0));
}

void AlarmWebQuery::received(Connection *c)
{
    readAvailable(c);
    if (c->sent.empty()) {
        c->buffer.resize(0); // nothing asked: a stray byte on an idle connection
        return;
    }
    readAnswers(c, false);
}

// May run twice for one end, from the error and from disconnected; the second call finds `sent`
// empty. Bytes still in the socket are read first, as they may complete an answer.
void AlarmWebQuery::closed(Connection *c)
{
    if (c->sent.empty()) {
        c->buffer.clear();
        if (c->socket->state() != QAbstractSocket::UnconnectedState)
            c->socket->abort();
        return;
    }
    readAvailable(c);
    readAnswers(c, true);
}

// Only the oldest question fails. It is taken out before reset, which queues the others again for
// another connection.
void AlarmWebQuery::timedOut(Connection *c)
{
    if (c->sent.empty())
        return;
    Answers answers;
    answers.append({std::move(c->sent.front()), QString()});
    c->sent.pop_front();
    reset(c);
    deliver(answers);
    startNext();
}

// Takes as many complete answers as the buffer holds, with `at` moving over them so that the bytes
// are removed once at the end. `closed` means no more bytes will come.
void AlarmWebQuery::readAnswers(Connection *c, bool closed)
{
    Answers answers;
    qsizetype at = 0;
    bool ended = closed; // the connection can carry no further answer
    // A server that ends each connection after its first answer gets one question a connection;
    // one that keeps it gets several again.
    const auto server = [c] { return c->host + QLatin1Char(':') + QString::number(c->port); };
    // Repeating cannot go on for ever: a new connection starts with `answered` at 0, so it either
    // brings an answer or fails its first question.
    while (!c->sent.empty()) {
        // A kept connection the server ended between answers: what it did not answer is asked
        // again on a new one. (On a new connection that closes unanswered, the first question fails.)
        if (closed && at >= c->buffer.size() && c->answered > 0) {
            if (c->answered == 1)
                m_closingServers.insert(server());
            else
                m_answersPerConnection.insert(server(), c->answered);
            break;
        }
        const HttpReply r = HttpReply::parse(c->buffer, closed, at);
        if (r.state == HttpReply::Incomplete)
            break;
        // The answer starts as the empty text and stays so for a broken reply or an error status.
        answers.append({std::move(c->sent.front()), QString()});
        c->sent.pop_front();
        if (r.state == HttpReply::Broken) {
            ended = true;
            break;
        }
        at += r.size;
        ++c->answered;
        if (r.ok())
            answers.last().second = QString::fromLatin1(r.body).remove(QLatin1Char('\n'));
        if (!r.keepAlive) {
            // The server ends the connection here: the questions after this one were not read.
            if (c->answered == 1)
                m_closingServers.insert(server());
            else if (!c->sent.empty())
                m_answersPerConnection.insert(server(), c->answered);
            ended = true;
            break;
        }
        if (c->answered == 2 && !m_closingServers.isEmpty())
            m_closingServers.remove(server());
    }
    if (ended) {
        reset(c);
    } else {
        c->buffer.remove(0, at);
        if (c->sent.empty())
            c->deadline->stop();
        else if (!answers.isEmpty())
            c->deadline->start(m_timeoutMs);
    }
    deliver(answers);
    if (closed)
        scheduleNext(); // not on this socket while it reports its end
    else
        startNext();
}

// Several connections ending in the same turn of the event loop lead to one startNext. The flag is
// cleared first, so that closings during that call can schedule another.
void AlarmWebQuery::scheduleNext()
{
    if (m_nextScheduled)
        return;
    m_nextScheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        m_nextScheduled = false;
        startNext();
    }, Qt::QueuedConnection);
}

void AlarmWebQuery::reset(Connection *c)
{
    QList<Request> again;
    for (Request &r : c->sent)
        again.append(std::move(r));
    // Must be empty before the abort below, which can emit disconnected at once; closed() would
    // then treat these questions as still open.
    c->sent.clear();
    c->buffer.clear();
    c->deadline->stop();
    // Put in front and in their old order, so repeated questions keep their place before later
    // ones.
    m_again = again + m_again;
    if (c->socket->state() != QAbstractSocket::UnconnectedState)
        c->socket->abort();
}

void AlarmWebQuery::deliver(const Answers &answers)
{
    for (const auto &[request, reply] : answers)
        if (request.batch->done)
            request.batch->done(request.index, reply);
}
