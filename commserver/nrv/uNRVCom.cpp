/*
 * Runs a session with an NRV station: connecting, the station clock, archives and console-format
 * answers. The text interface and data module live as long as the module, while the command set is
 * created in VirtualConnect and dropped by VirtualDisconnect, so station operations need a
 * connection. Connecting reads the tank count, checks the version and then has PrepareTempConfig
 * keep labels, diameters and headers. RefreshTempConfig writes these kept values to ArchiveLookup
 * again without asking the station. Clock, archive and configuration operations run inside
 * clientOperation, which returns the task status to idle on success and on failure.
 */
#include "uNRVCom.h"
#include "Clock.h"
#include "StringTable.h"
#include "dm_NRVCom.h"
#include "uComManager.h"
#include "uComPortDevice.h"
#include "uErrorLog.h"
#include "uExceptions.h"
#include "uNRVCmdCom.h"
#include "uNRVTextInterface.h"
#include "uStrings.h"
#include <QCoreApplication>
#include <QThread>

using uStrings::Fmt;

namespace {
QString text(int n) { return StringTable::text(n); }
// Fills up to 20 characters and never cuts: "ABC" gets 17 blanks, while a text of 25 characters
// stays 25 long.
QString padded(const QString &t) { return t.leftJustified(20, QLatin1Char(' ')); }
}

TNRVComModule::TNRVComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
                             const TDataStore &dataStore)
    : TStatComModule(owner, equipmentType, siteName, supervisor, dataStore)
{
    StatDefNo = 5;
    SetEquipmentType(equipmentType);
    TextInterface = new TNRVTextInterface(this);
    TextInterface->TextCom->OnAbortCleared = [this] { TextInterface->RequestAbort = false; };
    TextInterface->ComPort()->TraceFileName = LogFileName(QStringLiteral("%s%s %s NRV.trc")).left(255);
    // Every frame carries the security code: the trace shows it masked.
    TextInterface->ComPort()->SecretText = [this] { return SecurityCode.trimmed(); };
    // While this constructor runs, the virtual call reaches this class's CreateDataModule, so an
    // override in a derived class has no part in it.
    DataModule = CreateDataModule();
}

TNRVComModule::~TNRVComModule()
{
    // The command set was given TextInterface and DataModule as raw pointers, so it must go before
    // either is deleted.
    CmdCom.reset();
    delete TextInterface;
    TextInterface = nullptr;
    delete DataModule;
    DataModule = nullptr;
}

TdmNRVCom *TNRVComModule::CreateDataModule() { return new TdmNRVCom(this); }

void TNRVComModule::CreateCmdCom()
{
    CmdCom = std::make_unique<TNRVCmdCom>(this, TextInterface, DataModule, StatDefNo);
    // The callbacks capture this module; it owns the command set and resets it in its destructor,
    // so they cannot be called on a destroyed module.
    CmdCom->OnAddStatus = [this](const QString &t, TStatusType s) { AddStatus(t, s); };
    CmdCom->OnAddStatusFmt = [this](const QString &f, const QVariantList &a, TStatusType s) { AddStatusFmt(f, a, s); };
    CmdCom->OnCheckAbort = [this] { CheckAbort(); };
    CmdCom->OnSetTaskStatus = [this](TTaskStatus s) { SetTaskStatus(s); };
    CmdCom->OnRequestAbort = [this](bool v) { SetRequestAbort(v); };
}

void TNRVComModule::SetEquipmentType(quint8 value)
{
    TStatComModule::SetEquipmentType(value);
    // The version stored here is what CheckVersion later compares with the version table, so a new
    // equipment type needs a case of its own; an unlisted value throws.
    switch (value) {
    case 2: SetStoredVersion(QStringLiteral("5000")); break;
    case 3: case 6: SetStoredVersion(QStringLiteral("9000")); break;
    case 5: SetStoredVersion(QStringLiteral("1001")); break;
    default: throw Exception(QStringLiteral("Invalid equipment Type."));
    }
}

void TNRVComModule::SetRequestAbort(bool value)
{
    TStatComModule::SetRequestAbort(value);
    // The pointer is null until the constructor has made the interface and again once the
    // destructor has deleted it.
    if (TextInterface)
        TextInterface->SetRequestAbort(value);
}

