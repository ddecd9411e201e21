#pragma once
#include <QByteArray>
#include <QString>

// The connection types that every communication module shares.
enum TConnectStatus : quint8 { csConnecting = 0, csOnline = 1, csAborting = 2, csOffline = 3 };

// Same members and order as TOleClientConnectStatus of the contract.
enum TClientConnectStatus : quint8 {
    ccAborted = 0, ccInvalidParameter, ccRetrying, ccDialing, ccInitializingModem, ccConnecting,
    ccCarrierDetect, ccProtocolConnect, ccConnected, ccBusy, ccTimedOut, ccNoAnswer, ccDisconnected,
    ccSocketError, ccResourceInUse, ccNoDialTone, ccInvalidResource, ccAlreadyConnected, ccHeartBeat
};

enum TTaskStatus : quint8 {
    tsConnecting = 0, tsInitializing, tsDialing, tsVerifying, tsConfiguring, tsDiscovering, tsIdle,
    tsFetchingConfig, tsSendingConfig, tsFetchingArchive, tsFetchingData, tsSendingData,
    tsFetchingTables, tsBinding, tsLoading, tsRestoringNode, tsWinking, tsRemoving,
    tsLoadingApplication, tsDisconnecting
};

enum TStatusType : quint8 { stConnect = 0, stNormal, stBold, stError, stWarning, stVerbose, stDebug };

struct TIPAddress {
    QByteArray IPAddress;
    QByteArray Port;
};

struct TAddress {
    quint8 ConnectionType = 0; // TOleCType
    QByteArray CommResource;
    TIPAddress IPAddress;
    QByteArray PhoneNumber;
    QByteArray PostConnectPort;
};

struct TCommSettings {
    qint32 BaudRate = 0;
    quint8 Parity = 0; // TOleParity
    qint32 DataBits = 0;
    float StopBits = 0;
};

struct TFieldRec {
    quint8 TableNumber = 0;
    quint8 FieldNumber = 0;
    quint8 FieldType = 0;
    QString FieldName;
};

struct TTableRec {
    quint8 TableNumber = 0;
    QString TableName;
    quint32 TableSize = 0;
    quint8 TimeType = 0;
    float TPTimeInto = 0;
    float TPInterval = 0;
    quint16 TableSignature = 0;
    quint32 LastRecordNumber = 0;
};

// Run-time names of the enumerations (shown on the status bar and in the status log);
// an empty string for a value outside the type.
namespace uServConnectionDefs {
QString Name(TConnectStatus v);
QString Name(TClientConnectStatus v);
QString Name(TTaskStatus v);
QString Name(TStatusType v);
// Parity names as the port layer knows them: pNone, pOdd, pEven, pMark, pSpace.
QString ParityName(quint8 parity);
}
