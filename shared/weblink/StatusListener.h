#pragma once
#include "PeerGate.h"
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <map>
#include <memory>

class QTcpSocket;

// The status listener `wskOmbrix` of the terminal program and the poller: the web application
// opens a connection and sends one status line. It listens on loopback (the web application runs on
// the same computer), or on the local address the setting Vorn\StatusListenerAddress names; only
// peers on this computer are served, whom the `PeerGate` admits; the words of a sender whose end is
// closed already are logged and change nothing. Each connection's line is assembled on its own
// until it ends, the peer closes or sends nothing more for a moment (at most 4 KiB, at most 10 s);
// then the listener closes that connection. A connection that comes meanwhile changes nothing of
// the others.
class StatusListener : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstPort = 5555;
    static constexpr int kLastPort = 5854;

    explicit StatusListener(QObject *parent = nullptr);
    ~StatusListener() override;

    // The first port of the range that can be listened on; -1 when none can.
    int ListenForStatus(int firstPort = kFirstPort, int lastPort = kLastPort);
    // The port range every listener of this program searches (tests pick free ranges).
    static void setPortRange(int firstPort, int lastPort);
    static std::pair<int, int> portRange();
    int ListenForStatusInRange();

    void close();
    bool isListening() const { return m_server.isListening(); }
    QString localIP() const;
    int localPort() const { return m_server.isListening() ? int(m_server.serverPort()) : 0; }
    // Hands the address and port to the site-box module and each line to its status handling.
    void attachToKelmo();

signals:
    // One status line as its connection delivered it (trimmed).
    void statusLine(const QString &text);
    // A failure of the listening socket.
    void listenerError(int number, const QString &description);

private:
    struct Incoming;
    void accept();
    void read(QTcpSocket *s);
    void finish(QTcpSocket *s);
    bool allowed(const QHostAddress &peer) const;

    QTcpServer m_server;
    QHostAddress m_bind;
    std::map<QTcpSocket *, std::unique_ptr<Incoming>> m_open;
    PeerGate m_gate;
    bool m_attached = false;
};
