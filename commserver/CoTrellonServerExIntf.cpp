/*
 * Turns a client's calls into work on the main window and on the current communication module.
 * Property setters store on the form, and Connect copies the session settings from there into a
 * newly created module, so a setter called later changes the form but nothing here passes it on to
 * the live module. Abort, the sends and the clock calls need that module and fail without one;
 * Disconnect ends the session. Calls coming in take a separate path, through a supervisor made by
 * an installed factory. Once a stop has been requested, calls that would start new work are
 * refused, while Abort, Disconnect and CancelWaitForConnect still go through.
 */
#include "CoTrellonServerExIntf.h"
#include "IEventSink.h"
#include "ServerStop.h"
#include "TrellonServerExMain.h"
#include "uComManager.h"
#include "uComThreads.h"
#include "uErrorLog.h"
#include "unt_StatComModule.h"
#include <QCoreApplication>
#include <QThread>

CoTrellonServerExIntf *ServerEx = nullptr;

namespace {
// The factory sits in a function-local static, built on first use, so another unit can install its
// factory during its own static initialization, whatever the order of the units.
CallbackSupervisors::Factory &supervisorFactory()
{
    static CallbackSupervisors::Factory f;
    return f;
}

// Runs pending events in the middle of a call, so other handlers of this thread may run before the
// caller's next line. State read before a pump may have changed after it.
void pump() { QCoreApplication::processEvents(); }

// Runs body; any exception becomes the call's failure: "An error occurred in <kind>
// TCoTrellonServerExIntf.<routine>" CR LF + the inner message.
template <typename Body>
auto call(const char *kind, const char *routine, Body body) -> decltype(body())
{
    // Wraps even the exceptions that the body throws on purpose, so a client calling Abort without
    // a module gets both the routine's name and the inner text. currentMessage is asked inside the
    // handler because the exception is current only there.
    try {
        return body();
    } catch (...) {
        throw EOleUnexpected(uExceptions::routineText(QLatin1String(kind), QStringLiteral("TCoTrellonServerExIntf.") + QLatin1String(routine),
                                                      uExceptions::currentMessage()));
    }
}

// Fails with the same message in two cases: there is no module, or the current one is not a
// TStatComModule. The cast gives null for both.
TStatComModule *currentStationModule()
{
    auto *module = qobject_cast<TStatComModule *>(GCurrentComModule);
    if (!module)
        throw Exception(QStringLiteral("No communication module is connected."));
    return module;
}
}

namespace CallbackSupervisors {
void setFactory(Factory factory) { supervisorFactory() = std::move(factory); }
}

// Publishes this object in the global and in the form, and sets the halt timer to two minutes but
// leaves it stopped; a failed Connect starts it. The default pause sleeps on the main thread and
// then pumps, so events wait for the length of the sleep.
CoTrellonServerExIntf::CoTrellonServerExIntf(TfrmTrellonServerEx &form)
    : m_form(form), m_pause([](int ms) {
          QThread::msleep(ms);
          pump();
      })
{
    ServerEx = this;
    form.ServerEx = this;
    form.haltTimer.setInterval(120000);
    form.haltTimer.stop();
}

// Each pointer is cleared only while it still names this object, so destroying an older object
// does not unhook a newer one. The supervisor gets a single Stop here and its result is not looked
// at.
CoTrellonServerExIntf::~CoTrellonServerExIntf()
{
    if (m_supervisor)
        m_supervisor->Stop();
    if (m_form.ServerEx == this)
        m_form.ServerEx = nullptr;
    if (ServerEx == this)
        ServerEx = nullptr;
}

