/*
 * Links a console to the server, either by opening the port or dialling, or by taking over the
 * socket of a station that called in. VirtualConnect creates the command set and VirtualDisconnect
 * drops it; the clock methods refuse to work without it, whereas DirectSend goes straight to the
 * text interface. The factory given to the manager decides between the two ways, and ServeCall has
 * to run before VirtualConnect for the second.
 */
#include "uZtCom.h"
#include "uCallbackSupervisor.h"
#include "uComManager.h"
#include "uErrorLog.h"
#include "uExceptions.h"
#include "uZtCmdCom.h"
#include "uZtTextInterface.h"
#include <QTcpSocket>

// The log file name is built from the site name and folder set by the base class. SecretText is a
// function rather than a copy, so it also sees a code that ServeCall stores later.
TZtComModule::TZtComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
                           const TDataStore &dataStore)
    : TStatComModule(owner, equipmentType, siteName, supervisor, dataStore)
{
    StatDefNo = 3;
    TextInterface = new TZtTextInterface(this);
    TextInterface->TextCom->OnAbortCleared = nullptr;
    TraceFileName = LogFileName(QStringLiteral("%s%s %s Zt.trc"));
    TextInterface->ComPort()->TraceFileName = TraceFileName;
    // The trace never shows the site's security code.
    TextInterface->ComPort()->SecretText = [this] { return SecurityCode; };
}

TZtComModule::~TZtComModule()
{
    // The command set holds a plain pointer to the text interface and therefore goes first.
    // Deleting the interface also takes it off this object's list of children, so Qt does not
    // delete it again.
    CmdCom.reset();
    delete TextInterface;
    TextInterface = nullptr;
}

void TZtComModule::CreateCmdCom(TComModule *owner, TZtTextInterface *textInterface, QObject *stationData)
{
    // An existing command set is kept and the arguments are then ignored.
    if (!CmdCom)
        CmdCom = std::make_unique<TZtCmdCom>(owner, textInterface, stationData);
}

void TZtComModule::SendPostConnect()
{
    if (!PostConnectPort.isEmpty())
        TextInterface->SendRawNoReply(PostConnectPort);
}

void TZtComModule::ServeCall(std::unique_ptr<QTcpSocket> socket, const QByteArray &securityCode)
{
    // CalledIn makes VirtualConnect skip the port set-up and the dialling, since the adopted
    // socket is already the link.
    CalledIn = true;
    DeviceKind = 4;
    SecurityCode = securityCode;
    TextInterface->ComPort()->adopt(std::move(socket));
}

void TZtComModule::VirtualConnect()
{
    try {
        // The handlers must be in place before OpenPort or Connect, which copy them on to the
        // transport.
        TextInterface->OnConnectStatus = OnConnectStatus;
        TextInterface->OnDirectReturn = OnDirectReturn;
        TextInterface->OnDirectZtReturn = OnDirectZtReturn;
        CreateCmdCom(this, TextInterface, nullptr);
        if (CalledIn) {
            // The caller's connection is up: every command carries its station's own code.
            DeviceKind = 4;
            CmdCom->Prefix = QString::fromLatin1(SecurityCode);
            TextInterface->OpenPort(ComPortNumber, BaudRate);
            return;
        }
        // For a modem this replaces ComPortNumber with the port found for the modem's name, so it
        // has to come before Connect and OpenPort read that number.
        SetupCommunications(TextInterface->ComPort(), TextInterface->Modem());
        if (DeviceKind == 0) {
            if (OnConnectStatus)
                OnConnectStatus(ccDialing);
            TextInterface->Connect(PhoneNumber, ComPortNumber, BaudRate);
        }
        TextInterface->OpenPort(ComPortNumber, BaudRate);
        SendPostConnect();
    } catch (EPortError &e) {
        // A port error passes on with its own type after its code is recorded, and an abort passes
        // untouched. Any other failure is logged and turned into EComAbort, with the first message
        // kept on the line after the new one.
        LogFailureValue(e.ErrorCode());
        throw;
    } catch (EComAbort &) {
        throw;
    } catch (...) {
        const Exception e(uExceptions::currentMessage());
        uErrorLog::LogError(0, UnitName(), QStringLiteral("VirtualConnect"), QStringLiteral("Couldn't connect to station."), &e);
        throw EComAbort(QStringLiteral(" Couldn't connect to station. [TZtComModule.VirtualConnect]\r\n") + e.Message());
    }
}

void TZtComModule::VirtualDisconnect(bool)
{
    try {
        // A module that is already offline has no port to close, but its command set is dropped
        // all the same.
        if (ConnectStatus != csOffline) {
            if (DeviceKind == 0)
                TextInterface->RemoveModemStatusTrigger();
            TextInterface->ClosePort();
        }
    } catch (...) {
        // The command set goes on both paths, so a failed close cannot leave an old one for the
        // next connect to reuse.
        CmdCom.reset();
        throw;
    }
    CmdCom.reset();
}

void TZtComModule::GetCallbackInfo(QString &, int &) { throw EAbstractError(QStringLiteral("Abstract Error")); }

QDateTime TZtComModule::GetClock()
{
    try {
        if (!CmdCom)
            throw Exception(QStringLiteral("The console is not connected."));
        const QDateTime d = CmdCom->GetClock();
        SetTaskStatus(tsIdle);
        return d;
    } catch (...) {
        // The task returns to idle after a failure too; otherwise the module would go on looking
        // busy and refuse an unforced Disconnect.
        SetTaskStatus(tsIdle);
        throw;
    }
}

void TZtComModule::SetClock(const QDateTime &value)
{
    try {
        if (!CmdCom)
            throw Exception(QStringLiteral("The console is not connected."));
        CmdCom->SetClock(value);
        SetTaskStatus(tsIdle);
    } catch (...) {
        SetTaskStatus(tsIdle);
        throw;
    }
}

void TZtComModule::DirectSend(const QByteArray &packet)
{
    TStatComModule::DirectSend(packet);
    QByteArray reply;
    TextInterface->SendRawCommand(packet, reply);
    // The flag is read after the exchange, so an abort requested while waiting holds back the
    // reply.
    if (OnDirectReturn && !DirectAbort)
        OnDirectReturn(reply);
}

namespace uZtCom {
void Register()
{
    ComModuleClasses::RegisterClass(QStringLiteral("TZtComModule"),
                                    [](QObject *owner, quint8 type, const QString &site, QObject *supervisor, const TDataStore &ds) -> TComModule * {
                                        // A supervisor that is null, of another class or without a
                                        // waiting caller leaves CalledIn false, and the module
                                        // then sets up its own link in VirtualConnect.
                                        auto *module = new TZtComModule(owner, type, site, supervisor, ds);
                                        // A station that called in over TCP is served on its own connection.
                                        if (auto *calls = qobject_cast<TCallbackSupervisor *>(supervisor))
                                            if (std::unique_ptr<QTcpSocket> caller = calls->TakeCaller())
                                                module->ServeCall(std::move(caller), calls->CallerSecurityCode);
                                        return module;
                                    });
}
}
