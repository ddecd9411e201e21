/*
 * Compares the modem the operator picked with the port in question and words the texts shown for
 * it.
 */
#include "ModemQuestion.h"

namespace ModemQuestion {
Save check(const QString &pickedName, const QString &pickedPort, int lCOM)
{
    if (pickedName.isEmpty())
        return Save::NoModemPicked;
    // Without a port text there is nothing to compare, so the pick stands.
    if (pickedPort.isEmpty() || pickedPort == QString::number(lCOM))
        return Save::Accepted;
    return Save::OtherPort;
}

QString prompt(int lCOM) { return QStringLiteral("Select Modem for COM") + QString::number(lCOM); }

QString otherPortText(const QString &modemName, const QString &port)
{
    return modemName + QStringLiteral(" uses COM") + port;
}
}