// Turns the abort flag into an exception. VirtualConnect calls it between its steps, so a request
// takes effect at the next step boundary and leaves through the EComAbort handler there.
void TNRVComModule::CheckAbort()
{
    if (RequestAbort)
        throw EComAbort(text(65010));
}

void TNRVComModule::GetCallbackInfo(QString &t, int &reason)
{
    if (!CmdCom)
        throw Exception(QStringLiteral("The station is not connected."));
    CmdCom->GetCallbackID(t);
    // Only the ID is read from the station; the reason is -1 whatever the reply.
    reason = -1;
}

// The order matters: the command set must exist and the port must be open before GetStationSetup
// sends the first query, and the tank count comes before the version and configuration.
void TNRVComModule::VirtualConnect()
{
    try {
        // The handlers are copied at each connect, so those assigned to the module after its
        // construction still reach the text interface.
        TextInterface->OnConnectStatus = OnConnectStatus;
        TextInterface->OnDirectReturn = OnDirectReturn;
        TextInterface->OnDirectZtReturn = OnDirectZtReturn;
        SetTaskStatus(tsInitializing);
        SetTaskStepCount(5);
        IncTaskStepNo();
        CheckAbort();
        CreateCmdCom();
        IncTaskStepNo();
        CheckAbort();
        SetupCommunications(TextInterface->ComPort(), TextInterface->Modem());
        IncTaskStepNo();
        CheckAbort();
        // Only device kind 0 dials. VirtualDisconnect makes the same test before it hangs up, so
        // the two must stay in step.
        if (DeviceKind == 0) {
            SetTaskStatus(tsDialing);
            if (OnConnectStatus)
                OnConnectStatus(ccDialing);
            SetTaskStepCount(15);
            IncTaskStepNo();
            CheckAbort();
            TextInterface->Connect(PhoneNumber, ComPortNumber, BaudRate);
            QThread::msleep(1000);
            QCoreApplication::processEvents();
            IncTaskStepNo();
        }
        CheckAbort();
        SetTaskStatus(tsConnecting);
        if (OnConnectStatus)
            OnConnectStatus(ccConnecting);
        SetTaskStepCount(5);
        IncTaskStepNo();
        TextInterface->OpenPort(ComPortNumber, BaudRate);
        QCoreApplication::processEvents();
        IncTaskStepNo();
        CheckAbort();
        GetStationSetup();
        IncTaskStepNo();
        CheckAbort();

        QString version;
        try {
            QString v;
            CmdCom->GetVersion(v);
            // Makes a whole number of a version such as "1.15". The product in binary is just
            // below 115, and writing it with 15 significant digits rounds it to "115", which toInt
            // accepts below.
            version = QString::number(uStrings::StrToFloatAnySeparator(v) * 100, 'g', 15);
        } catch (Exception &e) {
            // An unreadable version does not end the connect: a substitute text takes its place in
            // the status message.
            AddStatus(text(65029), stWarning);
            uErrorLog::LogError(0, UnitName(), QStringLiteral("VirtualConnect"), text(65029), &e);
            version = text(65048);
        }
        AddStatus(Fmt(text(65047), {version}), stNormal);
        try {
            bool ok = false;
            // The substitute text need not be a number, so the flag decides whether there is a
            // revision to check. Whatever CheckVersion throws is dropped, as the check is
            // advisory.
            const int revision = version.toInt(&ok);
            if (ok)
                CheckVersion(revision);
        } catch (...) {
        }
        // A fatal error ends the connect, while a nonfatal one leaves the station connected with a
        // warning and a log entry.
        try {
            VirtualFetchConfiguration();
        } catch (EFatalError &) {
            throw;
        } catch (ENonFatalError &e) {
            AddStatus(text(65036), stWarning);
            uErrorLog::LogWarning(0, UnitName(), QStringLiteral("VirtualConnect"), text(65036), &e);
        }
        IncTaskStepNo();
        CheckAbort();
        SetLastCalled(Clock::now());
        QThread::msleep(1000);
        QCoreApplication::processEvents();
        SetTaskStatus(tsIdle);
    } catch (EComModemResponse &) {
        throw;
    } catch (EComAbort &) {
        // The line is taken down before the abort is passed on. Errors of the disconnect are
        // swallowed so that the caller receives the abort and not a failure of the cleanup.
        try {
            Disconnect(true);
        } catch (...) {
        }
        throw;
    } catch (EPortError &e) {
        LogFailureValue(e.ErrorCode());
        throw;
    }
}

