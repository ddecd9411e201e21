#pragma once
#include "DialInCallers.h"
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
// the socket of a call. It accepts any peer (consoles call from anywhere) but serves one call at a
// time. Callers that come during a call wait for the line (a few, one an address; a waiting caller
// that sends before it is asked is no console and is closed), served in the order `DialInCallers`
// gives; when the list is full a newcomer takes the place of the last in that order if it goes
// before it. So addresses that keep calling without naming a known site cannot keep a console off
// the line: a console that named its site before goes first.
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
    // Closes the listener and any call's socket without further ado (the window's unload, a modem call).
    void closeSocket();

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

private:
    void ConnectionRequest();
    void wait(QTcpSocket *socket);
    void dropWaiting(QTcpSocket *socket);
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
    QList<QTcpSocket *> m_waiting;
    QHostAddress m_callPeer; // the caller of the inbound call that is up
    DialInCallers m_callers;

    static constexpr qsizetype kMaxWaiting = 8;
};
