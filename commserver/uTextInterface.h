/*
 * Puts one TdmTextCom behind virtual calls that forward to it by default, while a derived class
 * has to supply SendCommand. Handlers are assigned to the fields here and reach TextCom through
 * copyHandlers, which OpenPort and Connect run first.
 */
#pragma once
#include "dm_TextCom.h"
#include <QObject>
#include <functional>
#include <memory>

// One text transport for a com module: its port and modem set-up, and the sends.
class TTextInterface : public QObject {
    Q_OBJECT
public:
    explicit TTextInterface(QObject *owner);
    ~TTextInterface() override;

    // Agrees with the flag in TextCom only when changed through SetRequestAbort, so it is not to
    // be written directly.
    bool RequestAbort = false;
    // ComPort and Modem return pointers into this object, which end with it.
    std::unique_ptr<TdmTextCom> TextCom;
    TComPortDevice *ComPort() const { return &TextCom->ComPort; }
    TModemSettings *Modem() const { return &TextCom->Modem; }
    std::function<void(TClientConnectStatus)> OnConnectStatus;
    std::function<void(const QByteArray &)> OnDirectReturn, OnDirectZtReturn;

    virtual void SetRequestAbort(bool value);
    virtual void SendCommand(const QByteArray &command, QByteArray &reply) = 0;
    virtual void SendRawCommand(const QByteArray &command, QByteArray &reply) { TextCom->SendRawCommand(command, reply); }
    virtual bool OpenPort(int comNumber, int baud);
    virtual bool ClosePort() { return TextCom->ClosePort(); }
    virtual void Connect(const QByteArray &phoneNumber, int comNumber, int baud);
    virtual void Disconnect() { TextCom->Disconnect(); }
    virtual void RemoveModemStatusTrigger() { TextCom->RemoveModemStatusTrigger(); }
    void SendRawNoReply(const QByteArray &command) { TextCom->SendRawNoReply(command); }

private:
    void copyHandlers();
};
