#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class QTcpSocket;
class QTimer;

// Asynchronous questions to the local web application: a few connections at once, each limited in
// time, the rest waiting their turn. The answer is the body with line feeds removed, or the empty
// text when the request failed, timed out or got an HTTP error status (an error page must not read
// as an answer). Connections the server keeps open are used again, and several questions go out
// on one of them together, their answers read in order (HTTP/1.1 pipelining), so a round over
// thousands of sites costs neither a connection nor a system call per question. A server that
// closes its connections after an answer gets one question per connection.
class AlarmWebQuery : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const QString &reply)>;
    using EachDone = std::function<void(int index, const QString &reply)>;
    explicit AlarmWebQuery(QObject *parent = nullptr);
    ~AlarmWebQuery() override;

    void get(const QString &url, Done done);
    // One question for each of `suffixes`, to `prefix` followed by the suffix (text that needs no
    // encoding, such as a decimal id); `done` gets the suffix's index and the answer.
    void getEach(const QString &prefix, const QList<QByteArray> &suffixes, EachDone done);
    // Drops the waiting requests and aborts those in flight (their callbacks get "").
    void cancelAll();
    int pending() const;

    // Connections with questions at once, and questions on one connection at once.
    void setMaxInFlight(int n) { m_maxInFlight = n < 1 ? 1 : n; }
    void setPipelineDepth(int n) { m_depth = n < 1 ? 1 : n; }
    // The longest wait for an answer (for the first question on a connection, from its sending;
    // for the next ones, from the answer before).
    void setTimeout(int ms) { m_timeoutMs = ms; }
    int timeout() const { return m_timeoutMs; }

private:
    struct Batch;
    struct Request {
        std::shared_ptr<Batch> batch;
        int index = 0;
    };
    struct Run {
        std::shared_ptr<Batch> batch;
        int next = 0;
    };
    struct Connection;
    using Answers = QList<std::pair<Request, QString>>;

    static std::shared_ptr<Batch> makeBatch(const QString &prefix);
    bool hasWaiting() const { return !m_again.isEmpty() || !m_runs.isEmpty(); }
    const Batch &nextBatch() const;
    Request takeWaiting();
    void startNext();
    void scheduleNext();
    Connection *connectionFor(const Batch &b, int &room);
    void send(Connection *c, int count);
    static void readAvailable(Connection *c);
    void received(Connection *c);
    void closed(Connection *c);
    void timedOut(Connection *c);
    void readAnswers(Connection *c, bool closed);
    // Ends the connection; its unanswered questions go back to the front of the queue.
    void reset(Connection *c);
    static void deliver(const Answers &answers);

    QList<Request> m_again; // to be sent again, before the runs
    QList<Run> m_runs;
    QList<Connection *> m_connections;
    QSet<QString> m_closingServers; // "host:port" of servers that closed after an answer
    QHash<QString, int> m_answersPerConnection; // of servers that closed a connection with questions open
    int m_maxInFlight = 4;
    int m_depth = 256;
    int m_timeoutMs = 10000;
    bool m_nextScheduled = false;
};
