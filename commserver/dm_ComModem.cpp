/*
 * Drives a modem over the port: it sends the set-up commands, dials, reads the response words and
 * hangs up. Calls look synchronous but wait inside a nested event loop, where port callbacks and
 * timers change the shared mode, state and problem fields until the wait condition holds. In
 * command mode incoming bytes are parsed as modem responses; in the other modes they go to the
 * virtual DataAvailable. A failed dial is recorded as a modem problem first and raised as an
 * exception by Connect after the wait. Progress and failure values go to the current com module.
 */
#include "dm_ComModem.h"
#include "ServerStop.h"
#include "uComManager.h"
#include "uErrorLog.h"
#include "uExceptions.h"
#include "uStrings.h"
#include "unt_ComModule.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaEnum>

using uStrings::Fmt;

namespace {
// Indexed by the numeric value of TModemStatus, so the order must match the enum: value 2 gives
// "msModemBusy". A value beyond the list gives an empty string.
const QStringList kStatusNames = {
    "msModemOK", "msModemConnect", "msModemBusy", "msModemVoice", "msModemNoCarrier", "msModemNoDialTone",
    "msModemError", "msGotLineSpeed", "msGotErrCorrection", "msGotDataCompression", "msCmdTimeout", "msDialTimeout",
    "msAnswerTimeout", "msDialCount", "msAnswerCount", "msModemRing", "msModemIsConnected", "msConnectFailed",
    "msCommandProcessed"};

void logNoModule(const QString &proc, const QString &text, const QString &message)
{
    const EFatalError e(text);
    uErrorLog::LogError(0, QStringLiteral("dm_ComModem"), proc, message, &e);
}

// Settings spell a carriage return as the two characters ^M; "ATZ^M" goes out as ATZ followed by
// one CR byte.
QByteArray withCR(QByteArray command) { return command.replace("^M", "\r").replace("^m", "\r"); }
}

namespace dm_ComModem {
QString ModemStatusName(TModemStatus s) { return kStatusNames.value(int(s)); }

void AddStatus(const QString &text, TStatusType type)
{
    if (GCurrentComModule)
        GCurrentComModule->AddStatus(text, type);
    else
        logNoModule(QStringLiteral("AddStatus"),
                    QStringLiteral("Com Module does not exist. Could not add status message.  Contents: ") + text,
                    QStringLiteral("Could not add status message."));
}

void AddStatusFmt(const QString &format, const QVariantList &args, TStatusType type)
{
    if (GCurrentComModule)
        GCurrentComModule->AddStatusFmt(format, args, type);
    else
        logNoModule(QStringLiteral("AddStatusFmt"),
                    QStringLiteral("Com Module does not exist. Could not add status message.  Contents: ") + Fmt(format, args),
                    QStringLiteral("Could not add formatted status message."));
}

void SetTaskStatus(TTaskStatus status)
{
    if (GCurrentComModule)
        GCurrentComModule->SetTaskStatus(status);
    else
        logNoModule(QStringLiteral("SetTaskStatus"), QStringLiteral("Com Module does not exist."), QStringLiteral("Could not set task status."));
}

void SetConnectStatus(TConnectStatus status)
{
    if (GCurrentComModule)
        GCurrentComModule->SetConnectStatus(status);
    else
        logNoModule(QStringLiteral("SetConnectStatus"), QStringLiteral("Com Module does not exist."), QStringLiteral("Could not set connect status."));
}

void IncTaskStepNo()
{
    if (GCurrentComModule)
        GCurrentComModule->IncTaskStepNo();
}

void SetTaskStepCount(int count)
{
    if (GCurrentComModule)
        GCurrentComModule->SetTaskStepCount(count);
}
}

TdmComModem::TdmComModem(QObject *owner) : QObject(owner)
{
    ResetState();
    // Error correction and compression are left out of the default set, so they do not fail a dial
    // unless a caller adds them.
    SetReportedStatuses({msModemBusy, msModemVoice, msModemNoCarrier, msModemNoDialTone, msDialTimeout, msAnswerTimeout});
    ComPort.OnDataAvailable = [this] { portData(); };
    ComPort.OnSocketConnected = [this] { WinsockConnect(); };
    ComPort.OnSocketError = [this](int code) { WinsockError(code); };
    // Carrier changes are passed on only between the start of a dial and RemoveModemStatusTrigger.
    ComPort.OnCarrierChange = [this](bool dcd) {
        if (m_watchingCarrier)
            ComPortTriggerModemStatus(dcd);
    };
    m_dialTimer.setSingleShot(true);
    connect(&m_dialTimer, &QTimer::timeout, this, [this] { ComPortTriggerTimer(&m_dialTimer); });
    m_dialCountTimer.setInterval(1000);
    connect(&m_dialCountTimer, &QTimer::timeout, this, [this] { dialCountTick(); });
    m_commandTimer.setSingleShot(true);
    connect(&m_commandTimer, &QTimer::timeout, this, [this] { CommandTimedOut(); });
}

