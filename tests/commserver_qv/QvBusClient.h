/*
 * Wires the events of a server proxy to one DataStore at construction, after which the object
 * works without further calls. An event arrives with an id, a lambda runs the store operation for
 * the client's site, and the matching Answer call goes back with the same id and the store's
 * return code. Connect-status and console replies need no store and are answered with 0; the
 * console replies are also kept in arrival order for a test to inspect.
 */
#pragma once
#include "DataStore.h"
#include "TrellonServerExClient.h"
#include <QList>

// A client of the real server on the bus: answers connect-status and console-format events and
// every data-store event through Kestore's DataStore, as the terminal program and the poller do.
struct QvBusClient {
    // The lambdas capture this, but the connections last as long as the proxy, so the client must
    // stay at the same address and outlive every event the proxy can still emit.
    QvBusClient(TrellonServerExProxy *p, int site) : proxy(p), site(site)
    {
        proxy->setTimeout(120000);
        using P = TrellonServerExProxy;
        QObject::connect(proxy, &P::OnConnectStatus, proxy, [this](uint id, int status, int) { proxy->AnswerOnConnectStatus(id, status, 0); });
        QObject::connect(proxy, &P::OnDirectZtReturn, proxy, [this](uint id, const QString &r, int size, int) {
            zt << r.toLatin1();
            proxy->AnswerOnDirectZtReturn(id, r, size, 0);
        });
        QObject::connect(proxy, &P::WriteConfigDataStore, proxy, [this](uint id, const QString &n, const QString &i, const QString &p, const QString &v, int) {
            // The store call is an argument of the answer, so the write has finished before the
            // answer leaves. The member is spelled this->site because the constructor parameter of
            // the same name hides it and isn't captured.
            proxy->AnswerWriteConfigDataStore(id, n, i, p, v, store.WriteDataStoreConfig(this->site, n, i, p, v));
        });
        QObject::connect(proxy, &P::ReadConfigDataStore, proxy, [this](uint id, const QString &n, const QString &i, const QString &p, const QString &, int) {
            QString value;
            // A failed read is answered too: rc carries the failure and value goes out as the
            // store left it.
            const int rc = store.ReadDataStoreConfig(this->site, n, i, p, value);
            proxy->AnswerReadConfigDataStore(id, n, i, p, value, rc);
        });
        QObject::connect(proxy, &P::ClearDefDataStore, proxy, [this](uint id, int) { proxy->AnswerClearDefDataStore(id, store.ClearDataStore(this->site)); });
        QObject::connect(proxy, &P::ReadTableDefNumTables, proxy, [this](uint id, int, int) {
            int32_t n = 0;
            const int rc = store.ReadDataStoreTableDefCount(this->site, n);
            proxy->AnswerReadTableDefNumTables(id, n, rc);
        });
        QObject::connect(proxy, &P::ReadTableDefDataStore, proxy, [this](uint id, int table, int, const QString &, int, int, double, double, int, int, int) {
            QString name;
            int32_t size = 0, time = 0, sig = 0, last = 0, fields = 0;
            float into = 0, interval = 0;
            int rc = store.ReadDataStoreTableDef(this->site, table, name, size, time, into, interval, sig, last);
            // The field count is asked for after the table itself was read; otherwise fields stays
            // 0 and the first error code is the one reported.
            if (rc == 0)
                rc = store.ReadDataStoreFieldDefCount(this->site, table, fields);
            proxy->AnswerReadTableDefDataStore(id, table, fields, name, size, time, into, interval, sig, last, rc);
        });
        QObject::connect(proxy, &P::WriteTableDefDataStore, proxy,
                         [this](uint id, int table, const QString &name, int size, int time, double into, double interval, int sig, int last, int) {
                             // The event carries doubles while the store takes floats, so both
                             // time values are narrowed here.
                             proxy->AnswerWriteTableDefDataStore(id, table, name, size, time, into, interval, sig, last,
                                                                 store.WriteDataStoreTableDef(this->site, table, name, size, time, float(into),
                                                                                              float(interval), sig, last));
                         });
        QObject::connect(proxy, &P::ReadFieldDefDataStore, proxy, [this](uint id, int table, int field, int, const QString &, int) {
            int32_t type = 0;
            QString name;
            const int rc = store.ReadDataStoreFieldDef(this->site, table, field, type, name);
            proxy->AnswerReadFieldDefDataStore(id, table, field, type, name, rc);
        });
        QObject::connect(proxy, &P::WriteFieldDefDataStore, proxy, [this](uint id, int table, int field, int type, const QString &name, int) {
            proxy->AnswerWriteFieldDefDataStore(id, table, field, type, name, store.WriteDataStoreFieldDef(this->site, table, field, type, name));
        });
    }
    TrellonServerExProxy *proxy;
    int site;
    DataStore store;
    QList<QByteArray> zt;
};
