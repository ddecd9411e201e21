/*
 * Takes a station link from creation through connecting to disconnecting and keeps its status,
 * progress and log. Connect and Disconnect put the common steps around VirtualConnect and
 * VirtualDisconnect, which do the actual work. Progress runs downwards: a new task status resets
 * the step count, the count resets the step number, and the number sets the percentage. Several of
 * these setters process waiting events, so other handlers can run in the middle of a call.
 * Failures gain a line of context at each level and are thrown on.
 */
#include "unt_ComModule.h"
#include "Clock.h"
#include "GeneralText.h"
#include "Paths.h"
#include "StringTable.h"
#include "uComManager.h"
#include "uDeviceSetup.h"
#include "uErrorLog.h"
#include "uExceptions.h"
#include "uStrings.h"
#include <QCoreApplication>
#include <QDir>
#include <cmath>

using uStrings::Fmt;
using uStrings::FmtRes;

namespace {
// Timers and queued slots may run before this returns, so a caller cannot rely on members being
// unchanged afterwards.
void pump() { QCoreApplication::processEvents(); }

// Runs body; any exception arrives at handler as an Exception, which is then rethrown.
template <typename Body, typename Handler>
void guarded(Body body, Handler handler)
{
    try {
        body();
    } catch (Exception &e) {
        // The handler works on the exception in flight, so a changed message travels on, and the
        // bare throw keeps the derived type for outer catches.
        handler(e);
        throw;
    } catch (...) {
        // Whatever is not an Exception continues as a plain one with the same message; its own
        // type is lost from here on.
        Exception e(uExceptions::currentMessage());
        handler(e);
        throw e;
    }
}
}

TComModule::TComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
                       const TDataStore &dataStore)
    : QObject(owner)
{
    try {
        const std::pair<bool, const char *> checks[] = {
            {bool(dataStore.ReadFieldDefDataStore), "DS.ReadFieldDefDataStore not assigned. [ComModule.Create]"},
            {bool(dataStore.ReadTableDefDataStore), "DS.ReadTableDefDataStore not assigned. [ComModule.Create]"},
            {bool(dataStore.ReadTableDefNumTables), "DS.ReadTableDefNumTables not assigned. [ComModule.Create]"},
            {bool(dataStore.WriteTableDefDataStore), "DS.WriteTableDefDataStore not assigned. [ComModule.Create]"},
            {bool(dataStore.WriteFieldDefDataStore), "DS.WriteFieldDefDataStore not assigned. [ComModule.Create]"},
            {bool(dataStore.ClearDefDataStore), "DS.ClearDefDataStore not assigned. [ComModule.Create]"},
            {bool(dataStore.ReadConfigDataStore), "DS.ReadConfigDataStore not assigned. [ComModule.Create]"},
            {bool(dataStore.WriteConfigDataStore), "DS.WriteConfigDataStore not assigned. [ComModule.Create]"},
        };
        // The first missing function in table order ends the creation, so a gap shows up now
        // rather than at the first access to the store.
        for (const auto &[ok, text] : checks) {
            if (!ok)
                throw Exception(QString::fromLatin1(text));
        }
        DS = dataStore;
        // The name is that of the object's actual class, so a subclass with its own meta-object is
        // refused as well.
        if (!owner || QString::fromLatin1(owner->metaObject()->className()).compare(QLatin1String("TComManager"), Qt::CaseInsensitive) != 0)
            throw EFatalError(StringTable::text(65246));
        SetEquipmentType(equipmentType);
        SiteName = siteName;
        PacketTimeOut = 2;
        const QString logFolder = Paths::subFolder(QStringLiteral("Log"));
        LogDir = logFolder.isEmpty() ? QStringLiteral("./") : logFolder + QLatin1Char('/');
        // LogFileName reads the site name, the folder and this name, so all three are set before
        // it is called.
        ModuleKindName = QStringLiteral("ZtCom");
        m_statusLogName = LogFileName(QStringLiteral("%s%s %s ComStatus.log"));
        m_statusLog.setFileName(m_statusLogName);
        // Each new module empties its log. A log that cannot be opened is no error: the name is
        // cleared and Trace then does nothing.
        if (!m_statusLog.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            m_statusLogName.clear();
        Supervisor = supervisor;
        m_idleTimer.setInterval(2000);
        connect(&m_idleTimer, &QTimer::timeout, this, [this] { timeIdleTime(); });
        ConnectStatus = csOffline;
        TaskStatus = tsIdle;
        TaskPercentage = TaskStepCount = TaskStepNo = 0;
        FailureManager = std::make_unique<TFailureManagement>();
        DirectAbort = false;
    } catch (Exception &e) {
        e.setMessage(StringTable::text(65238) + uExceptions::tag(QStringLiteral("TComModule"), QStringLiteral("Create"))
                     + QLatin1Char('\r') + e.Message());
        throw;
    }
}

// A site name may come from anywhere: keep it to one file name inside the log folder.
QString TComModule::SafeFileNamePart(const QString &text)
{
    // Separators and control characters become underscores: "a/b\c" gives "a_b_c".
    QString t = text;
    for (QChar &c : t) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32)
            c = QLatin1Char('_');
    }
    return t;
}