// Asks for the tank count, which also shows whether the station answers at all. Any failure ends
// as EFatalError, after queries that look for the cause.
void TNRVComModule::GetStationSetup()
{
    AddStatus(text(65054), stVerbose);
    try {
        TankCount = CmdCom->GetNumTanks();
        DataModule->NumTanks = TankCount;
    } catch (...) {
        // A station stuck in transparent mode gets its own failure value and status, 111 with
        // ccAborted, and skips the basic-mode query.
        if (CmdCom->IsStuckInTransparentMode()) {
            const EFatalError e(text(65033));
            uErrorLog::LogError(0, UnitName(), QStringLiteral("GetStationSetup"), text(65032), &e);
            if (FailureManager)
                FailureManager->LogValueAndSendStatus(ccAborted, 111);
            throw EFatalError(text(65034));
        }
        // Basic mode only adds a log entry; the failure is still reported as a timeout with value
        // 109.
        if (CmdCom->IsZtBasicMode()) {
            const EFatalError e(text(65031));
            uErrorLog::LogError(0, UnitName(), QStringLiteral("GetStationSetup"), text(65030) + text(65009), &e);
        }
        if (FailureManager)
            FailureManager->LogValueAndSendStatus(ccTimedOut, 109);
        throw EFatalError(text(65035));
    }
    AddStatus(Fmt(text(65055), {TankCount}), stVerbose);
    IncTaskStepNo();
}

// Compares the reported revision with the data module's version row and only warns. A missing row
// gives two warnings, one from the first test and one from the exception caught below.
void TNRVComModule::CheckVersion(int revision)
{
    const auto row = DataModule->VersionRow(revision);
    if (!row || !row->first)
        AddStatus(Fmt(text(65037), {revision, SiteName, QString::fromLatin1(PhoneNumber)}), stWarning);
    try {
        if (!row || row->second.isEmpty())
            throw EVersionError(Fmt(text(65038), {revision}));
        const QString stored = GetStoredVersion();
        // Only a stored "9000" is held against the row: with "5000" in the row it raises the
        // error, whereas a stored "5000" passes with any model.
        if (stored == QLatin1String("9000") && row->second != QLatin1String("9000"))
            throw EVersionError(Fmt(text(65039), {stored, row->second}));
    } catch (Exception &e) {
        AddStatus(text(65008) + QLatin1String(CRLF) + e.Message(), stWarning);
        uErrorLog::LogWarning(0, UnitName(), QStringLiteral("CheckVersion"), text(65008) + text(65009), &e);
    }
}

void TNRVComModule::VirtualDisconnect(bool)
{
    SetTaskStatus(tsDisconnecting);
    SetTaskStepCount(4);
    IncTaskStepNo();
    IncTaskStepNo();
    try {
        if (DeviceKind == 0) {
            TextInterface->RemoveModemStatusTrigger();
            TextInterface->Disconnect();
        }
        IncTaskStepNo();
        TextInterface->ClosePort();
        IncTaskStepNo();
    } catch (...) {
        // The command set goes on both paths, so even after a failed disconnect clientOperation
        // reports the station as not connected.
        CmdCom.reset();
        throw;
    }
    CmdCom.reset();
}

// Wraps one command-set call. An opening or closing number of 0 means no message, and the closing
// message appears only when the work succeeded. A failure still takes the second step and sets
// tsIdle before the exception goes on.
void TNRVComModule::clientOperation(TTaskStatus status, int opening, int closing, const std::function<void()> &work)
{
    if (!CmdCom)
        throw Exception(QStringLiteral("The station is not connected."));
    SetTaskStatus(status);
    SetTaskStepCount(2);
    if (opening)
        AddStatus(text(opening), stNormal);
    IncTaskStepNo();
    try {
        work();
    } catch (...) {
        IncTaskStepNo();
        SetTaskStatus(tsIdle);
        throw;
    }
    IncTaskStepNo();
    SetTaskStatus(tsIdle);
    if (closing)
        AddStatus(text(closing), stNormal);
}

