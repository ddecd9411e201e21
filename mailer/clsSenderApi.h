#pragma once
#include "ReturnStatus.h"
#include <QString>
#include <QVariant>
#include <memory>

// The e-mail sender's API object: one per process, serving the one client that created it.
// Creating it opens the sender's connection, loads the options and starts the timers; destroying
// it stops them, closes the connection and unloads the windows.
class clsSenderApi {
public:
    // The object, or null with `error` set when its connection cannot be opened.
    static std::unique_ptr<clsSenderApi> Create(QString *error = nullptr);
    ~clsSenderApi();
    clsSenderApi(const clsSenderApi &) = delete;
    clsSenderApi &operator=(const clsSenderApi &) = delete;

    QVariant Connect();
    QVariant Disconnect();
    ReturnStatus PushAlarm(QString &xmlParams);
    // PushAlarm naming the alarms the database refused (positions from 0, in document order); a
    // document is stored whole (retStat_OK) or not at all (retStat_Failed).
    ReturnStatus PushAlarmNamingUnstored(const QString &xmlParams, QList<qint32> &notStored);
    ReturnStatus SendPendingMessages();
    ReturnStatus ConfigLock();
    ReturnStatus ConfigRelease();
    ReturnStatus TestServer(const QString &xmlParams);
    ReturnStatus ClearCurrentLog(const QString &xmlParams);
    ReturnStatus ClearSelectedEntry(const QString &xmlParams);
    qint32 RetStatFailed() const { return retStat_Failed; }
    qint32 RetStatOK() const { return retStat_OK; }

    // The client the object serves (a unique bus name); the first caller when none was set.
    void SetClient(const QString &client) { m_client = client; }
    QString Client() const { return m_client; }
    bool AcceptCaller(const QString &caller);
    // The client has gone: a configuration lock it held is released, so a result parked
    // meanwhile is recorded before the process ends.
    void ClientGone();

private:
    clsSenderApi() = default;
    QString m_client;
};
