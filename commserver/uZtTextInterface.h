#pragma once
#include "uTextInterface.h"

// Checks the console checksum of a reply.
class TZtCommand {
public:
    bool CheckReply(const QByteArray &reply) const;
};

// The console's text interface: console commands framed SOH + command, replies checked.
class TZtTextInterface : public TTextInterface {
    Q_OBJECT
public:
    explicit TZtTextInterface(QObject *owner);
    ~TZtTextInterface() override;
    std::unique_ptr<TZtCommand> Command;
    // Without skipCheck a reply that fails the checksum raises ENonFatalError.
    void SendZtCommand(const QByteArray &prefix, const QByteArray &command, bool skipCheck, QByteArray &reply);
    void SendCommand(const QByteArray &command, QByteArray &reply) override { SendZtCommand({}, command, true, reply); }
};
