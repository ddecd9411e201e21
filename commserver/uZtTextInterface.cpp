/*
 * Sends a console command behind its station prefix and, unless told to skip it, tests the
 * checksum of the reply.
 */
#include "uZtTextInterface.h"
#include "uCRC.h"
#include "uExceptions.h"

bool TZtCommand::CheckReply(const QByteArray &reply) const { return uCRC::CheckZtReply(reply); }

TZtTextInterface::TZtTextInterface(QObject *owner) : TTextInterface(owner), Command(std::make_unique<TZtCommand>()) {}

TZtTextInterface::~TZtTextInterface() { Command.reset(); }

void TZtTextInterface::SendZtCommand(const QByteArray &prefix, const QByteArray &command, bool skipCheck, QByteArray &reply)
{
    // The reply is filled before the test, so it may hold bad bytes when this throws. The error
    // names the command without the prefix, which can contain the security code.
    TextCom->SendZtCommand(prefix + command, skipCheck, reply);
    if (!skipCheck && !Command->CheckReply(reply))
        throw ENonFatalError(QStringLiteral("Bad checksum received for command %1. [ZtTextInterface.SendZtCommand]")
                                 .arg(QString::fromLatin1(command)));
}