TdmComModem::~TdmComModem() { RemoveModemStatusTrigger(); }

void TdmComModem::pumpUntil(const std::function<bool()> &done)
{
    // The processEvents call below sleeps until an event arrives. This timer wakes it about every
    // 20 ms, so conditions that depend on elapsed time or on a plain flag are tested again even
    // when the port is quiet.
    QTimer tick;
    tick.start(20);
    while (!done()) {
        // This leaves the wait by exception, so code after a pumpUntil call may not run.
        ServerStop::throwIfGivenUp();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

QString TdmComModem::ProblemText(TModemStatus s)
{
    switch (s) {
    case msModemBusy: return QStringLiteral("The phone line is busy at this station!...Try again later.");
    case msModemVoice: return QStringLiteral("A voice answered the call!");
    case msModemNoCarrier: return QStringLiteral("Your modem could not synchronize with the remote modem!...Try a lower baud rate.");
    case msModemNoDialTone: return QStringLiteral("There was no dial tone...check the phone line!");
    case msGotErrCorrection: return QStringLiteral("You need to turn error correction off!");
    case msGotDataCompression: return QStringLiteral("You need to turn data compression off!");
    case msDialTimeout: return QStringLiteral("There was no answer at this station! (Dial Timeout)");
    case msAnswerTimeout: return QStringLiteral("Answer Timeout...Aborting!");
    default: return Fmt(QStringLiteral("%s...Aborting!"), {uStrings::EnumDisplayName(dm_ComModem::ModemStatusName(s))});
    }
}

TClientConnectStatus TdmComModem::ProblemStatus(TModemStatus s)
{
    switch (s) {
    case msModemBusy: case msModemVoice: return ccBusy;
    case msModemNoCarrier: case msGotErrCorrection: case msGotDataCompression: return ccResourceInUse;
    case msModemNoDialTone: return ccNoDialTone;
    case msDialTimeout: return ccTimedOut;
    default: return ccAborted;
    }
}

// This value, ProblemStatus and RaiseProblem must stay in step for a given problem: msModemBusy
// gives 102, ccBusy and EComBusy. A status without its own case, such as msAnswerTimeout, falls to
// 101, ccAborted and EComModemResponse.
int TdmComModem::ProblemValue(TModemStatus s)
{
    switch (s) {
    case msModemBusy: return 102;
    case msModemVoice: return 103;
    case msModemNoCarrier: return 104;
    case msModemNoDialTone: return 105;
    case msGotErrCorrection: return 106;
    case msGotDataCompression: return 107;
    case msDialTimeout: return 108;
    default: return 101;
    }
}

void TdmComModem::RaiseProblem(TModemStatus s, const QString &text)
{
    switch (s) {
    case msModemBusy: throw EComBusy(text);
    case msModemVoice: throw EComVoice(text);
    case msModemNoCarrier: throw EComNoCarrier(text);
    case msModemNoDialTone: throw EComNoDialTone(text);
    case msGotErrCorrection: case msGotDataCompression: throw EComModemSettings(text);
    case msDialTimeout: throw EComNoAnswer(text);
    default: throw EComModemResponse(text);
    }
}

void TdmComModem::SetRequestAbort(bool value)
{
    if (value == RequestAbort)
        return;
    RequestAbort = value;
    // The callback fires when a pending abort is cleared, not when one is requested.
    if (!value && OnAbortCleared)
        OnAbortCleared();
}

void TdmComModem::SetReportedStatuses(const QSet<TModemStatus> &value)
{
    static const QSet<TModemStatus> allowed = {msModemBusy, msModemVoice, msModemNoCarrier, msModemNoDialTone,
                                               msGotErrCorrection, msGotDataCompression, msDialTimeout, msAnswerTimeout};
    // Statuses outside the allowed set are dropped silently, so msModemError cannot be made a
    // reported problem this way.
    ReportedStatuses = value & allowed;
}

void TdmComModem::SetModemState(TModemStatus value)
{
    // The callback fires on a change, not on every call. During a dial a run of msDialCount
    // settings therefore notifies once, which is why Connect follows DialCount instead.
    if (value == ModemState)
        return;
    ModemState = value;
    if (OnModemStateChange)
        OnModemStateChange();
}

void TdmComModem::SetModemProblem(TModemStatus value)
{
    // The flag is tested as well because ModemProblem holds msModemOK when there is no problem.
    // Repeating the same problem has no effect.
    if (HasModemProblem && value == ModemProblem)
        return;
    ModemProblem = value;
    HasModemProblem = true;
    ModemProblemText = ProblemText(value);
    // The state goes last: it triggers the callback and ends the dial wait in Connect, and both
    // need the problem and its text to be in place.
    SetModemState(msConnectFailed);
}

void TdmComModem::RemoveModemStatusTrigger()
{
    m_watchingCarrier = false;
    ComPort.watchCarrier(false);
}

// Writes the fields directly instead of through the setters, so neither OnAbortCleared nor
// OnModemStateChange fires. DialCount, ReportedStatuses and the modem settings keep their values.
void TdmComModem::ResetState()
{
    RemoveModemStatusTrigger();
    RequestAbort = false;
    HasModemProblem = false;
    ModemProblem = msModemOK;
    ModemProblemText.clear();
    ModemState = msModemOK;
    PhoneNumber.clear();
    ComNumber = 1;
    LineSpeed = 9600;
    LastModemCommand.clear();
    m_mode = Mode::None;
}

void TdmComModem::LogFailure(TClientConnectStatus status, int value)
{
    // The value is logged before the status is sent, so a status handler runs after the failure
    // value has been passed on.
    LogFailureValue(value);
    SendConnectStatus(status);
}

void TdmComModem::SendConnectStatus(TClientConnectStatus status)
{
    if (GCurrentComModule && GCurrentComModule->OnConnectStatus)
        GCurrentComModule->OnConnectStatus(status);
}

void TdmComModem::LogFailureValue(int value)
{
    if (GCurrentComModule)
        GCurrentComModule->LogFailureValue(value);
}

// 99 stands for "no failure logged" to the callers that wait on this value, and it is also the
// answer without a com module.
int TdmComModem::GetFailureValue() { return GCurrentComModule ? GCurrentComModule->GetFailureValue() : 99; }

// Puts the unit and method name into the message at its %s placeholder. Without a placeholder the
// prefix is added in front, or behind when it starts with a plus sign. For example "Port lost"
// with the prefix "Failed to connect!" in Connect becomes "Failed to connect!
// [dm_ComModem.Connect]", a CR, and "Port lost". An exception during formatting is swallowed so
// that the caller can still rethrow the one it holds.
void TdmComModem::AddMethodTag(Exception &e, const QString &methodName, const QString &prefix) const
{
    try {
        QString m = e.Message();
        if (!m.contains(QLatin1String("%s")))
            m = prefix.startsWith(QLatin1Char('+')) ? m + QStringLiteral("%s\r") + prefix.mid(1) : prefix + QStringLiteral("%s\r") + m;
        e.setMessage(Fmt(m, {QStringLiteral("  [") + UnitName() + QLatin1Char('.') + methodName + QLatin1Char(']')}));
    } catch (...) {
    }
}

void TdmComModem::portData()
{
    if (m_mode == Mode::Command) {
        m_lineBuffer += ComPort.readAll();
        qsizetype end;
        // Cuts at a CR first and at an LF when no CR is left. The bytes CR LF OK CR LF give an
        // empty line, then "OK" after trimming, then another empty line; the empty ones are
        // skipped. An unfinished line stays in the buffer for the next call.
        while ((end = m_lineBuffer.indexOf('\r')) >= 0 || (end = m_lineBuffer.indexOf('\n')) >= 0) {
            const QByteArray line = m_lineBuffer.left(end).trimmed();
            m_lineBuffer.remove(0, end + 1);
            if (!line.isEmpty())
                modemLine(line);
            // A CONNECT line switches the mode to Online, and from then on the bytes belong to the
            // link and must not be parsed as response words.
            if (m_mode != Mode::Command)
                break;
        }
        return;
    }
    DataAvailable();
}

// Maps one response line to a modem state and marks the running command as done. Numeric result
// codes are translated to words first, so "7" and "busy" are both handled as BUSY.
void TdmComModem::modemLine(const QByteArray &line)
{
    static const QHash<QByteArray, QByteArray> numeric = {{"0", "OK"}, {"1", "CONNECT"}, {"2", "RING"}, {"3", "NO CARRIER"},
                                                         {"4", "ERROR"}, {"6", "NO DIALTONE"}, {"7", "BUSY"}, {"8", "NO ANSWER"}};
    const QByteArray word = numeric.value(line, line.toUpper());
    if (word == "OK") {
        SetModemState(msModemOK);
    } else if (word.startsWith("CONNECT")) {
        // This call stops the command timer itself, so the common ending below is not needed.
        ModemConnectWord(word);
        m_commandDone = true;
        return;
    } else if (word == "BUSY" || word == "VOICE" || word == "NO CARRIER" || word == "NO DIALTONE" || word == "NO DIAL TONE"
               || word == "NO ANSWER") {
        // NO ANSWER is treated like the dial timer running out, and both spellings of the dial
        // tone message match the "NO DIAL" prefix.
        const TModemStatus s = word == "BUSY" ? msModemBusy : word == "VOICE" ? msModemVoice
                               : word.startsWith("NO DIAL") ? msModemNoDialTone : word == "NO ANSWER" ? msDialTimeout
                                                                                : msModemNoCarrier;
        SetModemState(s);
        // A status outside ReportedStatuses changes the state but is no problem, so a dial in
        // progress goes on waiting.
        if (ReportedStatuses.contains(s))
            SetModemProblem(s);
    } else if (word == "ERROR") {
        ModemError();
    } else if (word == "RING") {
        SetModemState(msModemRing);
        // A ring is not an answer to a command, so the command keeps waiting and its timer keeps
        // running.
        return;
    } else {
        return; // the echo of a command, or other text
    }
    m_commandDone = true;
    m_commandTimer.stop();
}

void TdmComModem::ModemConnectWord(const QByteArray &line)
{
    m_commandTimer.stop();
    SetModemState(msModemConnect);
    bool ok = false;
    // Reads the number after the word CONNECT: "CONNECT 9600/ARQ" gives 9600. A bare "CONNECT" has
    // no number, and LineSpeed then keeps the value that Connect set from the baud rate.
    const int speed = line.mid(7).trimmed().split('/').value(0).toInt(&ok);
    if (ok && speed > 0) {
        SetModemState(msGotLineSpeed);
        LineSpeed = speed;
    }
    ModemIsConnected();
}

void TdmComModem::ModemIsConnected()
{
    // The mode changes before the state and status callbacks run, so modemOnline() is already true
    // for them.
    m_mode = Mode::Online;
    m_dialTimer.stop();
    m_dialCountTimer.stop();
    SetModemState(msModemIsConnected);
    if (GCurrentComModule) {
        try {
            GCurrentComModule->AddStatus(QStringLiteral("Modem connection fully established!"), stNormal);
        } catch (Exception &e) {
            AddMethodTag(e, QStringLiteral("ModemIsConnected"), QStringLiteral("Failed to connect!"));
            throw;
        }
    }
}

// Reports the rejected command without throwing or recording a problem, so InitializeModem goes on
// with the next command.
void TdmComModem::ModemError()
{
    SetModemState(msModemError);
    dm_ComModem::SetConnectStatus(csAborting);
    dm_ComModem::SetTaskStatus(tsDisconnecting);
    dm_ComModem::AddStatusFmt(QStringLiteral("Modem command '%s' is invalid!"), {QString::fromLatin1(LastModemCommand)}, stError);
}

void TdmComModem::CommandTimedOut()
{
    // A silent modem counts as done too; the wait in sendModemCommand ends and the set-up
    // continues.
    m_commandDone = true;
    SetModemState(msCmdTimeout);
    if (LastModemCommand != "DTR")
        dm_ComModem::AddStatusFmt(QStringLiteral("Modem didn't respond to the initialization string: '%s'!"),
                                  {QString::fromLatin1(LastModemCommand)}, stError);
}

// Sends one set-up command and waits for its response, its timeout or an abort request. The port
// must be open.
void TdmComModem::sendModemCommand(const QByteArray &command)
{
    LastModemCommand = command;
    m_mode = Mode::Command;
    // The flag and the buffer are cleared before the send, so leftovers of an earlier command
    // cannot end this wait.
    m_commandDone = false;
    m_lineBuffer.clear();
    ComPort.put(withCR(command));
    // The default of 182 ticks comes to 9996 ms.
    m_commandTimer.start(dm_ComModem::TicksToMs(Modem.CmdTimeoutTicks));
    pumpUntil([this] { return m_commandDone || RequestAbort; });
    m_commandTimer.stop();
    QElapsedTimer delay;
    delay.start();
    // Leaves the modem a pause before the next command; the default of 2 ticks is 109 ms. It also
    // runs after an abort or a timeout.
    const int ms = dm_ComModem::TicksToMs(Modem.DelayFactorTicks);
    pumpUntil([&] { return delay.elapsed() >= ms; });
}

// Splits the configuration string at the bars, drops blank parts and completes each command with
// ^M. "ATZ||ATE0^M" gives two commands and is stored back as "ATZ^M|ATE0^M". The cut to 255 bytes
// affects the stored string, not the commands sent here.
void TdmComModem::InitializeModem()
{
    QList<QByteArray> commands;
    for (QByteArray c : Modem.ConfigCmd.split('|')) {
        if (c.trimmed().isEmpty())
            continue;
        if (c.right(2).toUpper() != "^M")
            c += "^M";
        commands << c;
    }
    Modem.ConfigCmd = commands.join('|').left(255);
    dm_ComModem::SetTaskStepCount(int(commands.size()));
    for (const QByteArray &c : commands) {
        // An abort stops the sequence quietly; Connect tests the flag afterwards and raises the
        // error.
        if (RequestAbort)
            break;
        dm_ComModem::IncTaskStepNo();
        sendModemCommand(c);
    }
}

void TdmComModem::dialCountTick()
{
    --m_dialRemaining;
    if (RequestAbort) {
        // An abort while dialing is recorded as a dial timeout. This sets msConnectFailed and so
        // releases the wait in Connect, while the CR makes the modem give up the call.
        SetModemProblem(msDialTimeout);
        m_dialCountTimer.stop();
        m_dialTimer.stop();
        ComPort.put("\r");
        return;
    }
    SetModemState(msDialCount);
    // Connect compares this counter for a change only, so the wrap from 65535 to 0 still counts as
    // one.
    ++DialCount;
    // With a dial timeout of 40 the count reaches 1 on the 39th tick, just before the dial timer
    // ends the call.
    if (m_dialRemaining == 1)
        dm_ComModem::SetTaskStatus(tsIdle);
    else
        dm_ComModem::IncTaskStepNo();
}

void TdmComModem::ComPortTriggerTimer(QTimer *timer)
{
    if (timer == &m_dialTimer)
        SetModemProblem(msDialTimeout);
}

void TdmComModem::ComPortTriggerModemStatus(bool dcd)
{
    // The call comes from the port's carrier callback, so an exception thrown by the handler is
    // logged here and goes no further.
    try {
        if (!dcd && OnCarrierLost)
            OnCarrierLost();
    } catch (...) {
        const Exception e(uExceptions::currentMessage());
        uErrorLog::LogError(0, UnitName(), QStringLiteral("ComPortTriggerModemStatus"),
                            QStringLiteral("Error handling loss of modem connection!"), &e);
    }
}

// Prepares the port, and with a phone number also sets up the modem, dials and waits for the
// result. It returns normally once the modem is connected or, without a number, once the port
// check has passed. Failures are logged to the com module before they are thrown.
void TdmComModem::Connect(const QByteArray &phoneNumber, int comNumber, int baud)
{
    try {
        ResetState();
        ComNumber = comNumber;
        dm_ComModem::SetConnectStatus(csConnecting);
        dm_ComModem::SetTaskStatus(tsInitializing);
        // Turns a port error into an EFatalError after logging the port's own error code as the
        // failure value. The %s left in the message is the place where AddMethodTag puts the
        // method name in the outer handler.
        auto checkedOpen = [&](bool open) {
            try {
                if (open)
                    ComPort.open();
                else
                    ComPort.checkPort();
            } catch (EPortError &e) {
                if (e.ErrorCode() == TComPortDevice::ecPortNotFound) {
                    LogFailure(ccInvalidResource, e.ErrorCode());
                    throw EFatalError(Fmt(QStringLiteral("%s\r  Attempted to connect using COM%d:"), {e.Message() + QStringLiteral("%s"), ComNumber}));
                }
                LogFailure(ccResourceInUse, e.ErrorCode());
                throw EFatalError(e.Message() + QStringLiteral("%s\r  Trying to close port!"));
            }
        };
        ComPort.ComNumber = comNumber;
        ComPort.close();
        ComPort.Baud = baud;
        LineSpeed = baud;
        checkedOpen(false);
        // Set after the port check, so that Disconnect has nothing to do when the check failed.
        PhoneNumber = phoneNumber;
        // Without a number there is nothing to dial: the method returns without opening the port
        // or sending modem commands.
        if (PhoneNumber.isEmpty())
            return;
        const QString parity = uStrings::EnumDisplayName(uServConnectionDefs::ParityName(ComPort.parity())).left(1);
        dm_ComModem::AddStatusFmt(QStringLiteral("Configuring modem... (%0:d-%1:d-%2:s-%3:d)"),
                                  {LineSpeed, ComPort.dataBits(), parity, ComPort.stopBits()}, stNormal);
        checkedOpen(true);
        InitializeModem();
        if (RequestAbort) {
            // Clearing through the setter, not by assignment, lets OnAbortCleared fire.
            SetRequestAbort(false);
            dm_ComModem::SetConnectStatus(csAborting);
            dm_ComModem::SetTaskStatus(tsDisconnecting);
            dm_ComModem::AddStatus(QStringLiteral("User request to abort modem initialization!"), stError);
            LogFailure(ccAborted, 110);
            throw EComAbort(QStringLiteral("User request to abort modem initialization!%s"));
        }
        dm_ComModem::SetTaskStatus(tsDialing);
        dm_ComModem::SetTaskStepCount(Modem.DialTimeout);
        dm_ComModem::AddStatusFmt(QStringLiteral("Dialing %s..."), {QString::fromLatin1(PhoneNumber)}, stNormal);
        // The watch begins after the set-up commands, so carrier changes during the set-up are not
        // reported as a lost connection.
        m_watchingCarrier = true;
        ComPort.watchCarrier(true);
        // DialCount is not reset between calls, so the current value is the starting point.
        quint16 seenCount = DialCount;
        LastModemCommand = Modem.DialCmd + PhoneNumber + Modem.DialTerminator;
        // Mode and buffer are prepared before the send so that the answer is parsed as response
        // words. The command timer is not started here; the dial timer limits this wait.
        m_mode = Mode::Command;
        m_lineBuffer.clear();
        ComPort.put(withCR(LastModemCommand));
        m_dialRemaining = Modem.DialTimeout;
        m_dialCountTimer.start();
        // The detour through ticks rounds down: 40 seconds are 728 ticks, or 39985 ms.
        m_dialTimer.start(dm_ComModem::TicksToMs(dm_ComModem::SecsToTicks(Modem.DialTimeout)));
        // Sends ccConnecting after a dial tick as a sign of life. A reported problem ends the loop
        // as well, because SetModemProblem sets msConnectFailed.
        pumpUntil([&] {
            if (DialCount != seenCount) {
                seenCount = DialCount;
                SendConnectStatus(ccConnecting);
            }
            return ModemState == msModemIsConnected || ModemState == msConnectFailed;
        });
        m_dialTimer.stop();
        m_dialCountTimer.stop();
        if (HasModemProblem) {
            // The carrier watch and command mode are ended before the exception leaves, so later
            // port events are not taken as part of this dial.
            RemoveModemStatusTrigger();
            m_mode = Mode::None;
            LogFailure(ProblemStatus(ModemProblem), ProblemValue(ModemProblem));
            RaiseProblem(ModemProblem, ModemProblemText);
        }
    } catch (EComModemResponse &) {
        throw;
    } catch (Exception &e) {
        AddMethodTag(e, QStringLiteral("Connect"), QStringLiteral("Failed to connect!"));
        throw;
    }
}

void TdmComModem::AutoAnswer(int rings)
{
    Modem.AutoAnswerRings = rings;
    Modem.AnswerTimeout = 30;
}

void TdmComModem::Disconnect()
{
    if (PhoneNumber.isEmpty())
        return;
    try {
        // An active dial timer means the call is still being set up, and a CR makes the modem
        // abandon it. Otherwise the line is up or idle, and dropping DTR hangs up.
        if (m_dialTimer.isActive()) {
            m_dialTimer.stop();
            m_dialCountTimer.stop();
            ComPort.put("\r");
        } else {
            LastModemCommand = "DTR";
            ComPort.dropDTR();
        }
        m_mode = Mode::None;
    } catch (...) {
        const Exception e(uExceptions::currentMessage());
        uErrorLog::LogError(0, UnitName(), QStringLiteral("Disconnect"), QStringLiteral("Error while disconnecting from modem!"), &e);
    }
}
