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
// For each modem site (connection type '2', not the defaults row): the name of the one installed
// modem on its port, else the operator's answer, asked once per port and run. The name is stored bound.
void AssignModemNames(ConversionRun &run);
}
