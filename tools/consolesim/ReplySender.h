#pragma once
#include "ConsoleFixtures.h"
#include <QByteArray>
#include <QObject>
#include <QTimer>

class SimChannel;

// Sends one reply over a channel as its behaviour says: after a delay, in pieces with pauses, at
// a line speed, and hangs up after so many bytes.
class ReplySender : public QObject {
    Q_OBJECT
public:
    explicit ReplySender(SimChannel *channel, QObject *parent = nullptr);
    void start(const QByteArray &reply, const ConsoleFixtures::Behaviour &behaviour);
    void abort();
    bool busy() const { return m_busy; }

signals:
    void finished();

private:
    void step();

    SimChannel *m_channel;
    QTimer m_timer;
    QByteArray m_reply;
    ConsoleFixtures::Behaviour m_behaviour;
    qsizetype m_sent = 0;
    qsizetype m_limit = 0;
    int m_piece = 0;
    bool m_busy = false;
};
