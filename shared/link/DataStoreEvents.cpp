/*
 * Turns the server proxy's data-store signals into DataStore calls for one site and sends the
 * outcome back under the request id the signal brought. The constructor connects both groups of
 * handlers, so the object works from then on without further calls. It holds the server and the
 * store by reference and owns neither, so both have to stay alive while signals can still arrive.
 */
#include "DataStoreEvents.h"
#include "DataStore.h"
#include "TrellonServerExProxy.h"

// An empty `activity` is allowed, since the handlers test it before the call.
DataStoreEvents::DataStoreEvents(TrellonServerExProxy &server, DataStore &store, qint32 siteId,
                                 std::function<void()> activity, QObject *parent)
    : QObject(parent), m_server(server), m_store(store), m_siteId(siteId), m_activity(std::move(activity))
{
    connectConfigEvents();
    connectDefinitionEvents();
}

void DataStoreEvents::connectConfigEvents()
{
    using P = TrellonServerExProxy;
    // Passing `this` as the context object makes Qt drop the connection when this object is
    // destroyed, so the lambda cannot run on a dangling pointer.
    connect(&m_server, &P::ReadConfigDataStore, this,
            [this](uint id, const QString &object, const QString &index, const QString &property, const QString &value, int) {
                if (m_activity) m_activity();
                // The signal's value is const, so a copy serves as the in-and-out argument: it
                // enters as the server's value and goes back as the store left it.
                QString stored = value;
                const int rc = m_store.ReadDataStoreConfig(m_siteId, object, index, property, stored);
                m_server.AnswerReadConfigDataStore(id, object, index, property, stored, rc);
            });
    connect(&m_server, &P::WriteConfigDataStore, this,
            [this](uint id, const QString &object, const QString &index, const QString &property, const QString &value, int) {
                if (m_activity) m_activity();
                const int rc = m_store.WriteDataStoreConfig(m_siteId, object, index, property, value);
                // A write answer echoes the value it was given; rc alone tells whether it was
                // stored.
                m_server.AnswerWriteConfigDataStore(id, object, index, property, value, rc);
            });
    connect(&m_server, &P::ClearDefDataStore, this, [this](uint id, int) {
        if (m_activity) m_activity();
        m_server.AnswerClearDefDataStore(id, m_store.ClearDataStore(m_siteId));
    });
}

void DataStoreEvents::connectDefinitionEvents()
{
    using P = TrellonServerExProxy;
    connect(&m_server, &P::ReadFieldDefDataStore, this, [this](uint id, int table, int field, int type, const QString &name, int) {
        if (m_activity) m_activity();
        int32_t fieldType = type;
        QString fieldName = name;
        const int rc = m_store.ReadDataStoreFieldDef(m_siteId, table, field, fieldType, fieldName);
        m_server.AnswerReadFieldDefDataStore(id, table, field, fieldType, fieldName, rc);
    });
    connect(&m_server, &P::WriteFieldDefDataStore, this, [this](uint id, int table, int field, int type, const QString &name, int) {
        if (m_activity) m_activity();
        // The store call is an argument of the answer, so it is finished before the answer goes
        // out.
        m_server.AnswerWriteFieldDefDataStore(id, table, field, type, name,
                                              m_store.WriteDataStoreFieldDef(m_siteId, table, field, type, name));
    });
    connect(&m_server, &P::ReadTableDefNumTables, this, [this](uint id, int tables, int) {
        if (m_activity) m_activity();
        int32_t count = tables;
        const int rc = m_store.ReadDataStoreTableDefCount(m_siteId, count);
        m_server.AnswerReadTableDefNumTables(id, count, rc);
    });
    // The out-arguments start as the server passed them: what DataStore does not fill goes back unchanged.
    connect(&m_server, &P::ReadTableDefDataStore, this,
            [this](uint id, int table, int fields, const QString &name, int size, int timeType, double into,
                   double interval, int signature, int last, int) {
                if (m_activity) m_activity();
                QString tableName = name;
                int32_t tableSize = size, type = timeType, sig = signature, lastRecord = last, fieldCount = fields;
                // The signal brings doubles but the store takes floats, and the floats are what is
                // answered: 0.5 survives exactly, while 0.1 goes back as about 0.1000000015.
                float timeInto = float(into), timeInterval = float(interval);
                // One rc covers two lookups. A failed table lookup is reported as it is, with the
                // server's own field count; otherwise the result of the count lookup replaces it,
                // so 0 means that both succeeded.
                int rc = m_store.ReadDataStoreTableDef(m_siteId, table, tableName, tableSize, type, timeInto,
                                                       timeInterval, sig, lastRecord);
                // The field count only for a table that was found.
                if (rc == 0) rc = m_store.ReadDataStoreFieldDefCount(m_siteId, table, fieldCount);
                m_server.AnswerReadTableDefDataStore(id, table, fieldCount, tableName, tableSize, type, timeInto,
                                                     timeInterval, sig, lastRecord, rc);
            });
    connect(&m_server, &P::WriteTableDefDataStore, this,
            [this](uint id, int table, const QString &name, int size, int timeType, double into, double interval,
                   int signature, int last, int) {
                if (m_activity) m_activity();
                const int rc = m_store.WriteDataStoreTableDef(m_siteId, table, name, size, timeType, float(into),
                                                              float(interval), signature, last);
                // The answer repeats the doubles as they came; the narrowing to float is for the
                // store alone.
                m_server.AnswerWriteTableDefDataStore(id, table, name, size, timeType, into, interval, signature, last, rc);
            });
}
