/*
 * Declares the bus interface of one CoTrellonServerExIntf and the sink that carries its events to
 * the client. Every signal has a slot named Answer plus the signal's name with the same
 * parameters; EventId links the two. The client calls Advise to receive events, answers each one,
 * and ends with Unadvise or Release. TrellonServerExDBus owns the sinks, while the served object
 * is given a plain pointer to the current one.
 */
#pragma once
#include "IEventSink.h"
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

// Only references and pointers to these types appear below, so their headers are needed in the
// .cpp alone.
class CoTrellonServerExIntf;
class QEventLoop;

// Events to the client over the bus: a signal sent to the client alone, then a wait (serving
// other calls meanwhile) for the client's Answer<Event> call with the same EventId.
class BusEventSink : public IEventSink {
public:
    // peer is the bus name that the signals are addressed to; it stays the same for the sink's
    // whole life.
    BusEventSink(const QDBusConnection &bus, const QString &peer);
    // Blocks for up to timeoutMs and may overwrite args with the client's values. Other calls can
    // run meanwhile, so the caller's state may have changed when it returns.
    void Invoke(int dispid, QVariantList &args) override;
    // An Answer<Event> call; ignored unless the id is awaited.
    void Answer(uint eventId, const QVariantList &values);
    // The client has left the bus: every wait ends unanswered.
    void PeerGone();
    QString Peer() const { return m_peer; }
    // Empty for a dispid outside 1 to 17.
    static QString EventName(int dispid);
    // Read when a wait begins, so a change applies from the next event on and not to waits already
    // open. Each nested event has its own 30 s.
    int timeoutMs = 30000;

private:
    QDBusConnection m_bus;
    QString m_peer;
    // Raised before use, so the first event has id 1.
    uint m_nextId = 0;
    // Once set it stays set; a client that comes back needs a new sink through Advise.
    bool m_gone = false;
    // Event id to the local loop of the Invoke waiting for it; holds several entries when events
    // nest. The loops are not owned here.
    QHash<uint, QEventLoop *> m_waiting;
    // Keeps an answer from the Answer call until the waiting Invoke resumes and takes it out.
    QHash<uint, QVariantList> m_answers;
};

// The D-Bus face of CoTrellonServerExIntf: it only checks the caller and forwards.
class TrellonServerExDBus : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "ombrix.TrellonServerEx.ICoTrellonServerExIntf")
    Q_PROPERTY(int EquipmentType READ EquipmentType WRITE setEquipmentType)
    Q_PROPERTY(int AutoTimeOut READ AutoTimeOut WRITE setAutoTimeOut)
    Q_PROPERTY(int ConnectTimeOut READ ConnectTimeOut WRITE setConnectTimeOut)
    Q_PROPERTY(int DLLUnitsLengthGross READ DLLUnitsLengthGross WRITE setDLLUnitsLengthGross)
    Q_PROPERTY(QString InitializationString READ InitializationString WRITE setInitializationString)
    Q_PROPERTY(int Retries READ Retries WRITE setRetries)
    Q_PROPERTY(QString SecurityCode READ SecurityCode WRITE setSecurityCode)
    Q_PROPERTY(int DLLUnitsLengthFine READ DLLUnitsLengthFine WRITE setDLLUnitsLengthFine)
    Q_PROPERTY(int DLLUnitsVolume READ DLLUnitsVolume WRITE setDLLUnitsVolume)
    Q_PROPERTY(int DLLUnitsPressure READ DLLUnitsPressure WRITE setDLLUnitsPressure)
    Q_PROPERTY(int DLLUnitsTemperature READ DLLUnitsTemperature WRITE setDLLUnitsTemperature)
    Q_PROPERTY(QString MyIPAddress READ MyIPAddress)
    Q_PROPERTY(QString SiteName READ SiteName WRITE setSiteName)
    Q_PROPERTY(int PacketTimeOut READ PacketTimeOut WRITE setPacketTimeOut)
