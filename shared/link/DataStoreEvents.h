#pragma once
#include <QObject>
#include <functional>

class DataStore;
class TrellonServerExProxy;

// The communication server keeps no station settings of its own: it asks its client through eight
// data-store events. This answers each of them through one DataStore, with the site id first, and
// hands the result back unchanged (0 success, 1169 no such row, else DataStore's error number).
class DataStoreEvents : public QObject {
    Q_OBJECT
public:
    // `activity` runs before each answer: the server's work on its definitions counts as traffic.
    DataStoreEvents(TrellonServerExProxy &server, DataStore &store, qint32 siteId, std::function<void()> activity,
                    QObject *parent = nullptr);

private:
    void connectConfigEvents();
    void connectDefinitionEvents();

    TrellonServerExProxy &m_server;
    DataStore &m_store;
    qint32 m_siteId;
    std::function<void()> m_activity;
};
