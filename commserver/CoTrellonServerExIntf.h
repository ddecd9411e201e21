#pragma once
#include "TrellonServerExTypes.h"
#include "uExceptions.h"
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class IEventSink;
class ICallbackSupervisor;
class TfrmTrellonServerEx;
class TSendThread;

// A call that failed inside the server (E_UNEXPECTED); the message is the call's description.
OMBRIX_EXCEPTION(EOleUnexpected, Exception)

// The COM class CoTrellonServerExIntf: what a client can call. Thin: it stores settings on the main
// window, hands the work to the one communication module and the send threads, and raises events
// through the main window. Every member runs on the main thread; all but Connect throw
// EOleUnexpected for a failure inside them.
class CoTrellonServerExIntf {
public:
    explicit CoTrellonServerExIntf(TfrmTrellonServerEx &form); // Initialize
    ~CoTrellonServerExIntf();

    // Properties.
    int EquipmentType() const;
    void SetEquipmentType(int value);
    int AutoTimeOut() const;
    void SetAutoTimeOut(int value);
    int ConnectTimeOut() const;
    void SetConnectTimeOut(int value);
    int DLLUnitsLengthGross() const;
    void SetDLLUnitsLengthGross(int value);
    QString InitializationString() const;
    void SetInitializationString(const QString &value);
    int Retries() const;
    void SetRetries(int value);
    QString SecurityCode() const;
    void SetSecurityCode(const QString &value);
    int DLLUnitsLengthFine() const;
    void SetDLLUnitsLengthFine(int value);
    int DLLUnitsVolume() const;
    void SetDLLUnitsVolume(int value);
    int DLLUnitsPressure() const;
    void SetDLLUnitsPressure(int value);
    int DLLUnitsTemperature() const;
    void SetDLLUnitsTemperature(int value);
    QString MyIPAddress() const;
    QString SiteName() const;
    void SetSiteName(const QString &value);
    int PacketTimeOut() const;
    void SetPacketTimeOut(int value);

    // Methods; each returns its ReturnCode.
    int Connect(int connectionType, const QString &commResource, const QString &address, const QString &port,
                const QString &phoneNumber, int baudRate, int parity, int dataBits, double stopBits,
                const QString &postConnectPort);
    int Abort();
    int CancelWaitForConnect();
    int ClearConfigList();
    int DirectSend(const QString &packet, int size);
    int DirectZtSend(const QString &packet, int size);
    int Disconnect();
    int GetTime(QDateTime &currentDateTime);
    int ReceiveArchiveData();
    int ReceiveConfig();
    int ReceiveStatus();
    int SendConfig();
    int SendTerminalData(const QString &terminalData, int length);
    int SetConfigList(const QString &objectName, const QString &objectIndex, const QString &propertyName);
    int SetTime(const QDateTime &currentDateTime);
    int WaitForConnect(const QString &commResource, int waitForConnectEType);

    // The connection point: one sink; a second Advise fails.
    bool Advise(IEventSink *sink);
    void Unadvise();
    IEventSink *Sink() const { return m_sink; }
    // The one client this object serves: the first caller, unless named before.
    bool AcceptCaller(const QString &caller);
    void SetClient(const QString &client) { m_client = client; }
    QString Client() const { return m_client; }
    bool EverSent() const { return m_lastSendThreadStarted; }
    // How CancelWaitForConnect waits between its stop attempts (default: sleeps, then services the queue).
    void SetPause(std::function<void(int ms)> pause) { m_pause = std::move(pause); }

private:
    TfrmTrellonServerEx &m_form;
    IEventSink *m_sink = nullptr;
    QString m_client;
    bool m_lastSendThreadStarted = false;
    std::function<void(int ms)> m_pause;
    std::unique_ptr<ICallbackSupervisor> m_supervisor;
};

// The supervisor of calls coming in, installed by its unit; without one WaitForConnect fails.
namespace CallbackSupervisors {
using Factory = std::function<std::unique_ptr<ICallbackSupervisor>(TfrmTrellonServerEx &form)>;
void setFactory(Factory factory);
}

extern CoTrellonServerExIntf *ServerEx;