public:
    // object is held by reference and used in the destructor, so it must outlive this one.
    TrellonServerExDBus(CoTrellonServerExIntf &object, const QDBusConnection &bus, QObject *parent = nullptr);
    ~TrellonServerExDBus() override;
    // The client left the bus.
    void ClientGone();
    // Called after the reply to Release has gone out.
    std::function<void()> onRelease;

    // No property value is stored in this class: the accessors read from and write to the served
    // object directly, so changes it makes itself are visible at once.
    int EquipmentType() const;
    void setEquipmentType(int v);
    int AutoTimeOut() const;
    void setAutoTimeOut(int v);
    int ConnectTimeOut() const;
    void setConnectTimeOut(int v);
    int DLLUnitsLengthGross() const;
    void setDLLUnitsLengthGross(int v);
    QString InitializationString() const;
    void setInitializationString(const QString &v);
    int Retries() const;
    void setRetries(int v);
    QString SecurityCode() const;
    void setSecurityCode(const QString &v);
    int DLLUnitsLengthFine() const;
    void setDLLUnitsLengthFine(int v);
    int DLLUnitsVolume() const;
    void setDLLUnitsVolume(int v);
    int DLLUnitsPressure() const;
    void setDLLUnitsPressure(int v);
    int DLLUnitsTemperature() const;
    void setDLLUnitsTemperature(int v);
    // Has no setter, so the property is read-only on the bus.
    QString MyIPAddress() const;
    QString SiteName() const;
    void setSiteName(const QString &v);
    int PacketTimeOut() const;
    void setPacketTimeOut(int v);

signals:
    // The events (sent to the client alone by BusEventSink; declared for introspection).
    void OnAbort(uint EventId, int AbortStatus, int ReturnCode);
    // Invoke builds the message from the text in EventName and does not emit these signals. A name
    // or parameter list changed here must be changed there, in the arguments passed to Invoke and
    // in the Answer slot as well.
    void ClearDefDataStore(uint EventId, int ReturnCode);
    // OneRecord is a D-Bus variant, so its content can differ in type from event to event while
    // the signature stays the same.
    void OnArchiveDataAvail(uint EventId, int LastRecord, const QDBusVariant &OneRecord, int ReturnCode);
    void OnCallReceived(uint EventId, int CallStatus, const QString &StationID, const QString &Header1,
                        const QString &Header2, const QString &Header3, const QString &Header4,
                        const QString &Header5, int ReturnCode);
    void OnConfigComplete(uint EventId, int ConfigStatus, int ReturnCode);
    void OnConnectStatus(uint EventId, int ConnectStatus, int ReturnCode);
    void OnDirectReturn(uint EventId, const QString &Packet, int Size, int ReturnCode);
    void OnDirectZtReturn(uint EventId, const QString &Packet, int Size, int ReturnCode);
    void OnStatusAvail(uint EventId, const QDBusVariant &OneStatusRecord, int ReturnCode);
    void OnTerminalDataAvail(uint EventId, const QString &TerminalData, int Length, int ReturnCode);
    // In the Read events too, each argument after EventId is sent out and can come back changed;
    // the answer is how the client hands over what was asked for.
    void ReadConfigDataStore(uint EventId, const QString &ObjectName, const QString &ObjectIndex,
                             const QString &PropertyName, const QString &Value, int ReturnCode);
    void ReadFieldDefDataStore(uint EventId, int TableNumber, int FieldNumber, int FieldType,
                               const QString &FieldName, int ReturnCode);
    void ReadTableDefDataStore(uint EventId, int TableNumber, int NumFields, const QString &TableName,
                               int TableSize, int TimeType, double TPTimeInto, double TPInterval,
                               int TableSignature, int LastRecordNumber, int ReturnCode);
    void ReadTableDefNumTables(uint EventId, int NumTables, int ReturnCode);
    void WriteConfigDataStore(uint EventId, const QString &ObjectName, const QString &ObjectIndex,
                              const QString &PropertyName, const QString &Value, int ReturnCode);
    void WriteFieldDefDataStore(uint EventId, int TableNumber, int FieldNumber, int FieldType,
                                const QString &FieldName, int ReturnCode);
    // Unlike ReadTableDefDataStore it has no NumFields, so positions after TableNumber differ by
    // one between the two.
    void WriteTableDefDataStore(uint EventId, int TableNumber, const QString &TableName, int TableSize,
                                int TimeType, double TPTimeInto, double TPInterval, int TableSignature,
                                int LastRecordNumber, int ReturnCode);

