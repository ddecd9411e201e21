#include "uLQTCom.h"
#include "Clock.h"
#include "StringTable.h"
#include "dm_LQTCom.h"
#include "uComManager.h"
#include "uComPortDevice.h"
#include "uLQTCmdCom.h"
#include <QCoreApplication>
#include <QThread>

namespace {
QString text(int n) { return StringTable::text(n); }
}

TLQTComModule::TLQTComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
                             const TDataStore &dataStore)
    : TStatComModule(owner, equipmentType, siteName, supervisor, dataStore)
{
    StatDefNo = 4;
    DataModule = std::make_unique<TdmLQTCom>(this);
    TextInterface = new TLQTTextInterface(this);
    TextInterface->TextCom->OnAbortCleared = [this] { SetRequestAbort(false); };
    TextInterface->ComPort()->TraceFileName = LogFileName(QStringLiteral("%s%s %s LQT.trc")).left(255);
}

TLQTComModule::~TLQTComModule()
{
    freeRecords();
    delete TextInterface;
    TextInterface = nullptr;
}

void TLQTComModule::freeRecords()
{
    Archives.reset();
    Config.reset();
    CmdCom.reset();
}

void TLQTComModule::SetRequestAbort(bool value)
{
    TStatComModule::SetRequestAbort(value);
    if (TextInterface)
        TextInterface->SetRequestAbort(value);
}

void TLQTComModule::CheckAbort()
{
    if (RequestAbort)
        throw EComAbort(text(64731));
}

void TLQTComModule::GetCallbackInfo(QString &t, int &reason)
{
    t.clear();
    reason = -1;
}

void TLQTComModule::VirtualConnect()
{
    try {
        TextInterface->OnConnectStatus = OnConnectStatus;
        TextInterface->OnDirectReturn = OnDirectReturn;
        TextInterface->OnDirectZtReturn = OnDirectZtReturn;
        CheckAbort();
        SetTaskStatus(tsInitializing);
        IncTaskStepNo();
        CheckAbort();
        const int version = DataModule->Version();
        auto sender = [this](const QByteArray &line, QByteArray &reply) { TextInterface->SendCommand(line, reply); };
        switch (version) {
        case 2000:
            CmdCom = std::make_unique<TLQT2000CmdCom>(this, sender);
            Archives = std::make_unique<TLQT2000Archives>();
            Config = std::make_unique<TLQT2000Config>();
            break;
        case 3000:
            CmdCom = std::make_unique<TLQT3000CmdCom>(this, sender);
            Archives = std::make_unique<TLQT3000Archives>();
            Config = std::make_unique<TLQT3000Config>();
            break;
        case 4000: case 9000:
            CmdCom = std::make_unique<TLQT4000CmdCom>(this, sender);
            Archives = std::make_unique<TLQT4000Archives>();
            Config = std::make_unique<TLQT4000Config>();
            break;
        default:
            throw ENonFatalError(text(64751) + QStringLiteral(" [LQTComModule.Connect]"));
        }
        Archives->Clear();
        CheckAbort();
        SetupCommunications(TextInterface->ComPort(), TextInterface->Modem());
        CheckAbort();
        IncTaskStepNo();
        if (DeviceKind == 0) {
            SetTaskStatus(tsDialing);
            TextInterface->Connect(PhoneNumber, ComPortNumber, BaudRate);
            QThread::msleep(1000);
            QCoreApplication::processEvents();
        }
        IncTaskStepNo();
        SetTaskStatus(tsConnecting);
        TextInterface->OpenPort(ComPortNumber, BaudRate);
        CheckAbort();
        try {
            DataModule->SaveAlarmStatus(CmdCom->GetStatus());
        } catch (const Exception &e) {
            throw EComAbort(text(64720) + QLatin1String(CRLF) + e.Message());
        }
        if (!GetLastCalled().isValid())
            RetrieveConfiguration();
        SetLastCalled(Clock::now());
        SetTaskStatus(tsIdle);
    } catch (EComAbort &) {
        try {
            VirtualDisconnect(true);
        } catch (...) {
        }
        throw;
    }
}

void TLQTComModule::VirtualDisconnect(bool)
{
    SetTaskStatus(tsDisconnecting);
    IncTaskStepNo();
    Archives.reset();
    Config.reset();
    try {
        if (DeviceKind == 0) {
            TextInterface->RemoveModemStatusTrigger();
            TextInterface->Disconnect();
        }
    } catch (...) {
        CmdCom.reset();
        throw;
    }
    CmdCom.reset();
}

void TLQTComModule::VirtualFetchArchives(const QStringList &)
{
    if (!CmdCom)
        throw Exception(QStringLiteral("The station is not connected."));
    SetTaskStatus(tsFetchingArchive);
    ReportArchiveStart(QString());
    IncTaskStepNo();
    try {
        CmdCom->GetArchives(*Archives);
        ReportArchiveDone(QString());
        CheckAbort();
        AddStatus(text(64725), stNormal);
        DataModule->SaveArchives(*Config, *Archives);
        AddStatus(text(64726), stNormal);
    } catch (...) {
        SetTaskStatus(tsIdle);
        throw;
    }
    SetTaskStatus(tsIdle);
}

void TLQTComModule::RetrieveConfiguration()
{
    if (!CmdCom)
        throw Exception(QStringLiteral("The station is not connected."));
    SetTaskStatus(tsFetchingConfig);
    AddStatus(text(64727), stNormal);
    try {
        CheckAbort();
        IncTaskStepNo();
        DataModule->SaveVersion(CmdCom->GetVersion());
        CheckAbort();
        CmdCom->GetConfig(*Config);
        AddStatus(text(64728), stNormal);
        CheckAbort();
        AddStatus(text(64729), stNormal);
        DataModule->SaveConfig(*Config);
        CheckAbort();
        AddStatus(text(64730), stNormal);
    } catch (const Exception &e) {
        AddStatus(e.Message(), stError);
        SetTaskStatus(tsIdle);
        throw;
    } catch (...) {
        SetTaskStatus(tsIdle);
        throw;
    }
    SetTaskStatus(tsIdle);
}

QDateTime TLQTComModule::GetClock()
{
    if (!CmdCom)
        throw Exception(QStringLiteral("The station is not connected."));
    AddStatus(text(64721) + QLatin1Char(' '), stNormal);
    SetTaskStatus(tsFetchingData);
    IncTaskStepNo();
    QDateTime value;
    try {
        value = CmdCom->GetClock();
    } catch (...) {
        SetTaskStatus(tsIdle);
        throw;
    }
    IncTaskStepNo();
    SetTaskStatus(tsIdle);
    AddStatus(text(64722), stNormal);
    return value;
}

void TLQTComModule::SetClock(const QDateTime &value)
{
    if (!CmdCom)
        throw Exception(QStringLiteral("The station is not connected."));
    AddStatus(text(64723), stNormal);
    SetTaskStatus(tsSendingData);
    IncTaskStepNo();
    try {
        CmdCom->SetClock(value);
    } catch (...) {
        SetTaskStatus(tsIdle);
        throw;
    }
    IncTaskStepNo();
    SetTaskStatus(tsIdle);
    AddStatus(text(64724), stNormal);
}

namespace uLQTCom {
void Register()
{
    ComModuleClasses::RegisterClass(QStringLiteral("TLQTComModule"),
                                    [](QObject *owner, quint8 type, const QString &site, QObject *supervisor, const TDataStore &ds) -> TComModule * {
                                        return new TLQTComModule(owner, type, site, supervisor, ds);
                                    });
}
}
