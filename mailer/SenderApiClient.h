#pragma once
#include "SenderApiProxy.h"
#include "OwnServerProcess.h"
#include <QProcess>
#include <QString>
#include <memory>

// The client side of creating ombrix_eMS.clsSenderApi: starts a sender process of its own under a
// fresh bus name, waits until it is on the bus and gives a proxy for it.
class SenderApiClient {
public:
    SenderApiClient();
    ~SenderApiClient();
    // The sender program beside the running program.
    static QString defaultProgram();
    // A bus name no other object of this process uses.
    static QString uniqueBusName();
    // environment: empty for the caller's own.
    bool start(const QString &program, int timeoutMs, QString *error = nullptr, const QStringList &environment = {});
    // The sender's output goes to this file (appended) instead of the caller's own.
    void setOutputFile(const QString &path) { m_outputFile = path; }
    // Releases the object and waits (up to timeoutMs) for the sender process to end.
    bool release(int timeoutMs);
    SenderApiProxy *proxy() const { return m_proxy.get(); }
    QProcess &process() { return m_server.process(); }
    QString busName() const { return m_server.busName(); }

private:
    OwnServerProcess m_server;
    QString m_outputFile;
    std::unique_ptr<SenderApiProxy> m_proxy;
};
