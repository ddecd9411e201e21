#pragma once
#include <QDBusContext>
#include <QObject>
#include <functional>

class clsSenderApi;

// The D-Bus face of clsSenderApi: it checks that the caller is the object's client and forwards.
class clsSenderApiDBus : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "ombrix_eMS.clsSenderApi")
    Q_PROPERTY(int RetStatFailed READ RetStatFailed)
    Q_PROPERTY(int RetStatOK READ RetStatOK)
public:
    explicit clsSenderApiDBus(clsSenderApi &object, QObject *parent = nullptr);
    // Called after the reply to Release has gone out.
    std::function<void()> onRelease;

    int RetStatFailed() const;
    int RetStatOK() const;

public slots:
    void Connect();
    void Disconnect();
    int PushAlarm(const QString &xmlParams);
    int SendPendingMessages();
    int ConfigLock();
    int ConfigRelease();
    int TestServer(const QString &xmlParams);
    int ClearCurrentLog(const QString &xmlParams);
    int ClearSelectedEntry(const QString &xmlParams);
    void Release();
    int PushAlarmNamingUnstored(const QString &xmlParams, QList<int> &notStored);

private:
    friend class clsSenderApiProperties;
    // False (with an error reply) when the call does not come from this object's client.
    bool fromClient() const;

    clsSenderApi &m_object;
};
