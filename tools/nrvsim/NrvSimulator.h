#pragma once
#include "CommandRecord.h"
#include "NrvOptions.h"
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <functional>

class SimChannel;

// The simulated NRV station: a loopback TCP port and/or a pseudo-terminal, each line answered by
// its own session; a pseudo-terminal that was hung up is replaced and announced again.
class NrvSimulator : public QObject {
    Q_OBJECT
public:
    NrvSimulator(const NrvOptions &options, std::function<void(const QByteArray &)> announce, QObject *parent = nullptr);
    bool openRecord(const QString &path, QString *error) { return m_record.open(path, error); }
    bool listenTcp(quint16 port, QString *error);
    bool openPty(QString *error);

private:
    void attach(SimChannel *channel);
    NrvOptions m_options;
    std::function<void(const QByteArray &)> m_announce;
    CommandRecord m_record;
    QHash<QByteArray, int> m_askCounts;
    QTcpServer m_server;
};