QDateTime TNRVComModule::GetClock()
{
    QDateTime value;
    // Capturing by reference holds because clientOperation runs the work before it returns; a
    // failure leaves by exception, so the empty value is not returned.
    clientOperation(tsFetchingData, 65049, 65050, [&] { value = CmdCom->GetClock(); });
    return value;
}

void TNRVComModule::SetClock(const QDateTime &value)
{
    clientOperation(tsSendingData, 65051, 65052, [&] { CmdCom->SetClock(value); });
}

void TNRVComModule::VirtualTankSnapshot()
{
    clientOperation(tsFetchingArchive, 65053, 64769, [&] { CmdCom->TankSnapshot(); });
}

void TNRVComModule::VirtualFetchArchives(const QStringList &types)
{
    clientOperation(tsFetchingArchive, 0, 0, [&] {
        // The first type alone picks the route for the whole list: {"Delivery", "Alarm"} is
        // fetched by entry, {"Alarm", "Delivery"} is not. For an empty list value(0) gives an
        // empty text, which leads to FetchArchives.
        const QString first = types.value(0);
        if (first == QLatin1String("Tank Snapshot") || first == QLatin1String("Delivery") || first == QLatin1String("Reconciliation"))
            CmdCom->FetchArchivesByEntry(types);
        else
            CmdCom->FetchArchives(types);
    });
}

void TNRVComModule::VirtualForceSendConfiguration()
{
    clientOperation(tsSendingConfig, 65026, 65027, [&] {
        try {
            CmdCom->SendConfig();
        } catch (Exception &e) {
            // The reason is shown here because clientOperation adds no text of its own when the
            // work fails.
            AddStatus(e.Message(), stError);
            throw;
        }
    });
}

void TNRVComModule::TestPumps()
{
    // Call this while connected, since it uses the command set directly; the task status is left
    // as it is.
    AddStatus(text(65024), stNormal);
    CmdCom->TestPumps();
    AddStatus(text(65025), stNormal);
}

void TNRVComModule::ResetAlarms()
{
    AddStatus(text(65028), stNormal);
    CmdCom->ResetAlarms();
    AddStatus(text(65025), stNormal);
}

// Reads the values from the station and keeps them for later refreshes. Errors in the tank count,
// labels or diameters reach the caller, while header errors are only logged.
void TNRVComModule::PrepareTempConfig()
{
    m_keptTankCount = CmdCom->GetNumTanks();
    m_keptLabels = CmdCom->TankProductLabels();
    m_keptDiameters = CmdCom->TankDiameters();
    // Emptied first, so a failure leaves just the headers read before it: if the third fails, two
    // stay and RefreshTempConfig writes Header1 and Header2.
    m_keptHeaders.clear();
    try {
        QString h;
        CmdCom->GetHeader1(h);
        m_keptHeaders << padded(h);
        CmdCom->GetHeader2(h);
        m_keptHeaders << padded(h);
        CmdCom->GetHeader3(h);
        m_keptHeaders << padded(h);
        CmdCom->GetHeader4(h);
        m_keptHeaders << padded(h);
    } catch (Exception &e) {
        uErrorLog::LogError(0, QStringLiteral("NRVComModule"), QStringLiteral("PrepareTempConfig"), QStringLiteral("Couldn't get station description."), &e);
    }
    RefreshTempConfig();
}

