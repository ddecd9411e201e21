#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QTcpSocket;
class QTimer;

// Asynchronous questions to the local web application: a few GETs in flight at once, each limited
// in time, the rest waiting their turn. The answer is the body with line feeds removed, or the empty
// text when the request failed, timed out or got an HTTP error status (an error page must not read
// as an answer). Connections the server keeps open are used again, so a pass over thousands of sites
// does not open a connection per question.
class AlarmWebQuery : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const QString &reply)>;
    explicit AlarmWebQuery(QObject *parent = nullptr);
    ~AlarmWebQuery() override;

    void get(const QString &url, Done done);
    // The address is built when the request starts (a long queue costs nothing up front).
    void get(std::function<QString()> url, Done done);
    // Drops the waiting requests and aborts those in flight (their callbacks get "").
    void cancelAll();
    int pending() const { return int(m_waiting.size()) + m_inFlight; }

    void setMaxInFlight(int n) { m_maxInFlight = n < 1 ? 1 : n; }
    void setTimeout(int ms) { m_timeoutMs = ms; }
    int timeout() const { return m_timeoutMs; }

private:
    struct Connection;
    void startNext();
    void send(Connection *c, const QByteArray &target, Done done, bool reused);
    void received(Connection *c);
    void closed(Connection *c);
    void finish(Connection *c, const QString &body, bool keep);
    Connection *idleConnection(const QString &host, quint16 port);

    QList<std::pair<std::function<QString()>, Done>> m_waiting;
    QList<Connection *> m_connections;
    int m_inFlight = 0;
    int m_maxInFlight = 4;
    int m_timeoutMs = 10000;
};