// With the kind "ZtCom" and the format "%s%s %s Zt.trc", the site "A/B" gives "A_B ZtCom Zt.trc"
// inside the log folder, unless the site part has to be cut.
QString TComModule::LogFileName(const QString &format) const
{
    // The rest of the name beside the site's part: a long site name is cut to fit one file name.
    const QString rest = Fmt(format, {QString(), QString(), ModuleKindName});
    return Fmt(format, {LogDir, General::FitFileNamePart(SafeFileNamePart(SiteName), rest), ModuleKindName});
}

TComModule::~TComModule()
{
    m_statusLog.close();
    ConnectStatus = csOffline;
    m_idleTimer.stop();
    FailureManager.reset();
    // Cleared only when it points here, so no dangling pointer remains and another current module
    // keeps its place.
    if (GCurrentComModule == this)
        GCurrentComModule = nullptr;
}

void TComModule::Trace(const QString &text)
{
    if (!m_statusLog.isOpen())
        return;
    m_statusLog.write((text + QLatin1Char('\n')).toUtf8());
    // Flushed line by line, so the log is up to date even when the process ends abruptly.
    m_statusLog.flush();
}

void TComModule::SetConnectStatus(TConnectStatus value)
{
    Trace(Fmt(QStringLiteral("SetConnectStatus(%s)"), {uServConnectionDefs::Name(value)}));
    ConnectStatus = value;
}

void TComModule::SetTaskStatus(TTaskStatus value)
{
    // Setting the same status again changes nothing: the progress stays and the idle period does
    // not start over.
    if (value == TaskStatus)
        return;
    Trace(Fmt(QStringLiteral("  SetTaskStatus(%s)"), {uServConnectionDefs::Name(value)}));
    TaskStatus = value;
    if (value == tsIdle) {
        m_idleTimer.start();
        IdleNoticed = false;
        IdleSince = Clock::now();
    } else {
        m_idleTimer.stop();
    }
    // Clears the progress of the previous task by way of the step count and step number.
    SetTaskStepCount(0);
}

void TComModule::SetTaskStepCount(int value)
{
    Trace(Fmt(QStringLiteral("  SetTaskStepCount(%d)"), {value}));
    TaskStepCount = value;
    SetTaskStepNo(0);
    pump();
}

void TComModule::SetTaskStepNo(int value)
{
    // With the step already at 0 the percentage is left alone; one set directly is cleared later
    // by the idle timer.
    if (value == TaskStepNo)
        return;
    TaskStepNo = value;
    Trace(Fmt(QStringLiteral("SetTaskStepNo(%d, %d)"), {TaskStepNo, TaskStepCount}));
    // Rounds to the nearest whole: step 2 of 3 gives 67, step 1 of 3 gives 33, and a step beyond
    // the count stops at 100. The test avoids dividing by zero and keeps an idle task at 0, the
    // one value SetTaskPercentage accepts then.
    if (TaskStepCount != 0 && TaskStatus != tsIdle)
        SetTaskPercentage(qMin(100, int(std::floor(value * 100.0 / TaskStepCount + 0.5))));
    else
        SetTaskPercentage(0);
    pump();
}

void TComModule::SetTaskPercentage(int value)
{
    if (TaskStatus == tsIdle && value != 0)
        throw EFatalError(QStringLiteral("Programmers:  Do NOT change iTaskPercentage when tsTaskStatus = tsIdle!"));
    if (value != TaskPercentage)
        Trace(Fmt(QStringLiteral("    SetTaskPercentage(%d)"), {value}));
    TaskPercentage = value;
    pump();
}

