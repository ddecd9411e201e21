#pragma once
#include "TrellonServerExProxy.h"
#include "OwnServerProcess.h"
#include <QProcess>
#include <QString>
#include <memory>

// The client side of creating a CoTrellonServerExIntf object: starts a server process of its own
// under a fresh bus name, waits until it is on the bus and gives a proxy for it.
class TrellonServerExClient {
public:
    TrellonServerExClient();
    ~TrellonServerExClient();
    // The server program beside the running program.
    static QString defaultProgram();
    // A bus name no other object of this process uses.
    static QString uniqueBusName();
    // environment: empty for the caller's own.
    bool start(const QString &program, int timeoutMs, QString *error = nullptr,
               const QStringList &environment = {});
    // Releases the object and waits (up to timeoutMs) for the server process to end.
    bool release(int timeoutMs);
    TrellonServerExProxy *proxy() const { return m_proxy.get(); }
    QProcess &process() { return m_server.process(); }
    QString busName() const { return m_server.busName(); }

private:
    OwnServerProcess m_server;
    std::unique_ptr<TrellonServerExProxy> m_proxy;
};
