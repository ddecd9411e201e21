#pragma once
#include "ConsoleFixtures.h"
#include "NrvOptions.h"
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

class CommandRecord;
class ReplySender;
class SimChannel;

// The station's side of one line. Native mode: framed NRV commands, answered from the fixtures
// or by the built-in clock and set-up mode. Transparent mode: CR-ended lines go to the line side,
// which answers from "line-" fixtures until "S" then "X" leaves it. "Basic" mode: only console
// commands are answered: SOH and the command, ended by CR or by a pause of 50 ms.
class NrvSession : public QObject {
    Q_OBJECT
public:
    NrvSession(SimChannel *channel, const NrvOptions &options, CommandRecord *record, QHash<QByteArray, int> *askCounts,
               QObject *parent = nullptr);

private:
    void feed(const QByteArray &bytes);
    void nrvFrame(const QByteArray &body);
    void consoleFrame(const QByteArray &frame);
    void line(const QByteArray &text);
    QByteArray builtIn(const QByteArray &command, bool *handled);
    ConsoleFixtures::Answer answer(const QByteArray &name);
    void send(const QByteArray &reply, const ConsoleFixtures::Behaviour &behaviour);
    void next();
    QDateTime now() const;

    SimChannel *m_channel;
    const NrvOptions &m_options;
    CommandRecord *m_record;
    QHash<QByteArray, int> *m_askCounts;
    ReplySender *m_sender;
    QByteArray m_buffer;
    QTimer m_pause; // ends a console command that came without an end character
    bool m_inFrame = false;
    bool m_setup = false;
    bool m_transparent = false;
    QByteArray m_lastLine;
    qint64 m_clockOffset = 0; // seconds from the computer's clock
    QList<std::pair<QByteArray, ConsoleFixtures::Behaviour>> m_waiting;
};
