#pragma once
#include <QFile>
#include <QHash>
#include <QObject>
#include <QSettings>
#include <QTcpServer>
#include <memory>

class QTcpSocket;
struct HttpRequest;

// The servlets of the web application: each request is recorded, answered with its reply text,
// and followed by its status lines, each sent over its own connection to the caller's listener
// (the query's OmbrixPort).
class VornServer : public QObject {
    Q_OBJECT
public:
    VornServer(const QString &behaviourFile, const QString &boxAddress, QObject *parent = nullptr);
    bool openRecord(const QString &path, QString *error);
    bool listen(quint16 port, QString *error);
    quint16 port() const { return m_server.serverPort(); }
    // Keeps each connection open for further requests (HTTP/1.1 persistent connections).
    void setKeepAlive(bool on) { m_keepAlive = on; }
    // Closes a kept connection after this many answers without a "Connection: close" (0: never), as
    // a server that ends idle or used-up connections on its own does; requests after them go unread.
    void setCloseAfter(int answers) { m_closeAfter = answers; }

private:
    struct Answer {
        int httpStatus = 200;
        QByteArray body;
        QStringList status; // lines sent after the reply
        bool split = false; // each line in pieces
        bool silent = false;
        int delayMs = 50;
        int waitMs = 0; // before the reply
        QByteArray contentType = "text/plain";
    };
    // A request's answer in its connection's order (answers to requests sent together go out in
    // the order of the requests, as HTTP/1.1 has it).
    struct Pending {
        bool ready = false;
        Answer answer;
        QHash<QString, QString> query;
    };
    void accept();
    void request(QTcpSocket *socket, const HttpRequest &r);
    void flush(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Answer &a, const QHash<QString, QString> &query);
    Answer answerFor(const QString &servlet, const QHash<QString, QString> &query);
    void sendStatus(int port, QStringList lines, bool split, int delayMs);

    QTcpServer m_server;
    std::unique_ptr<QSettings> m_behaviour;
    QString m_boxAddress;
    QFile m_record;
    bool m_keepAlive = false;
    int m_closeAfter = 0;
    QHash<QTcpSocket *, QList<std::shared_ptr<Pending>>> m_pending;
};