// Properties: plain stores on the main window; enumerations in one byte.
int CoTrellonServerExIntf::EquipmentType() const { return m_form.EquipmentType; }
// The cast keeps the low eight bits: 3 is stored as 3, but 256 reads back as 0 and -1 as 255. The
// DLLUnits setters below narrow in the same way.
void CoTrellonServerExIntf::SetEquipmentType(int v) { m_form.EquipmentType = quint8(v); }
int CoTrellonServerExIntf::AutoTimeOut() const { return m_form.AutoTimeOut; }
void CoTrellonServerExIntf::SetAutoTimeOut(int v) { m_form.AutoTimeOut = v; }
int CoTrellonServerExIntf::ConnectTimeOut() const { return m_form.ConnectTimeOut; }
void CoTrellonServerExIntf::SetConnectTimeOut(int v) { m_form.ConnectTimeOut = v; }
int CoTrellonServerExIntf::DLLUnitsLengthGross() const { return m_form.DLLUnitsLengthGross; }
void CoTrellonServerExIntf::SetDLLUnitsLengthGross(int v) { m_form.DLLUnitsLengthGross = quint8(v); }
QString CoTrellonServerExIntf::InitializationString() const { return m_form.InitializationString; }
void CoTrellonServerExIntf::SetInitializationString(const QString &v) { m_form.InitializationString = v; }
int CoTrellonServerExIntf::Retries() const { return m_form.Retries; }
void CoTrellonServerExIntf::SetRetries(int v) { m_form.Retries = v; }
QString CoTrellonServerExIntf::SecurityCode() const { return m_form.SecurityCode; }
void CoTrellonServerExIntf::SetSecurityCode(const QString &v) { m_form.SecurityCode = v; }
int CoTrellonServerExIntf::DLLUnitsLengthFine() const { return m_form.DLLUnitsLengthFine; }
void CoTrellonServerExIntf::SetDLLUnitsLengthFine(int v) { m_form.DLLUnitsLengthFine = quint8(v); }
int CoTrellonServerExIntf::DLLUnitsVolume() const { return m_form.DLLUnitsVolume; }
void CoTrellonServerExIntf::SetDLLUnitsVolume(int v) { m_form.DLLUnitsVolume = quint8(v); }
int CoTrellonServerExIntf::DLLUnitsPressure() const { return m_form.DLLUnitsPressure; }
void CoTrellonServerExIntf::SetDLLUnitsPressure(int v) { m_form.DLLUnitsPressure = quint8(v); }
int CoTrellonServerExIntf::DLLUnitsTemperature() const { return m_form.DLLUnitsTemperature; }
void CoTrellonServerExIntf::SetDLLUnitsTemperature(int v) { m_form.DLLUnitsTemperature = quint8(v); }
// Read afresh on each call and not kept in the form, which is why it has no setter.
QString CoTrellonServerExIntf::MyIPAddress() const { return TfrmTrellonServerEx::ReadMyIPAddress(); }
QString CoTrellonServerExIntf::SiteName() const { return m_form.SiteName; }
void CoTrellonServerExIntf::SetSiteName(const QString &v) { m_form.SiteName = v; }
int CoTrellonServerExIntf::PacketTimeOut() const { return m_form.PacketTimeOut; }
void CoTrellonServerExIntf::SetPacketTimeOut(int v) { m_form.PacketTimeOut = v; }

