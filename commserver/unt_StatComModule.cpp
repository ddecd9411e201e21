/*
 * Adds to the base module what station connections share: taking over the connection settings,
 * reporting progress and errors, running an archive fetch and keeping the last call time and
 * version in the data store. PreConnectHousekeeping sets DeviceKind, which SetupCommunications
 * later reads, so it has to run first. Progress goes through UpdateStatusFlags, which drives the
 * base class's status, step and log routines. The equipment's own operations throw EAbstractError
 * here.
 */
#include "unt_StatComModule.h"
#include "StringTable.h"
#include "uDeviceSetup.h"
#include "uExceptions.h"
#include "uStrings.h"
#include "unt_DateUtils.h"
#include <QCoreApplication>

using uStrings::Fmt;
using uStrings::FmtRes;

namespace {
// [[noreturn]] lets GetClock, which has a return type, consist of this call alone.
[[noreturn]] void abstractCall() { throw EAbstractError(QStringLiteral("Abstract Error")); }
const QString kStations = QStringLiteral("Stations");
const QString kIndex = QStringLiteral("0");
}

// The try covers the base class's constructor too. A constructor's handler rethrows by itself when
// it ends, so the caller receives the same exception with the added text.
TStatComModule::TStatComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
                               const TDataStore &dataStore)
try : TComModule(owner, equipmentType, siteName, supervisor, dataStore) {
    StatDefNo = 0;
} catch (Exception &e) {
    uExceptions::prependWithCR(e, StringTable::text(65196), QStringLiteral("TStatComModule"), QStringLiteral("Create"));
}

TStatComModule::~TStatComModule() = default;

// Maps the connection type to the module's DeviceKind: 0 becomes 1 (serial port), 1 becomes 4
// (TCP) and 2 becomes 0 (modem). Another type leaves the device fields as they were. The line
// settings at the end are copied for each type, but not after a failure.
void TStatComModule::PreConnectHousekeeping(const TAddress &address, const TCommSettings &settings)
{
    try {
        switch (address.ConnectionType) {
        case 0: {
            bool ok = false;
            // Converted before the fields are touched, so a bad port text leaves the previous port
            // and device kind in place.
            const int port = QString::fromLatin1(address.CommResource).trimmed().toInt(&ok, 10);
            if (!ok)
                throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(address.CommResource)));
            ComPortNumber = port;
            PhoneNumber.clear();
            DeviceKind = 1;
            break;
        }
        case 1:
            ComPortNumber = 0;
            PhoneNumber.clear();
            IPAddress = address.IPAddress.IPAddress;
            IPPort = address.IPAddress.Port;
            DeviceKind = 4;
            break;
        case 2:
            ModemName = address.CommResource;
            PhoneNumber = address.PhoneNumber;
            DeviceKind = 0;
            if (PhoneNumber.isEmpty())
                throw EFatalError(StringTable::text(65197));
            break;
        default:
            break;
        }
        PostConnectPort = address.PostConnectPort;
    } catch (...) {
        // Catches the errors thrown above as well, so the caller sees one EFatalError with the
        // cause on its own line. The table text becomes part of the format, so a %s inside it
        // would use up an argument.
        throw EFatalError(Fmt(StringTable::text(65198) + uExceptions::tag(QStringLiteral("TStatComModule"), QStringLiteral("PreConnectHousekeeping"))
                                  + QStringLiteral("%s%s"),
                              {CRLF, uExceptions::currentMessage()}));
    }
    Parity = settings.Parity;
    StopBits = settings.StopBits;
    DataBits = settings.DataBits;
    BaudRate = settings.BaudRate;
}

void TStatComModule::SetupCommunications(IComPortSetup *port, IModemSetup *modem)
{
    TComModule::SetupCommunications(port, modem);
    try {
        // The initialization string matters for a modem alone and is limited to its first 255
        // bytes.
        if (DeviceKind == 0 && modem)
            modem->setConfigCommand(InitializationString.left(255));
    } catch (Exception &e) {
        // Logged first, then tagged and rethrown, so the status log shows the plain text and the
        // caller gets the original exception type with its tag.
        AddStatus(StringTable::text(65233), stError);
        uExceptions::prependWithCR(e, StringTable::text(65233), QStringLiteral("TStatComModule"), QStringLiteral("SetupCommunications"));
        throw;
    }
}

// Returns the full text and leaves throwing to the caller. Message "Failed" from routine "Open"
// with inner error "Timeout" gives "Failed  [unit.Open]", a line break and "Timeout", while the
// status log gets "Failed" alone. With an empty message nothing is logged and just the inner text
// returns; e may be null.
QString TStatComModule::ReportError(const QString &message, const Exception *e, TConnectStatus connectStatus,
                                    TTaskStatus taskStatus, TStatusType statusType, const QString &routine)
{
    SetTaskStatus(taskStatus);
    SetConnectStatus(connectStatus);
    QString tagText;
    if (!message.isEmpty()) {
        AddStatus(message, statusType);
        tagText = Fmt(QStringLiteral("  [%s.%s]"), {UnitName(), routine});
    }
    const QString inner = e ? e->Message() : QString();
    QString text = message + tagText;
    if (!message.isEmpty() && !inner.isEmpty())
        text += QLatin1String(CRLF);
    return text + inner;
}