// Rebuilds the configuration records from the kept values alone, so it can run as often as the
// lookup is cleared.
void TNRVComModule::RefreshTempConfig()
{
    const int n = m_keptTankCount;
    auto add = [this](const QString &table, const QString &field, const QString &value, int recordNo) {
        ArchiveLookup.Add({table, field, recordNo, 1, value});
    };
    for (int t = 1; t <= n; ++t) {
        try {
            // Replies are matched by position, tank t to entry t - 1. The test comes before the
            // first add, so a missing reply leaves no record with a number alone. With 4 tanks and
            // 3 labels, tank 4 is logged without a label but still gets its configuration record.
            if (t > m_keptLabels.size())
                throw Exception(QStringLiteral("No label reply for tank %1.").arg(t));
            add(QStringLiteral("ProductLabel"), QStringLiteral("ObjNo"), QString::number(t), t);
            add(QStringLiteral("ProductLabel"), QStringLiteral("Label"), padded(m_keptLabels.at(t - 1).Object->Data.trimmed()), t);
        } catch (Exception &e) {
            uErrorLog::LogError(0, QStringLiteral("NRVComModule"), QStringLiteral("PrepareTempConfig"), QStringLiteral("Couldn't get product label."), &e);
        }
        try {
            if (t > m_keptDiameters.size())
                throw Exception(QStringLiteral("No diameter reply for tank %1.").arg(t));
            add(QStringLiteral("TankDiameter"), QStringLiteral("ObjNo"), QString::number(t), t);
            add(QStringLiteral("TankDiameter"), QStringLiteral("Diameter"), m_keptDiameters.at(t - 1).Object->Data.trimmed(), t);
        } catch (Exception &e) {
            uErrorLog::LogError(0, QStringLiteral("NRVComModule"), QStringLiteral("PrepareTempConfig"), QStringLiteral("Couldn't get tank diameter.  "), &e);
        }
        add(QStringLiteral("TankConfiguration"), QStringLiteral("ObjNo"), QString::number(t), t);
        add(QStringLiteral("TankConfiguration"), QStringLiteral("Config"), QStringLiteral("1"), t);
    }
    add(QStringLiteral("NumberOfTanks"), QStringLiteral("TheNumberOfTanks"), QString::number(n), 1);
    // Fills the tank configuration up to 8 records: with 5 tanks, numbers 6 to 8 get "0". From 8
    // tanks on the loop does not run.
    for (int t = n + 1; t <= 8; ++t) {
        add(QStringLiteral("TankConfiguration"), QStringLiteral("ObjNo"), QString::number(t), t);
        add(QStringLiteral("TankConfiguration"), QStringLiteral("Config"), QStringLiteral("0"), t);
    }
    for (int h = 0; h < m_keptHeaders.size(); ++h)
        add(QStringLiteral("PrintHeader"), QStringLiteral("Header%1").arg(h + 1), m_keptHeaders.at(h), 1);
}

// Prepares the data for one console command. The code is also an output: for C07 with item "01"
// the caller gets back "C0701".
void TNRVComModule::ZtCommand(QString &code, const QString &item)
{
    // Cleared for every code, so a code that the table does not list also loses the earlier
    // objects.
    ArchiveLookup.ClearObjectList();
    struct Entry {
        const char *code;
        bool refresh;
        QStringList types;
        bool withItem;
    };
    // Each row holds the code, whether the kept configuration is written again, the archive types
    // to retrieve and whether the item is appended. Rows without types, such as 601, retrieve no
    // archives.
    static const QList<Entry> table = {
        {"111", false, {"Alarm"}, false}, {"112", false, {"Alarm"}, false}, {"113", true, {"ActiveAlarm"}, false},
        {"201", true, {"Tank Snapshot"}, false}, {"202", true, {"Delivery"}, false}, {"20B", true, {"Delivery"}, false},
        {"207", true, {"Tank Snapshot", "Tank Leaks"}, false}, {"373", false, {"Line Leaks"}, false},
        {"C07", true, {"Reconciliation"}, true}, {"601", true, {}, false}, {"602", true, {}, false},
        {"607", true, {}, false}, {"503", true, {}, true}};
    for (const Entry &e : table) {
        // The match must be made before the item is appended, since the table holds bare codes.
        if (code != QLatin1String(e.code))
            continue;
        if (e.withItem)
            code += item;
        if (e.refresh)
            RefreshTempConfig();
        if (!e.types.isEmpty())
            RetrieveArchives(QVariant(e.types));
        return;
    }
}

namespace uNRVCom {
void Register()
{
    // The factory captures nothing, so it can be called for as long as the registry keeps it.
    ComModuleClasses::RegisterClass(QStringLiteral("TNRVComModule"),
                                    [](QObject *owner, quint8 type, const QString &site, QObject *supervisor, const TDataStore &ds) -> TComModule * {
                                        return new TNRVComModule(owner, type, site, supervisor, ds);
                                    });
}
}