// Replaces the current session: the old module goes first, then a new one is created, wired to the
// form and connected. Failures inside the try block come back as a return code and a log entry,
// not as an exception.
int CoTrellonServerExIntf::Connect(int connectionType, const QString &commResource, const QString &address,
                                   const QString &port, const QString &phoneNumber, int baudRate, int parity,
                                   int dataBits, double stopBits, const QString &postConnectPort)
{
    // A refused call returns before the old session is touched and without starting the halt
    // timer.
    if (ServerStop::requested()) {
        const Exception reason(ServerStop::RefusalText());
        uErrorLog::LogError(-1, QStringLiteral("TCoTrellonServerExIntf"), QStringLiteral("Connect"),
                            QStringLiteral("Connect failed."), &reason);
        return -1;
    }
    // Either pointer is reason enough to clean up, because the form's copy and the global one are
    // set separately.
    if (m_form.CurrentModule || GCurrentComModule) {
        m_form.Manager->DestroyComModule();
        m_form.CurrentModule = nullptr;
    }
    // Released after the module, which was given a bare pointer to this parser and must not
    // outlive it.
    m_form.CommandParser.reset();
    int returnCode = -1;
    try {
        m_form.Manager->CreateComModuleByStatType(m_form.EquipmentType, m_form.SiteName, nullptr, m_form.DataStore);
        auto *module = GCurrentComModule;
        m_form.CurrentModule = module;
        pump();
        // Only a station module has the archive list that the builder works on. For another
        // module, or with no builder factory installed, the parser stays null and the module is
        // handed null.
        if (auto *station = qobject_cast<TStatComModule *>(module))
            m_form.CommandParser = ZtReplyBuilders::create(&station->ArchiveLookup);
        module->InitializationString = m_form.InitializationString.toLatin1();
        module->SecurityCode = m_form.SecurityCode.toLatin1();
        module->ConnectTimeOut = m_form.ConnectTimeOut;
        module->PacketTimeOut = m_form.PacketTimeOut;
        module->CommandParser = m_form.CommandParser.get();
        // The callbacks capture a copy of the form's pointer and not this object, so they stay
        // valid after Connect returns; the form must outlive the module.
        TfrmTrellonServerEx *form = &m_form;
        module->OnConnectStatus = [form](TClientConnectStatus s) { form->ConnectStatus(s); };
        module->OnConfigComplete = [form] { form->OnConfigComplete(); };
        module->OnAbort = [form] { form->OnAbort(); };
        module->OnArchiveDataAvail = [form] { form->OnArchiveDataAvail(); };
        module->OnCallReceived = [form] { form->OnCallReceived(); };
        module->OnDirectReturn = [form](const QByteArray &r) { form->Fire_OnDirectReturn(r); };
        module->OnDirectZtReturn = [form](const QByteArray &r) { form->Fire_OnDirectZtReturn(r); };
        module->OnStatusAvail = [form] { form->OnStatusAvail(); };
        module->OnTerminalDataAvail = [form] { form->OnTerminalDataAvail(); };

        TAddress a;
        // One byte is kept here and for the parity below, so values outside 0 to 255 wrap.
        a.ConnectionType = quint8(connectionType);
        a.CommResource = commResource.toLatin1();
        a.IPAddress.IPAddress = address.toLatin1();
        a.IPAddress.Port = port.toLatin1();
        a.PhoneNumber = phoneNumber.toLatin1();
        a.PostConnectPort = postConnectPort.toLatin1();
        TCommSettings s;
        s.BaudRate = baudRate;
        s.Parity = quint8(parity);
        s.DataBits = dataBits;
        s.StopBits = float(stopBits);

        pump();
        module->Connect(a, s);
        pump();
        returnCode = 0;
        // A live session must not be ended by the halt of an earlier failed attempt.
        m_form.haltTimer.stop();
    } catch (...) {
        // Taken before the module is destroyed below, since the module holds its own failure
        // value; -1 serves when there is no module to ask.
        returnCode = GCurrentComModule ? GCurrentComModule->GetFailureValue() : -1;
        // The reason would be lost with the module: keep it in the error log.
        const Exception reason(uExceptions::currentMessage());
        uErrorLog::LogError(returnCode, QStringLiteral("TCoTrellonServerExIntf"), QStringLiteral("Connect"),
                            QStringLiteral("Connect failed."), &reason);
        // A second failure during clean-up is swallowed so that the client still gets the code of
        // the first one.
        try {
            m_form.Manager->DestroyComModule();
        } catch (...) {
        }
        m_form.CurrentModule = nullptr;
        m_form.CommandParser.reset();
        // Starting a running timer begins its interval again: with failures at 0 and 90 seconds
        // the halt comes at 210 seconds, not 120. A module whose failure value is 0 does not start
        // it.
        if (returnCode != 0)
            m_form.haltTimer.start();
    }
    return returnCode;
}

// Accepts a module of whatever class, unlike the sends. The flag is raised before the form's Abort
// runs, and the status stays local: the client sees only the return code.
int CoTrellonServerExIntf::Abort()
{
    return call("procedure", "Abort", [&] {
        if (!GCurrentComModule)
            throw Exception(QStringLiteral("No communication module is connected."));
        GCurrentComModule->DirectAbort = true;
        TOleAbortStatus status = oasUnableToAbort;
        return m_form.Abort(status);
    });
}

// Tries Stop up to eleven times with a pause after each failure: success on the third try costs
// two pauses, 200 ms, and eleven failures cost 1100 ms. The supervisor is then released and 0
// returned even if no attempt succeeded.
int CoTrellonServerExIntf::CancelWaitForConnect()
{
    return call("procedure", "CancelWaitForConnect", [&] {
        // Without a supervisor every attempt fails: the call still makes all of them.
        for (int attempt = 1; attempt <= 11; ++attempt) {
            if (m_supervisor && m_supervisor->Stop())
                break;
            m_pause(100);
        }
        m_supervisor.reset();
        return 0;
    });
}

// The config list is never filled, so clearing it always succeeds.
int CoTrellonServerExIntf::ClearConfigList() { return 0; }

