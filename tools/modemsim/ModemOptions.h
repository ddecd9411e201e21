#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

// How a dial ends.
enum class DialOutcome { Connect, Busy, NoCarrier, NoDialTone, Silence };

struct ModemOptions {
    quint16 consolePort = 0;     // consolesim TCP port a connect bridges to; 0: none (NO CARRIER)
    int speed = 9600;            // reported as "CONNECT <speed>"; 0: a bare "CONNECT"
    int dialMs = 100;            // from the dial command to its result
    int guardMs = 500;           // escape guard time (S12 in fiftieths of a second)
    DialOutcome defaultOutcome = DialOutcome::Connect;
    QHash<QByteArray, DialOutcome> numbers; // dialled number (digits) -> outcome
    int connectCode = 1;         // the numeric CONNECT result (V0)
    // Answering mode: a call rings callAfterMs after the modem was set to answer (S0 above 0),
    // `calls` times in all, a RING every ringMs until S0 rings have come; then it answers by
    // bridging to the console. callAfterMs < 0: no calls come in.
    int callAfterMs = -1;
    int calls = 1;
    int ringMs = 2000;
    // Answering mode: what the caller sends (then CR) callerIdMs after CONNECT; empty: nothing.
    QByteArray callerId;
    int callerIdMs = 1000;
};

bool parseDialOutcome(const QString &text, DialOutcome *outcome);