void TComModule::AddStatus(const QString &message, TStatusType type)
{
    // A failure in here is logged and not passed on, so reporting a status does not break the work
    // being reported. A type above stDebug ends up in the error log this way, after its trace line
    // is written.
    try {
        Trace(Fmt(QStringLiteral("  AddStatus('%s', %s)"), {message, uServConnectionDefs::Name(type)}));
        if (type > stDebug)
            throw EFatalError(FmtRes(65205, {int(type)}));
        pump();
    } catch (...) {
        const Exception e(uExceptions::currentMessage());
        uErrorLog::LogError(0, QStringLiteral("TComModule"), QStringLiteral("AddStatus"), StringTable::text(65206), &e);
    }
}

void TComModule::AddStatusFmt(const QString &format, const QVariantList &args, TStatusType type)
{
    AddStatus(Fmt(format, args), type);
}

void TComModule::LogFailureValue(int value)
{
    if (FailureManager)
        FailureManager->LogValue(value);
}

void TComModule::timeIdleTime()
{
    try {
        // The timer fires every two seconds and acts once the module has been idle for over one.
        // IdleNoticed limits this to once per idle period, until SetTaskStatus starts a new one.
        if (!IdleNoticed && IdleSince.msecsTo(Clock::now()) > 1000) {
            IdleNoticed = true;
            SetTaskPercentage(0);
        }
    } catch (...) {
        // Logged here because Qt does not support exceptions that leave a slot and pass through
        // its event loop.
        Exception e(uExceptions::currentMessage());
        uExceptions::prependWithCR(e, StringTable::text(65201), QStringLiteral("TComModule"), QStringLiteral("timeIdleTime"));
        uErrorLog::LogError(0, QStringLiteral("TComModule"), QStringLiteral("timeIdleTime"), e.Message());
    }
}

void TComModule::Connect(const TAddress &address, const TCommSettings &settings)
{
    if (OnConnectStatus)
        OnConnectStatus(ccConnecting);
    // The inner guards add the failure code and text of their own step; the outer one adds the
    // common heading, reports the status and closes the link after a fatal error.
    guarded(
        [&] {
            guarded(
                [&] {
                    if (ConnectStatus != csOffline) {
                        LogFailureValue(113);
                        throw EFatalError(StringTable::text(65223));
                    }
                },
                [](Exception &e) { e.setMessage(StringTable::text(65224) + QLatin1String(CRLF) + e.Message()); });
            guarded(
                [&] {
                    // Clears an abort request left from an earlier call, which could otherwise
                    // stop this one.
                    SetRequestAbort(false);
                    AddStatus(QStringLiteral(" "), stNormal);
                    // Leaving csOffline before the risky steps matters: Disconnect returns at once
                    // when offline, so the outer handler could not clean up after them.
                    SetConnectStatus(csConnecting);
                    SetTaskStatus(tsInitializing);
                },
                [this](Exception &e) {
                    LogFailureValue(114);
                    e.setMessage(StringTable::text(65225) + QLatin1String(CRLF) + e.Message());
                });
            guarded([&] { PreConnectHousekeeping(address, settings); },
                    [this](Exception &e) {
                        LogFailureValue(115);
                        e.setMessage(StringTable::text(65226) + QLatin1String(CRLF) + e.Message());
                    });
            AddStatus(FmtRes(65227, {SiteName}), stConnect);
            QString nonFatal;
            bool hasNonFatal = false;
            try {
                VirtualConnect();
            } catch (ENonFatalError &e) {
                // A non-fatal error is held back so that the module still goes online and idle.
                nonFatal = e.Message();
                hasNonFatal = true;
            } catch (Exception &e) {
                e.setMessage(Fmt(QStringLiteral("Error with %s's virtual connect.%s%s"), {ClassName(), CRLF, e.Message()}));
                throw;
            }
            SetConnectStatus(csOnline);
            AddStatus(FmtRes(65228, {SiteName}), stConnect);
            SetTaskStatus(tsIdle);
            // Thrown only now, with the link up: the caller gets an exception although the station
            // is connected, and ccConnected is not signalled.
            if (hasNonFatal)
                throw ENonFatalError(nonFatal);
            if (OnConnectStatus)
                OnConnectStatus(ccConnected);
        },
        [this](Exception &e) {
            e.setMessage(StringTable::text(65229) + uExceptions::tag(QStringLiteral("TComModule"), QStringLiteral("Connect"))
                         + QLatin1String(CRLF) + e.Message());
            // A non-fatal error is shown as a warning and the link stays. Any other closes it, and
            // errors from that closing are dropped so that the caller sees the first cause.
            const bool nonFatal = dynamic_cast<ENonFatalError *>(&e) != nullptr;
            AddStatus(e.Message(), nonFatal ? stWarning : stError);
            if (!nonFatal) {
                try {
                    Disconnect(true);
                } catch (...) {
                }
            }
        });
}

