#pragma once
#include "DialInCallers.h"
#include "DialInLineLog.h"
#include "DialInState.h"
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class DialInCallSession;
class QTcpServer;
class QTcpSocket;
struct SiteManagerState;

// The TCP dial-in `wskTCPComm`: the listener started and stopped from the Dial-in settings and
// the socket of a call. It accepts any peer (consoles call from anywhere) and serves one call at a
// time. A caller that finds the line free and nobody waiting is served at once. Callers that come
// during a call wait for the line, one place an address and eight at most, and are served by the
// tickets `DialInCallers` gives: in the order their addresses asked, an address that has just had
// the line behind every one that waits. When the list is full, a newcomer whose address asked
// before the last on the list takes that place; any other newcomer is refused and keeps its
// ticket for its next call. A waiting caller that sends before it is asked is no console and is
// cut. Every refusal and cut is logged with the caller's address and the reason.
class DialInTcpListener : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> modemPortOpen;
        std::function<void()> closeModemPort;  // no modem call while a socket call lasts
        std::function<void()> InitializeModemDialIn;
        std::function<void()> unloadStatusBox;
    };

    DialInTcpListener(DialInState &dialIn, SiteManagerState &state, DialInCallSession &session, Hooks hooks,
                      QObject *parent = nullptr);
    ~DialInTcpListener() override;

    void InitializeTCPDialIn();
    // The Close handler: ends the socket call and listens again (while the TCP path is on).
    void Close();
    // Closes the listener, the waiting callers and any call's socket without further ado (the
    // window's unload, a modem call, a relay, a restart); `why` goes into the log for each caller.
    void closeSocket(const QString &why);

    // The Error handler: one entry in the site manager's log; the call is left as it is.
    void Error(int number, const QString &description, const QString &source);

    // The console relay of the web application: the socket connects out to a console (the
    // listener and any call end first), polling while window events run. True once connected, the
    // handlers in place; false after a failure or `timeoutMs`, back to listening. `error` is set
    // only when the address could not be used at all.
    bool OpenRelay(const QString &address, quint16 port, int timeoutMs, QString *error);

    bool connected() const;
    void SendData(const QByteArray &bytes);
    bool isListening() const;
    quint16 localPort() const { return m_localPort; }
    // The addresses that wait for the line, the next first.
    QList<QHostAddress> waitingCallers() const;

private:
    struct Waiting {
        QTcpSocket *socket = nullptr;
        QHostAddress address;
        quint64 ticket = 0;
    };
    void ConnectionRequest();
    // A caller asks for the line: it waits, takes the place of the last, or is refused.
    void admit(QTcpSocket *socket);
    void insertWaiting(const Waiting &w);
    // A waiting caller loses its place (`why` empty: it left on its own); its address keeps its ticket.
    void dropWaiting(QTcpSocket *socket, const QString &why);
    static void release(QTcpSocket *socket);
    // Starts the call of the next waiting caller when the line is free.
    void serveNext();
    void DataArrival();
    void socketError();
    bool listen(QString *error);
    void failStart();
    void adopt(QTcpSocket *socket);
    void listenAgain();

    DialInState &m_d;
    SiteManagerState &m_s;
    DialInCallSession &m_session;
    Hooks m_hooks;
    QTcpServer *m_server;
    QPointer<QTcpSocket> m_socket;
    quint16 m_localPort = 0;
    QList<Waiting> m_waiting; // the lowest ticket first
    QHostAddress m_callPeer;  // the caller of the inbound call that is up
    DialInCallers m_callers;
    DialInLineLog m_log;

    static constexpr qsizetype kMaxWaiting = 8;
};
