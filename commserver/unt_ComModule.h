#pragma once
#include "uDataStore.h"
#include "uFailureManagement.h"
#include "uServConnectionDefs.h"
#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <functional>
#include <memory>

class IComPortSetup;
class IModemSetup;
class IZtReplyBuilder;

// The base of every communication module: one connection to one console or station. Holds the
// connection's settings and state, the status log, the failure value, the main window's event and
// data-store routines, and the equipment-independent connect and disconnect sequences.
class TComModule : public QObject {
    Q_OBJECT
public:
    // owner must be the communication manager.
    TComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
               const TDataStore &dataStore);
    ~TComModule() override;

    virtual void SetEquipmentType(quint8 value) { EquipmentType = value; }
    virtual void PreConnectHousekeeping(const TAddress &address, const TCommSettings &settings) = 0;
    virtual void SetupCommunications(IComPortSetup *port, IModemSetup *modem);
    virtual bool IsBusy() const { return TaskStatus != tsIdle && ConnectStatus != csConnecting; }
    virtual void SetRequestAbort(bool value) { RequestAbort = value; }
    virtual void VirtualConnect() = 0;
    virtual void VirtualDisconnect(bool force) = 0;
    virtual void GetCallbackInfo(QString &text, int &reason) = 0;
    // The unit name of the module's class, used in its error tags.
    virtual QString UnitName() const { return QStringLiteral("unt_ComModule"); }

    void Connect(const TAddress &address, const TCommSettings &settings);
    void Disconnect(bool force);

    void SetConnectStatus(TConnectStatus value);
    void SetTaskStatus(TTaskStatus value);
    void SetTaskPercentage(int value);
    void SetTaskStepCount(int value);
    void SetTaskStepNo(int value);
    void IncTaskStepNo() { SetTaskStepNo(TaskStepNo + 1); }
    void AddStatus(const QString &message, TStatusType type);
    void AddStatusFmt(const QString &format, const QVariantList &args, TStatusType type);
    void Trace(const QString &text);
    void LogFailureValue(int value);
    int GetFailureValue() const { return FailureManager ? FailureManager->GetValue() : TFailureManagement::NoValue; }
    QString ClassName() const { return QString::fromLatin1(metaObject()->className()); }
    QString StatusLogFileName() const { return m_statusLogName; }
    // A log file of the module: format's three %s are the log folder, the site name (kept to one
    // file name) and ModuleKindName, as in "%s%s %s Zt.trc".
    QString LogFileName(const QString &format) const;
    static QString SafeFileNamePart(const QString &text);

    // Connection settings and state.
    quint8 EquipmentType = 0;
    // The class name the manager created the module under.
    QString RegisteredName;
    TConnectStatus ConnectStatus = csOffline;
    TTaskStatus TaskStatus = tsIdle;
    int TaskPercentage = 0;
    int TaskStepCount = 0;
    int TaskStepNo = 0;
    bool IdleNoticed = false;
    QDateTime IdleSince;
    bool RequestAbort = false;
    quint8 DeviceKind = 0; // 0 modem, 1 serial port, 4 TCP
    QByteArray ModemName, PhoneNumber, PostConnectPort, IPAddress, IPPort;
    qint32 ComPortNumber = 0, BaudRate = 0, DataBits = 0;
    quint8 Parity = 0;
    float StopBits = 0;
    qint32 ConnectTimeOut = 0;
    qint32 PacketTimeOut = 2;
    QObject *Supervisor = nullptr;
    QString LogDir;
    QString ModuleKindName;
    QByteArray InitializationString, SecurityCode;
    QString SiteName;
    bool DirectAbort = false;
    IZtReplyBuilder *CommandParser = nullptr;

    // The main window's routines.
    std::function<void(TClientConnectStatus)> OnConnectStatus;
    std::function<void()> OnConfigComplete, OnAbort, OnArchiveDataAvail, OnCallReceived;
    std::function<void(const QByteArray &reply)> OnDirectReturn, OnDirectZtReturn;
    std::function<void()> OnStatusAvail, OnTerminalDataAvail;
    TDataStore DS;

    std::unique_ptr<TFailureManagement> FailureManager;

private:
    void timeIdleTime();
    QTimer m_idleTimer;
    QFile m_statusLog;
    QString m_statusLogName;
};
