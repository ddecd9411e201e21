#pragma once
#include "AtCommand.h"
#include "CommandRecord.h"
#include "EscapeDetector.h"
#include "ModemOptions.h"
#include <QHash>
#include <QObject>
#include <QTimer>

class PtyPort;
class QTcpSocket;

// A Hayes-style modem on a pseudo-terminal. In command mode it echoes (E1), reads AT lines and
// answers with verbose or numeric results (V1/V0, Q1 silences them). A dial ends as the dialled
// number is configured; a connect bridges the line to the console simulator's TCP port until
// "+++", ATH, the far end hanging up or the client closing the port (as DTR dropping).
class ModemSimulator : public QObject {
    Q_OBJECT
public:
    explicit ModemSimulator(const ModemOptions &options, QObject *parent = nullptr);
    bool open(QString *error);
    bool openRecord(const QString &path, QString *error) { return m_record.open(path, error); }
    QString portName() const;

    enum class Result { Ok = 0, Connect = 1, Ring = 2, NoCarrier = 3, Error = 4, NoDialTone = 6, Busy = 7 };

private:
    enum class State { Command, Dialling, Online, OnlineCommand };

    void received(const QByteArray &bytes);
    void commandBytes(const QByteArray &bytes);
    void runLine(const QByteArray &line);
    // Next: go on with the line (OK at its end); Done: the command gave its own result or started
    // a dial; Error: ERROR and the rest of the line is not run.
    enum class Step { Next, Done, Error };
    Step runItem(const AtCommand::Item &item);
    Step setFlag(bool *flag, int value); // E, V, Q: 0 or 1
    void dial(const QByteArray &dialString);
    void dialDone();
    void bridge(); // connects to the console; CONNECT once it is there
    void scheduleCall();
    void ring();
    void farEndGone();
    void hangUp();
    void reset();
    void result(Result r);
    void info(const QByteArray &text);
    void send(const QByteArray &bytes);

    ModemOptions m_options;
    PtyPort *m_port;
    QTcpSocket *m_console = nullptr;
    CommandRecord m_record;
    EscapeDetector m_escape;
    QTimer m_dialTimer;
    QTimer m_callTimer;
    int m_callsLeft = 0;
    int m_rings = 0;
    State m_state = State::Command;
    QByteArray m_line;
    QByteArray m_dialled;
    bool m_echo = true, m_verbose = true, m_quiet = false;
    int m_dtrMode = 2; // &D: 0 DTR ignored, 1 online command mode, 2 and 3 hang up
    bool m_answering = false; // the current call came in (not dialled)
    QHash<int, int> m_registers;
};