void TStatComModule::VirtualFetchArchives(const QStringList &) { abstractCall(); }
void TStatComModule::VirtualForceSendConfiguration() { abstractCall(); }
void TStatComModule::VirtualFetchConfiguration() { abstractCall(); }
QDateTime TStatComModule::GetClock() { abstractCall(); }
void TStatComModule::SetClock(const QDateTime &) { abstractCall(); }
void TStatComModule::VirtualTankSnapshot() { abstractCall(); }
void TStatComModule::PrepareTempConfig() { abstractCall(); }

// k is the step reached and n the step count: above zero sets the count, zero keeps it, below zero
// moves to the last step. The message "NC" changes the state without adding a status line.
void TStatComModule::UpdateStatusFlags(TConnectStatus c, TTaskStatus t, const QString &m, TStatusType s, int k, int n)
{
    Trace(Fmt(QStringLiteral("UpdateStatusFlags(%s, %s, '%s', %s, %d, %d)"),
              {uServConnectionDefs::Name(c), uServConnectionDefs::Name(t), m, uServConnectionDefs::Name(s), k, n}));
    bool changed = false;
    if (c != ConnectStatus) {
        SetConnectStatus(c);
        changed = true;
    }
    if (t != TaskStatus) {
        SetTaskStatus(t);
        changed = true;
    }
    // A later step in an unchanged state adds no line, which keeps repeated progress calls out of
    // the log.
    if ((changed || k < 1) && m != QLatin1String("NC"))
        AddStatus(m, s);
    // A new state or step 0 starts the numbering again; without this the test at the end would
    // hold the old, higher step.
    if (k == 0 || changed)
        SetTaskStepNo(0);
    if (n > 0 && n != TaskStepCount)
        SetTaskStepCount(n);
    if (n < 0) {
        if (TaskStepCount < k)
            SetTaskStepCount(k);
        SetTaskStepNo(TaskStepCount);
    } else if (k == TaskStepCount) {
        // Makes room for one more step when the count is reached: k 3 of 3 becomes a count of 4,
        // and the step number then moves to 4.
        SetTaskStepCount(k + 1);
    } else if (TaskStepCount < k) {
        SetTaskStepCount(k);
    }
    // A smaller k does not move the progress back: with the step number at 6, k 3 changes nothing.
    if (k >= TaskStepNo)
        SetTaskStepNo(k + 1);
    // Lets waiting events run during a long task. Their handlers can change this module,
    // RequestAbort for one, before the call returns.
    QCoreApplication::processEvents();
}

void TStatComModule::RetrieveArchives(const QVariant &archiveTypes)
{
    // Tested by type because toList turns a plain value into an empty list, which would pass as a
    // request for nothing.
    const bool isList = archiveTypes.metaType() == QMetaType::fromType<QStringList>()
                        || archiveTypes.metaType() == QMetaType::fromType<QVariantList>();
    if (!isList)
        throw EFatalError(StringTable::text(65199));
    AddStatus(StringTable::text(65168), stBold);
    QStringList list;
    for (const QVariant &v : archiveTypes.toList())
        list << v.toString();
    // If this throws, the closing status line below is not written and the exception goes to the
    // caller.
    VirtualFetchArchives(list);
    AddStatus(StringTable::text(65169), stBold);
}

void TStatComModule::ReportArchiveStart(const QString &name)
{
    AddStatus(name.trimmed().isEmpty() ? StringTable::text(65168) : FmtRes(65170, {name}), stBold);
}

void TStatComModule::ReportArchiveDone(const QString &name)
{
    AddStatus(name.trimmed().isEmpty() ? StringTable::text(65169) : FmtRes(65171, {name}), stNormal);
}

// A failed read and an unreadable text both give an invalid QDateTime, so callers must test
// isValid before using the result.
QDateTime TStatComModule::GetLastCalled()
{
    try {
        QString value;
        DS.ReadConfigDataStore(kStations, kIndex, QStringLiteral("LastCalled"), value);
        const QDateTime d = unt_DateUtils::ParseC(value);
        return d.isValid() ? d : QDateTime();
    } catch (...) {
        return QDateTime();
    }
}

void TStatComModule::SetLastCalled(const QDateTime &value)
{
    // Written with FormatC because GetLastCalled reads it with ParseC; the two must change
    // together.
    DS.WriteConfigDataStore(kStations, kIndex, QStringLiteral("LastCalled"), unt_DateUtils::FormatC(value));
}

// Unlike GetLastCalled, this lets a data-store exception through to the caller.
QString TStatComModule::GetStoredVersion()
{
    QString value;
    DS.ReadConfigDataStore(kStations, kIndex, QStringLiteral("Version"), value);
    return value;
}

void TStatComModule::SetStoredVersion(const QString &version)
{
    DS.WriteConfigDataStore(kStations, kIndex, QStringLiteral("Version"), version);
}