int CoTrellonServerExIntf::DirectSend(const QString &packet, int)
{
    return call("procedure", "DirectSend", [&] {
        ServerStop::refuseNewTask();
        TStatComModule *module = currentStationModule();
        // Clears the flag left by an earlier Abort; this must come before the thread is created,
        // or the new send could see the old abort. The size argument is ignored, as the packet
        // carries its own length.
        module->DirectAbort = false;
        new TDirectSendThread(packet.toLatin1(), module);
        m_lastSendThreadStarted = true;
        // Returns before the work runs: the reply event follows this call's reply.
        return 0;
    });
}

int CoTrellonServerExIntf::DirectZtSend(const QString &packet, int)
{
    return call("procedure", "DirectZtSend", [&] {
        ServerStop::refuseNewTask();
        TStatComModule *module = currentStationModule();
        module->DirectAbort = false;
        new TDirectZtSendThread(packet.toLatin1(), module);
        m_lastSendThreadStarted = true;
        return 0;
    });
}

// When the form cannot disconnect, the result is -1 and the parser is kept, because the module may
// still point to it.
int CoTrellonServerExIntf::Disconnect()
{
    return call("procedure", "Disconnect", [&] {
        if (!m_form.DisconnectModule())
            return -1;
        m_form.CommandParser.reset();
        return 0;
    });
}

int CoTrellonServerExIntf::GetTime(QDateTime &currentDateTime)
{
    return call("procedure", "GetTime", [&] {
        ServerStop::refuseNewTask();
        // Runs within the call, with no send thread. If GetClock throws, the assignment does not
        // happen and the caller's value is left as it was.
        currentDateTime = currentStationModule()->GetClock();
        return 0;
    });
}

int CoTrellonServerExIntf::SetTime(const QDateTime &currentDateTime)
{
    return call("procedure", "SetTime", [&] {
        ServerStop::refuseNewTask();
        currentStationModule()->SetClock(currentDateTime);
        return 0;
    });
}

// These have no effect; their return code is 0.
int CoTrellonServerExIntf::ReceiveArchiveData() { return 0; }
int CoTrellonServerExIntf::ReceiveConfig() { return 0; }
int CoTrellonServerExIntf::ReceiveStatus() { return 0; }
int CoTrellonServerExIntf::SendConfig() { return 0; }
int CoTrellonServerExIntf::SendTerminalData(const QString &, int) { return 0; }
int CoTrellonServerExIntf::SetConfigList(const QString &, const QString &, const QString &) { return 0; }

// The stop request, the type and the factory are checked before the running supervisor is touched,
// so a refused call leaves it listening.
int CoTrellonServerExIntf::WaitForConnect(const QString &commResource, int waitForConnectEType)
{
    return call("procedure", "WaitForConnect", [&] {
        ServerStop::refuseNewTask();
        int equipmentType = 0;
        if (waitForConnectEType == owcQV)
            equipmentType = oetQV;
        else if (waitForConnectEType == owcNotQV)
            equipmentType = oetJQXM5;
        else
            throw Exception(QStringLiteral("Bad WaitForConnectEtype.  [CoTrellonServerExInft.WaitForConnect]"));
        if (!supervisorFactory())
            throw Exception(QStringLiteral("Calls coming in are not served.  [CoTrellonServerExInft.WaitForConnect]"));
        if (m_supervisor) {
            m_supervisor->Stop();
            m_supervisor.reset();
        }
        m_supervisor = supervisorFactory()(m_form);
        try {
            m_supervisor->Start(commResource, equipmentType);
        } catch (...) {
            // Dropping the supervisor that failed to start keeps the rule that a held one has been
            // started; the rethrow lets the wrapper report the reason.
            m_supervisor.reset();
            throw;
        }
        return 0;
    });
}

// Refuses null and also a repeat of the sink already held. The sink is not owned, so the client
// side must call Unadvise before destroying it.
bool CoTrellonServerExIntf::Advise(IEventSink *sink)
{
    if (m_sink || !sink)
        return false;
    m_sink = sink;
    return true;
}

void CoTrellonServerExIntf::Unadvise() { m_sink = nullptr; }

// The first caller claims the object: after ":1.5" has called, ":1.7" gets false. A client set
// beforehand takes that place, so even the first call must then come from it.
bool CoTrellonServerExIntf::AcceptCaller(const QString &caller)
{
    if (m_client.isEmpty())
        m_client = caller;
    return caller == m_client;
}
