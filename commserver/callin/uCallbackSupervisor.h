#pragma once
#include "dm_ComModem.h"
#include "uDataStore.h"
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;
class TComManager;
class ILinkManager;
class Exception;

// The answering modem of the supervisor: it answers after the set rings, and while a caller is
// being identified it keeps the line's bytes instead of discarding them.
class TCallbackModem : public TdmComModem {
    Q_OBJECT
public:
    using TdmComModem::TdmComModem;
    // Sets the rings (S0) and leaves the modem listening for RING and CONNECT.
    void WaitForRings(int rings);
    bool Collecting = false;
    QByteArray Collected;

protected:
    void DataAvailable() override;
};

// Waits for a station to call in, identifies it and has the communication manager create the
// module that serves the call. Channels: an answering modem (2), the LonWorks link (4), TCP (8).
class TCallbackSupervisor : public QObject {
    Q_OBJECT
public:
    enum : int { chModem = 2, chLink = 4, chTCP = 8 };
    enum TState : int { sIdle = 0, sStarting = 1, sListening = 2, sWaiting = 3, sRinging = 4, sIdentifying = 7,
                        sIdentified = 8, sModuleReady = 9, sFailed = 10, sStopping = 11 };

    TCallbackSupervisor(QObject *owner, const TDataStore &dataStore);
    ~TCallbackSupervisor() override;

    void WaitForCall(const QString &modemName, int stationType);
    void StopWaiting();
    void StartListening(int channels);
    void StopListening(int channels);
    void Identify(int channel);

    TState State() const { return m_state; }
    QString CallerId;
    int ActiveChannels = 0;
    int CallChannel = 0;
    QString LinkText;
    QString ReasonText;
    int StationType = 0;
    QString ModemName;
    QString ModemInitString;
    TDataStore DataStore;
    std::unique_ptr<TCallbackModem> Modem;
    // The LonWorks link manager (an outside program); the default starts it as a process.
    std::unique_ptr<ILinkManager> Link;
    QTimer IdentifyTimer;
    std::function<void(TCallbackSupervisor *, int state)> OnStateChange;
    std::function<void(TCallbackSupervisor *, const Exception &)> OnError;
    // The TCP channel listens here (port 2043 on every address unless set).
    QHostAddress TcpAddress = QHostAddress::Any;
    quint16 TcpPort = 2043;
    std::unique_ptr<QTcpServer> ServerSocket;
    // The stations that may call over TCP: device identifier -> that station's security code. A
    // caller must send a known identifier within IdentifyTimeoutMs or it is dropped.
    QHash<QString, QByteArray> TcpCallers;
    // The security code of the station identified on the TCP channel.
    QByteArray CallerSecurityCode;
    // The connection of the TCP caller being identified; the module that serves it takes it.
    std::unique_ptr<QTcpSocket> TakeCaller();
    // The port the TCP channel listens on (the chosen one when TcpPort is 0); 0 when closed.
    quint16 ListeningPort() const;
    // The pauses between steps (1 s each); tests shorten them.
    std::function<void(int ms)> Pause;
    // How long a caller has to send its identifier.
    int IdentifyTimeoutMs = 3000;
    static QString ReasonName(int reason);

private:
    void setState(TState s);
    void fail(const QString &message);
    void modemStateChanged();
    void startModem();
    void startLink();
    void linkStatus(int status);
    void startTcp();
    void stopTcp();
    void tcpCallArrived();
    bool servingCall() const;
    // Collects a 3- or 6-character identifier ended by CR from what fetch() delivers.
    QByteArray readIdentifier(const std::function<QByteArray()> &fetch, const std::function<bool()> &gone);
    QByteArray readModemIdentifier();
    std::unique_ptr<QTcpSocket> m_caller;
    TState m_state = sIdle;
    std::unique_ptr<TComManager> m_manager;
    QPointer<TComManager> m_previousManager;
    QTimer m_answerTimer;
    // The link manager's last status and the 500 ms watch that a status 1 starts: while the last
    // status is 8 it disconnects the current module once that module is idle.
    int m_linkStatus = 0;
    QTimer m_modemStatusTimer;
};

namespace uCallbackSupervisor {
// Makes WaitForConnect create a supervisor over the main window's data store.
void Register();
// The supervisor that WaitForConnect made, while it lives; else nullptr.
TCallbackSupervisor *current();
}