void TComModule::Disconnect(bool force)
{
    if (ConnectStatus == csOffline)
        return;
    // Without force a running task blocks the disconnect; with force it is cut short.
    if (!force && IsBusy())
        throw EFatalError(FmtRes(65230, {uServConnectionDefs::Name(TaskStatus)}));
    AddStatus(FmtRes(65231, {SiteName}), stConnect);
    std::exception_ptr failure;
    try {
        VirtualDisconnect(force);
    } catch (...) {
        // Kept until the end, so that status, abort flag and listeners reach the offline state
        // even when closing fails.
        failure = std::current_exception();
    }
    SetConnectStatus(csOffline);
    SetRequestAbort(false);
    AddStatus(FmtRes(65200, {SiteName}), stConnect);
    AddStatus(StringTable::text(65207), stConnect);
    SetTaskStatus(tsIdle);
    if (OnConnectStatus)
        OnConnectStatus(ccDisconnected);
    if (failure)
        std::rethrow_exception(failure);
}

void TComModule::SetupCommunications(IComPortSetup *port, IModemSetup *modem)
{
    guarded(
        [&] {
            // A setting the port refuses is replaced by a default, 8 data bits, no parity or 1
            // stop bit, with a warning, and the set-up goes on.
            try {
                port->setDataBits(DataBits);
            } catch (...) {
                port->setDataBits(8);
                AddStatus(FmtRes(65216, {SiteName, 8}), stWarning);
            }
            try {
                port->setParity(Parity);
            } catch (...) {
                port->setParity(0);
                AddStatus(FmtRes(65217, {SiteName, QStringLiteral("None")}), stWarning);
            }
            try {
                // The port takes whole numbers: 1.5 stop bits become 2 in the default rounding
                // mode.
                port->setStopBits(int(std::lrint(StopBits)));
            } catch (...) {
                port->setStopBits(1);
                AddStatus(FmtRes(65218, {SiteName, 1}), stWarning);
            }
            if (DeviceKind == 4)
                port->useSocketLayer(IPAddress, IPPort);
            else
                port->useSerialLayer();
            // EnumDisplayName drops the lower-case prefix, so the letter is the first of the
            // parity's own word. The values are read back from the port and thus show the defaults
            // where those were used.
            const QString parityLetter = uStrings::EnumDisplayName(uServConnectionDefs::ParityName(port->parity())).left(1);
            const QVariantList configuring{BaudRate, port->dataBits(), parityLetter, port->stopBits()};
            if (DeviceKind == 1) {
                AddStatus(FmtRes(65219, {ComPortNumber}), stNormal);
                AddStatus(FmtRes(65220, configuring), stNormal);
            } else if (DeviceKind == 4) {
                AddStatus(FmtRes(65221, {QString::fromLatin1(IPAddress), QString::fromLatin1(IPPort)}), stNormal);
                AddStatus(FmtRes(65220, configuring), stNormal);
            } else {
                // Every kind other than 1 and 4 is handled as a modem. The modem pointer may be
                // null, and then the dial timeout is not set.
                if (OnConnectStatus)
                    OnConnectStatus(ccInitializingModem);
                if (modem)
                    modem->setDialTimeout(ConnectTimeOut);
                AddStatus(FmtRes(65222, {QString::fromLatin1(ModemName)}), stNormal);
                // The modem's name decides the port: ComPortNumber is overwritten for the caller,
                // and a name without a port is fatal.
                const std::optional<int> portNo = ModemLookup::portOf(QString::fromLatin1(ModemName));
                if (!portNo) {
                    LogFailureValue(112);
                    throw EFatalError(FmtRes(65263, {QString::fromLatin1(ModemName)}));
                }
                ComPortNumber = *portNo;
            }
        },
        [this](Exception &e) {
            // The status gets the bare message, before the routine's heading is put in front of it
            // for the caller.
            AddStatus(e.Message(), stError);
            uExceptions::prependWithCR(e, StringTable::text(65232), QStringLiteral("TComModule"), QStringLiteral("SetupCommunications"));
        });
}
