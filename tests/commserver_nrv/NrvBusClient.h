/*
 * Answers the server's signals through the proxy they arrive on, handing each id back with the
 * reply. Configuration writes and reads go to the store for the given site and return the store's
 * own result code, while console text gathers in a list in order of arrival. The constructor makes
 * the connections but does not open the store.
 */
#pragma once
#include "DataStore.h"
#include "TrellonServerExClient.h"
#include <QByteArray>
#include <QList>

// The client side of an NRV session on the bus: every connect status and console answer is
// taken, and the server's data-store questions are answered through Kestore for one site.
struct NrvBusClient {
    NrvBusClient(TrellonServerExProxy *p, int site) : proxy(p)
    {
        proxy->setTimeout(120000);
        // The proxy is the context object and the lambda captures this, so destroying the client
        // does not disconnect it: keep the client alive, at the same address, while the proxy can
        // still emit.
        QObject::connect(proxy, &TrellonServerExProxy::OnConnectStatus, proxy,
                         [this](uint id, int status, int) { proxy->AnswerOnConnectStatus(id, status, 0); });
        QObject::connect(proxy, &TrellonServerExProxy::OnDirectZtReturn, proxy, [this](uint id, const QString &r, int size, int) {
            zt << r.toLatin1();
            proxy->AnswerOnDirectZtReturn(id, r, size, 0);
        });
        QObject::connect(proxy, &TrellonServerExProxy::WriteConfigDataStore, proxy,
                         [this, site](uint id, const QString &n, const QString &i, const QString &p, const QString &v, int) {
                             proxy->AnswerWriteConfigDataStore(id, n, i, p, v, store.WriteDataStoreConfig(site, n, i, p, v));
                         });
        QObject::connect(proxy, &TrellonServerExProxy::ReadConfigDataStore, proxy,
                         [this, site](uint id, const QString &n, const QString &i, const QString &p, const QString &, int) {
                             QString value;
                             const int rc = store.ReadDataStoreConfig(site, n, i, p, value);
                             proxy->AnswerReadConfigDataStore(id, n, i, p, value, rc);
                         });
    }
    TrellonServerExProxy *proxy;
    DataStore store;
    QList<QByteArray> zt;
};
