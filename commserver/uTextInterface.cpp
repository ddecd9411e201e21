/*
 * Passes port, modem and abort calls on to the TdmTextCom it owns. Handlers are copied down at
 * each OpenPort and Connect, so one assigned later has no effect until the next of these calls.
 */
#include "uTextInterface.h"

TTextInterface::TTextInterface(QObject *owner) : QObject(owner), TextCom(std::make_unique<TdmTextCom>())
{
    // Called from a constructor, this runs the version of this class, not an override in a derived
    // one.
    SetRequestAbort(false);
}

TTextInterface::~TTextInterface() = default;

void TTextInterface::SetRequestAbort(bool value)
{
    RequestAbort = value;
    TextCom->SetRequestAbort(value);
}

void TTextInterface::copyHandlers()
{
    TextCom->OnConnectStatus = OnConnectStatus;
    TextCom->OnDirectReturn = OnDirectReturn;
    TextCom->OnDirectZtReturn = OnDirectZtReturn;
}

bool TTextInterface::OpenPort(int comNumber, int baud)
{
    copyHandlers();
    return TextCom->OpenPort(quint16(comNumber), baud);
}

void TTextInterface::Connect(const QByteArray &phoneNumber, int comNumber, int baud)
{
    copyHandlers();
    TextCom->Connect(phoneNumber, quint16(comNumber), baud);
}
