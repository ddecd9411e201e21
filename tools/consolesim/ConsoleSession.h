#pragma once
#include "CommandFramer.h"
#include "ConsoleFixtures.h"
#include "ConsoleOptions.h"
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

class CommandRecord;
class ReplySender;
class SetupState;
class SimChannel;

// The console's side of one line: takes framed commands, answers them one at a time from the
// fixtures, in the order they came.
class ConsoleSession : public QObject {
    Q_OBJECT
public:
    ConsoleSession(SimChannel *channel, const ConsoleOptions &options, CommandRecord *record,
                   QHash<QByteArray, int> *askCounts, QObject *parent = nullptr, SetupState *state = nullptr);

private:
    void frame(const QByteArray &frame);
    void abort();
    void next();
    QByteArray unknownAnswer(const QByteArray &command) const;
    // The reply as the set-up state makes it: a set command changes the state (unless refused).
    QByteArray fromState(const QByteArray &command, const ConsoleFixtures::Answer &answer, const QByteArray &reply);

    SimChannel *m_channel;
    const ConsoleOptions &m_options;
    CommandRecord *m_record;
    QHash<QByteArray, int> *m_askCounts;
    SetupState *m_state;
    CommandFramer m_framer;
    QTimer m_gap; // ends a frame without CR (dial-in framing)
    ReplySender *m_sender;
    struct Pending {
        QByteArray command;
        bool badCode = false; // answered as an unknown command
    };
    QList<Pending> m_waiting; // commands not answered yet
};
