#pragma once
#include <QString>

// What the modem question decides when the operator presses Save.
namespace ModemQuestion {
enum class Save { NoModemPicked, Accepted, OtherPort };
// `pickedPort` is the selector's port text from its first digit on.
Save check(const QString &pickedName, const QString &pickedPort, int lCOM);
QString prompt(int lCOM);
// "Modem A uses COM3".
QString otherPortText(const QString &modemName, const QString &port);
}
