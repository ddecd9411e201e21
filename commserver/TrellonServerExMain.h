#pragma once
#include "IZtReplyBuilder.h"
#include "TrellonServerExTypes.h"
#include "uDataStore.h"
#include "uServConnectionDefs.h"
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class CoTrellonServerExIntf;
class IEventSink;
class TComManager;
class TComModule;

// The server's state holder and its bridge to the client: the property store, the communication
// manager, the data-store callback holder, the console reply builder, the halt timer, and the
// raisers that turn the modules' requests into events. (The process shows no window: the
// controls' texts are kept as fields.)
class TfrmTrellonServerEx : public QObject {
    Q_OBJECT
public:
    explicit TfrmTrellonServerEx(QObject *parent = nullptr); // FormCreate
    ~TfrmTrellonServerEx() override;

    // The property store.
    qint32 Retries = 0;
    qint32 AutoTimeOut = 0;
    qint32 ConnectTimeOut = 0;
    qint32 PacketTimeOut = 0;
    quint8 DLLUnitsLengthGross = 0, DLLUnitsLengthFine = 0, DLLUnitsVolume = 0, DLLUnitsPressure = 0,
           DLLUnitsTemperature = 0;
    QString InitializationString, SecurityCode, SiteName;
    quint8 EquipmentType = 0;
    TComModule *CurrentModule = nullptr;
    TDataStore DataStore;
    std::unique_ptr<IZtReplyBuilder> CommandParser;
    TComManager *Manager = nullptr;
    // The process's one COM object (set by its creation).
    CoTrellonServerExIntf *ServerEx = nullptr;

    QString lblServerIPAddressCaption;
    QString sbServerStatusBarText;
    QTimer haltTimer;
    // What the halt timer does when it fires (after disabling itself): end the process, exit code 0.
    std::function<void()> HaltServer;

    static QString ReadMyIPAddress();
    bool DisconnectModule();
    int Abort(TOleAbortStatus &abortStatus);
    void ConnectStatus(TClientConnectStatus status);
    void Fire_OnDirectReturn(const QByteArray &reply);
    void Fire_OnDirectZtReturn(const QByteArray &reply);
    // Raisers that nothing calls.
    void OnAbort() {}
    void OnArchiveDataAvail() {}
    void OnCallReceived() {}
    void OnConfigComplete() {}
    void OnStatusAvail() {}
    void OnTerminalDataAvail() {}

    // The data-store routines (the TDataStore's members call these).
    void ClearDefDataStore();
    void ReadConfigDataStore(const QString &objectName, const QString &objectIndex, const QString &propertyName,
                             QString &value);
    void ReadFieldDefDataStore(quint8 tableNumber, quint8 fieldNumber, TFieldRec &field);
    void ReadTableDefDataStore(quint8 tableNumber, quint8 &numFields, TTableRec &table);
    void ReadTableDefNumTables(quint8 &numTables);
    void WriteConfigDataStore(const QString &objectName, const QString &objectIndex, const QString &propertyName,
                              const QString &value);
    void WriteFieldDefDataStore(const TFieldRec &field);
    void WriteTableDefDataStore(const TTableRec &table);

private:
    IEventSink *sink() const;
    // Sets ReturnCode (the last argument) to -1, invokes the event when a sink is connected, and
    // returns the ReturnCode the client left.
    int raise(int dispid, QVariantList &args);
    void fireDirect(int dispid, const QByteArray &reply);
};
