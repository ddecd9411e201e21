#pragma once
#include "CommandRecord.h"
#include "ConsoleOptions.h"
#include "SetupState.h"
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <functional>

class SimChannel;

// The simulated console: listens on a loopback TCP port and/or a pseudo-terminal and answers
// each line through its own session. A pseudo-terminal that the console hung up is replaced by a
// new one, announced again through announce().
class ConsoleSimulator : public QObject {
    Q_OBJECT
public:
    ConsoleSimulator(const ConsoleOptions &options, std::function<void(const QByteArray &)> announce,
                     QObject *parent = nullptr);
    bool openRecord(const QString &path, QString *error) { return m_record.open(path, error); }
    bool listenTcp(quint16 port, QString *error);
    bool openPty(QString *error);
    // Calls a site manager: connects to 127.0.0.1:port and answers there ("connected"), then
    // announces "closed" and emits callEnded once the connection is gone.
    void callIn(quint16 port);

signals:
    void callEnded(bool connected);

private:
    void attach(SimChannel *channel);

    ConsoleOptions m_options;
    std::function<void(const QByteArray &)> m_announce;
    CommandRecord m_record;
    QHash<QByteArray, int> m_askCounts;
    SetupState m_setupState; // shared by every line, like the ask counts
    QTcpServer m_server;
};
