#pragma once
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// The stand-in's servlets over HTTP on loopback (127.0.0.1, and ::1 where the machine has it):
// each complete request head of a connection answered in turn; the connection kept while the
// client wants it, closed after a broken head or 30 s without a request. A client that sends
// requests without reading the answers is answered only as fast as it reads: what a connection
// holds is bounded (kMaxUnread received, kMaxUnsent of answers), the rest waits with the client.
class StandInServer : public QObject {
    Q_OBJECT
public:
    explicit StandInServer(QObject *parent = nullptr);
    // False, with why, when 127.0.0.1:port, or ::1:port on a machine with IPv6, is held by another
    // program (its calls go there) or cannot be taken; `where` names that address. Nothing is
    // listened to then.
    bool listen(quint16 port, QString *error, QString *where = nullptr);
    // Stops listening and drops every connection.
    void close();

    static constexpr int kIdleMillis = 30000;
    static constexpr qint64 kMaxUnread = 64 * 1024;
    static constexpr qint64 kMaxUnsent = 64 * 1024;

private:
    void accept(QTcpServer *server);
    void received(QTcpSocket *socket);

    QTcpServer m_v4, m_v6;
};
