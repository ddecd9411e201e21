#pragma once
#include "uCRC.h"
#include "uTextInterface.h"
#include <memory>

// The CRC of the NRV frames: CRC-16/CCITT-FALSE over SOH, the code and the command text.
class TNRVCommand {
public:
    TNRVCommand();
    ~TNRVCommand();
    // Four upper-case hex digits.
    QString CreateCRC(const QByteArray &text) const;
    // True when the four characters before the reply's last one are the CRC of what precedes
    // them (either case). Never throws.
    bool CheckCRC(const QByteArray &reply) const;

private:
    std::unique_ptr<TCRC> m_crc;
};

// The NRV text interface: frames a command as SOH, code, command, CRC, ETX; checks the reply and
// hands back its result. Also the console-format probe and the raw line of the transparent mode.
class TNRVTextInterface : public TTextInterface {
    Q_OBJECT
public:
    explicit TNRVTextInterface(QObject *owner);
    ~TNRVTextInterface() override;

    // One framed exchange; ENonFatalError "NRV Command Failed. ..." with the cause on any failure.
    void SendNRVCommand(const QByteArray &code, const QByteArray &command, QByteArray &result);
    void SendCommand(const QByteArray &command, QByteArray &result) override { SendNRVCommand({}, command, result); }
    // The line goes out unchanged; the raw reply comes back.
    virtual void SendLQTLine(const QByteArray &line, QByteArray &reply) { TextCom->SendLQTCommand(line, reply); }
    // Succeeds when the reply repeats the command from its second character; else EFatalError.
    void SendZtCommand(const QByteArray &code, const QByteArray &command);

    std::unique_ptr<TNRVCommand> Command;
};