public slots:
    // The int slots here return the object's own code. When the caller is refused or the object
    // throws an Exception, the bus client gets an error reply instead. StopBits is a double, so
    // 1.5 can be passed.
    int Connect(int ConnectionType, const QString &CommResource, const QString &Address, const QString &Port,
                const QString &PhoneNumber, int BaudRate, int Parity, int DataBits, double StopBits,
                const QString &PostConnectPort);
    int Abort();
    int CancelWaitForConnect();
    int ClearConfigList();
    int DirectSend(const QString &Packet, int Size);
    int DirectZtSend(const QString &Packet, int Size);
    int Disconnect();
    // The non-const reference makes CurrentDateTime an output: on the bus it is part of the reply
    // and not an argument of the call.
    int GetTime(QString &CurrentDateTime);
    int ReceiveArchiveData();
    int ReceiveConfig();
    int ReceiveStatus();
    int SendConfig();
    int SendTerminalData(const QString &TerminalData, int Length);
    int SetConfigList(const QString &ObjectName, const QString &ObjectIndex, const QString &PropertyName);
    // Expects ISO text, the form GetTime returns; anything else is answered with an error.
    int SetTime(const QString &CurrentDateTime);
    int WaitForConnect(const QString &CommResource, int WaitForConnectEType);
    // Ties the event sink to the calling client. Refused with an error while the object still has
    // a sink.
    int Advise();
    int Unadvise();
    // Returns 0 at once; the actual ending is left to onRelease, if one is set.
    int Release();

    // The Answer slots return nothing to the client. An answer whose EventId is not awaited,
    // because it is late, repeated or wrong, has no effect.
    void AnswerOnAbort(uint EventId, int AbortStatus, int ReturnCode);
    void AnswerClearDefDataStore(uint EventId, int ReturnCode);
    void AnswerOnArchiveDataAvail(uint EventId, int LastRecord, const QDBusVariant &OneRecord, int ReturnCode);
    void AnswerOnCallReceived(uint EventId, int CallStatus, const QString &StationID, const QString &Header1,
                              const QString &Header2, const QString &Header3, const QString &Header4,
                              const QString &Header5, int ReturnCode);
    void AnswerOnConfigComplete(uint EventId, int ConfigStatus, int ReturnCode);
    void AnswerOnConnectStatus(uint EventId, int ConnectStatus, int ReturnCode);
    void AnswerOnDirectReturn(uint EventId, const QString &Packet, int Size, int ReturnCode);
    void AnswerOnDirectZtReturn(uint EventId, const QString &Packet, int Size, int ReturnCode);
    void AnswerOnStatusAvail(uint EventId, const QDBusVariant &OneStatusRecord, int ReturnCode);
    void AnswerOnTerminalDataAvail(uint EventId, const QString &TerminalData, int Length, int ReturnCode);
    void AnswerReadConfigDataStore(uint EventId, const QString &ObjectName, const QString &ObjectIndex,
                                   const QString &PropertyName, const QString &Value, int ReturnCode);
    void AnswerReadFieldDefDataStore(uint EventId, int TableNumber, int FieldNumber, int FieldType,
                                     const QString &FieldName, int ReturnCode);
    void AnswerReadTableDefDataStore(uint EventId, int TableNumber, int NumFields, const QString &TableName,
                                     int TableSize, int TimeType, double TPTimeInto, double TPInterval,
                                     int TableSignature, int LastRecordNumber, int ReturnCode);
    void AnswerReadTableDefNumTables(uint EventId, int NumTables, int ReturnCode);
    void AnswerWriteConfigDataStore(uint EventId, const QString &ObjectName, const QString &ObjectIndex,
                                    const QString &PropertyName, const QString &Value, int ReturnCode);
    void AnswerWriteFieldDefDataStore(uint EventId, int TableNumber, int FieldNumber, int FieldType,
                                      const QString &FieldName, int ReturnCode);
    void AnswerWriteTableDefDataStore(uint EventId, int TableNumber, const QString &TableName, int TableSize,
                                      int TimeType, double TPTimeInto, double TPInterval, int TableSignature,
                                      int LastRecordNumber, int ReturnCode);

private:
    // Gives the property class access to fromClient, so that property calls meet the same caller
    // check as the slots.
    friend class TrellonServerExProperties;
    // False (with an error reply) when the call does not come from this object's client.
    bool fromClient() const;
    // Defined in the .cpp, so it can be used only there; being private, it is not needed
    // elsewhere.
    template <typename Body>
    int forward(Body body);
    void answer(uint eventId, const QVariantList &values);

    // Not owned; shared with whoever created it.
    CoTrellonServerExIntf &m_object;
    QDBusConnection m_bus;
    // Empty until the first Advise. Stays set after Unadvise and moves to m_retired when the next
    // Advise replaces it.
    std::unique_ptr<BusEventSink> m_sink;
    // Sinks released while one of their events may still wait further down the stack.
    std::vector<std::unique_ptr<BusEventSink>> m_retired;
};
