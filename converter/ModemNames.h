#pragma once
#include "ConversionRun.h"
#include <optional>

// Modem names for the modem sites of databases before version 3, which stored only the port.
namespace ModemNames {
// The COM port number of a modem's port text: the last character of a four-character text
// (COM1 to COM9), else the last two (COM10 and up); none when empty or not a number.
std::optional<int> portNumber(const QString &commPort);
// The name of the one installed modem on port `lCOM`; none when no modem or several have it.
std::optional<QString> onlyModemOn(const QList<clsModemSettings> &modems, int lCOM);
// Before the run's transaction, from the old database: for each modem site (connection type '2',
// a copied row), the name of the one installed modem on its port, else the operator's answer,
// asked once per port and run. The answers go into `run.modemNames`; no lock is held meanwhile.
void AskModemNames(ConversionRun &run);
// Inside the transaction: each copied modem site gets the name found before (stored bound).
void AssignModemNames(ConversionRun &run);
}
