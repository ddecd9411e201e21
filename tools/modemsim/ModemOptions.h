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
};

bool parseDialOutcome(const QString &text, DialOutcome *outcome);
