/*
 * Runs the life of a block-mode session: opening the port, waiting for the link, pacing requests
 * and taking it all down again. Connect opens the port, hooks its callbacks and sends the first
 * swap, then pumps the event loop until the reply handlers raise ConnectState to 5. After that
 * m_idle and StatusList pace the traffic: WaitForGreenLight holds a new request back until the
 * last one is over, and WaitForState waits for a done code. Timers, port callbacks and replies run
 * inside those waits, so members can change across them. Disconnect ends the session but leaves
 * the port open for ClosePort.
 */
#include "dm_BmpCom.h"
#include "Clock.h"
#include "ServerStop.h"
#include "dm_ComModem.h"
#include "uComManager.h"
#include "uErrorLog.h"
#include "uExceptions.h"
#include "uStrings.h"
#include "unt_ComModule.h"
#include "unt_DateUtils.h"
#include <QCoreApplication>

using uStrings::Fmt;

namespace {
const QString kClass = QStringLiteral("TdmBmpCom");

// Tests busy() before each turn of the event loop, so a wait that is already over returns without
// handling an event.
void pumpWhile(const std::function<bool()> &busy)
{
    // The tick wakes WaitForMoreEvents about every 20 ms; without it a condition that depends on
    // elapsed time would not be tested again until some other event came in.
    QTimer tick;
    tick.start(20);
    while (busy()) {
        ServerStop::throwIfGivenUp();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void pause(int ms)
{
    QElapsedTimer t;
    t.start();
    pumpWhile([&] { return t.elapsed() < ms; });
}

// Done codes are the odd numbers from 7 to 25 and the matching running code is one less: 12 runs,
// 13 is done. SetStatus and WaitForState rely on this pairing.
bool isDone(int code) { return code >= 7 && code <= 25 && (code & 1); }
}

TdmBmpCom::TdmBmpCom(TdmComModem &modem, QObject *owner) : QObject(owner), m_modem(modem)
{
    try {
        m_swapTimer.setInterval(SwapIntervalMs);
        connect(&m_swapTimer, &QTimer::timeout, this, [this] {
            // Makes the repeating timer fire once. TransactionFinal starts it again when an
            // exchange ends, and beginRequest stops it while a request is under way.
            m_swapTimer.stop();
            if (clientAbort())
                return;
            try {
                BmpSwap(kSwap, false);
            } catch (Exception &e) {
                logError(QStringLiteral("tmrSwapTimer"), QStringLiteral("Error while attempting to prevent loss of connection!"), &e);
            }
        });
        m_replyTimer.setSingleShot(true);
        connect(&m_replyTimer, &QTimer::timeout, this, [this] { ComPortTriggerTimer(); });
        m_modem.OnCarrierLost = [this] { ComPortTriggerModemStatus(); };
    } catch (Exception &e) {
        throw EFatalError(QStringLiteral("Error while creating the BMP Com module!\r") + e.Message());
    }
}

TdmBmpCom::~TdmBmpCom()
{
    m_swapTimer.stop();
    m_replyTimer.stop();
    ClearWinsockEvents();
    // The hooks hold this object while the port belongs to the modem, which is only referenced
    // here, so they must come off before the object is gone.
    if (m_hooked)
        m_modem.ComPort.OnDataAvailable = m_prevData;
    m_modem.OnCarrierLost = nullptr;
    m_trace.Close();
}

void TdmBmpCom::Trace(const QString &fileName) { m_trace.Open(fileName); }

bool TdmBmpCom::clientAbort() const { return GCurrentComModule && GCurrentComModule->RequestAbort; }

// Sets ConnectState and PollState directly, so no callback runs. ClockValue goes back to 0 as
// well, which means a clock value has to be set after Connect, not before.
void TdmBmpCom::resetSession()
{
    m_swapTimer.stop();
    ConnectState = 0;
    PollState = 0;
    m_modemLink = false;
    m_trace.Flush();
    m_rx.Reset();
    ResponseData.clear();
    m_stationAddress = 0;
    m_trace.EndDescription();
    StatusList.clear();
    ClockValue = 0;
    m_lastTypeSent = 255;
    m_endAppSent = m_endAppReceived = false;
    m_transaction = 100;
    m_rx.StationTransaction = 100;
    ResponseCode = 10;
    m_idle = true;
    m_awaiting = false;
    m_lastCompleted = 100;
    StatusText.clear();
    m_replyTimer.stop();
    m_input.clear();
    m_abort = false;
}

// Returns normally only with ConnectState 5. A failure leaves the port and the hooks as they are;
// Disconnect and ClosePort undo them.
void TdmBmpCom::Connect(quint8 portNumber, quint16 baud, bool modemLink, quint16 stationAddress, quint16 securityWord)
{
    try {
        resetSession();
        m_modemLink = modemLink;
        SetConnectState(4);
        m_stationAddress = stationAddress;
        m_security = securityWord;
        m_portNumber = portNumber;
        // The rate falls into one of three classes: 19200 becomes 9600, 4800 becomes 1200 and 600
        // becomes 300.
        m_baud = baud >= 9600 ? 9600 : baud < 1200 ? 300 : 1200;
        BaudClass = m_baud == 9600 ? 1 : m_baud == 1200 ? 2 : 3;
        TComPortDevice &port = m_modem.ComPort;
        port.ComNumber = portNumber;
        port.Baud = m_baud;
        PacketTimeoutTicks = 31500 / m_baud + 36;
        const int ms = int((qint64(PacketTimeoutTicks) * 1000 + 9) * 92 / 1675);
        // The attempts of one packet fit into one swap interval. At 9600 baud 39 ticks give 2142
        // ms and 7 attempts, at 1200 baud 62 ticks give 3405 ms and 4, at 300 baud 141 ticks give
        // 7744 ms and 2.
        MaxAttempts = SwapIntervalMs / ms;

        static const char *parities[] = {"None", "Odd", "Even", "Mark", "Space"};
        m_trace.Line(QStringLiteral("*** Session started at %1 ***").arg(unt_DateUtils::FormatC(Clock::now())));
        m_trace.Line(QStringLiteral("COM%1:, Baud Rate=%2, Data Bits=%3, Parity=%4, Stop Bits=%5+")
                         .arg(portNumber).arg(m_baud).arg(port.dataBits())
                         .arg(QLatin1String(parities[port.parity() % 5])).arg(port.stopBits()));
        if (!modemLink) {
            port.dropDTR();
            try {
                if (!port.socketLayer() || !port.isOpen())
                    port.close();
                if (port.socketLayer())
                    SetWinsockEvents();
                // Cleared before open(), since the socket callbacks hooked above set these flags
                // and the wait below reads them.
                m_socketConnected = m_socketFailed = false;
                port.open();
            } catch (EPortError &e) {
                TdmComModem::LogFailureValue(e.ErrorCode());
                // The "%s" stays in the message on purpose: AnnotateException replaces it with the
                // class and method name.
                throw EFatalError(e.Message() + QStringLiteral("%s\r") + QStringLiteral("You asked for COM%1:").arg(portNumber));
            }
            if (port.socketLayer()) {
                const int seconds = GCurrentComModule && GCurrentComModule->ConnectTimeOut > 0 ? GCurrentComModule->ConnectTimeOut : 30;
                QElapsedTimer waited, tick;
                waited.start();
                tick.start();
                const qint64 limit = dm_ComModem::TicksToMs(dm_ComModem::SecsToTicks(seconds));
                pumpWhile([&] {
                    if (tick.elapsed() >= 1000) {
                        tick.restart();
                        TFailureManagement::SendOnConnectStatusEvt(ccConnecting);
                    }
                    return !m_socketConnected && !m_socketFailed && waited.elapsed() < limit
                           && TdmComModem::GetFailureValue() == TFailureManagement::NoValue;
                });
                if (m_socketFailed || TdmComModem::GetFailureValue() != TFailureManagement::NoValue)
                    throw Exception(QStringLiteral("dm_BmpCom:Connection failed."));
                if (!m_socketConnected) {
                    TdmComModem::LogFailureValue(109);
                    throw Exception(QStringLiteral("dm_BmpCom:Connection timed out."));
                }
            }
        }
        m_trace.StartSession();
        // Hooking twice would save this object's own handler as the previous one, and
        // DisconnectFinal would then put that back instead of the original.
        if (!m_hooked) {
            m_prevData = port.OnDataAvailable;
            port.OnDataAvailable = [this] { ComPortTriggerAvail(); };
            m_hooked = true;
        }
        m_connected = true;
        if (!CallerIdentifier.isEmpty()) {
            for (char c : CallerIdentifier)
                SendByteNow(quint8(c));
            SendByteNow(13);
            pause(dm_ComModem::TicksToMs(1));
        }
        SendByteNow(Bmp::Delimiter);
        SendByteNow(Bmp::Delimiter);
        BmpSwap(kSwap, false);
        // The state goes from 4 to 5 in finalCheck, when a poll ends with code 0 or 6 while the
        // session is opening.
        pumpWhile([this] {
            return ConnectState != 0 && ConnectState != 5 && ConnectState != 3 && CurrentStatus() != 3 && !m_abort
                   && !clientAbort();
        });
        if (ConnectState != 5) {
            if (m_abort || clientAbort())
                throw EComAbort(QStringLiteral("Connection attempt aborted!"));
            throw EComNoSession(QStringLiteral("Connection attempt was unsuccessful!\r\nCould not establish block-mode connection.  [dmBmpCom.Connect]"));
        }
    } catch (Exception &e) {
        AnnotateException(e, QStringLiteral("Connect"), QStringLiteral("Error while attempting to connect!"));
        throw;
    }
}

void TdmBmpCom::SetWinsockEvents()
{
    if (m_socketHooked)
        return;
    TComPortDevice &port = m_modem.ComPort;
    m_prevSocketConnected = port.OnSocketConnected;
    m_prevSocketError = port.OnSocketError;
    port.OnSocketConnected = [this] { WinsockConnect(); };
    port.OnSocketError = [this](int code) { WinsockError(code); };
    m_socketHooked = true;
}

void TdmBmpCom::ClearWinsockEvents()
{
    if (!m_socketHooked)
        return;
    m_modem.ComPort.OnSocketConnected = m_prevSocketConnected;
    m_modem.ComPort.OnSocketError = m_prevSocketError;
    m_socketHooked = false;
}

void TdmBmpCom::WinsockError(int code)
{
    m_socketFailed = true;
    TdmComModem::LogFailureValue(code);
    // While Connect is still waiting for the socket m_connected is false, so only the flag and the
    // failure value are set and Connect itself throws.
    if (m_connected && ConnectState >= 2) {
        try {
            lostConnection();
        } catch (Exception &e) {
            logError(QStringLiteral("WinsockError"), QStringLiteral("Modem error!"), &e);
        }
    }
}

// Sends the close only on an open session and waits for state 0, 1 or 3. Errors on the way are
// logged, not thrown, so that the cleanup in DisconnectFinal still runs.
void TdmBmpCom::Disconnect()
{
    m_swapTimer.stop();
    try {
        if (ConnectState == 5) {
            BmpSwap(kClose, false);
            pumpWhile([this] { return ConnectState > 1 && ConnectState != 3; });
        }
    } catch (Exception &e) {
        logError(QStringLiteral("Disconnect"), QStringLiteral("Error while attempting to disconnect!"), &e);
    }
    DisconnectFinal();
}

void TdmBmpCom::DisconnectFinal()
{
    try {
        m_connected = false;
        m_awaiting = false;
        m_replyTimer.stop();
        if (m_hooked) {
            m_modem.ComPort.OnDataAvailable = m_prevData;
            m_hooked = false;
        }
        SetConnectState(0);
    } catch (Exception &e) {
        throw EFatalError(QStringLiteral("Error on disconnect cleanup.  [TdmBmpCom.DisconnectFinal]\r") + e.Message());
    }
}

void TdmBmpCom::ClosePort()
{
    try {
        m_modem.ComPort.close();
    } catch (Exception &e) {
        logError(QStringLiteral("ClosePort"), QStringLiteral("Error while close serial port!"), &e);
    }
    ClearWinsockEvents();
    m_modemLink = false;
    m_trace.Line(QStringLiteral("*** Session completed at %1 ***+").arg(unt_DateUtils::FormatC(Clock::now())));
}

void TdmBmpCom::SetAbort(bool value)
{
    const bool was = m_abort;
    m_abort = value;
    if (was && !value && OnAbortCleared)
        OnAbortCleared(*this);
}

int TdmBmpCom::CurrentStatus() const { return StatusList.isEmpty() ? 0 : StatusList.first().toInt(); }

// Codes 0, 1 and 2 are commands: clear the list, drop the newest entry, only notify. Other codes
// go to the front, and a code already listed keeps its place. A running code removes its old done
// code and a done code its running one: 6 followed by 7 leaves just 7.
void TdmBmpCom::SetStatus(int n)
{
    if (n == 0) {
        StatusList.clear();
    } else if (n == 1) {
        if (!StatusList.isEmpty())
            StatusList.removeFirst();
    } else if (n != 2) {
        if (n < 25 && isDone(n + 1))
            StatusList.removeAll(QString::number(n + 1));
        if (!StatusList.contains(QString::number(n))) {
            const int top = CurrentStatus();
            // An error (3) or a 15 on top gives way to the next new status, so a pending error
            // must be read before another code is set.
            if (!StatusList.isEmpty() && (top == 3 || top == 15))
                StatusList.removeFirst();
            if (isDone(n))
                StatusList.removeAll(QString::number(n - 1));
            StatusList.prepend(QString::number(n));
        }
    }
    if (OnStatus)
        OnStatus(*this);
}

void TdmBmpCom::SetErrorText(const QString &text)
{
    ErrorText = text;
    SetStatus(3);
}

void TdmBmpCom::SetConnectState(quint8 value)
{
    // With the list emptied a pending wait sees status 0 and ends, which is why the waits check
    // ConnectState afterwards.
    if (value == 2 || value == 3)
        StatusList.clear();
    ConnectState = value;
    if (OnConnectState)
        OnConnectState(*this);
}

void TdmBmpCom::SetPollState(quint8 value)
{
    PollState = value;
    if (OnPollState)
        OnPollState(*this);
}

void TdmBmpCom::heartbeat()
{
    if (!m_heartbeat.isValid() || m_heartbeat.elapsed() >= 5000) {
        m_heartbeat.start();
        if (OnHeartbeat)
            OnHeartbeat(ccHeartBeat);
    }
}

// Holds a new request until the previous one is idle or no status is left. An error still on top
// throws even when the session is idle, so it blocks new requests until the status is cleared. The
// session counts as idle on every way out; beginRequest takes it again.
void TdmBmpCom::WaitForGreenLight()
{
    try {
        try {
            pumpWhile([this] {
                if (clientAbort()) {
                    m_abort = true;
                    return false;
                }
                heartbeat();
                const int s = CurrentStatus();
                return !m_idle && s != 0 && s != 3 && ConnectState > 1 && ConnectState != 3 && !m_abort;
            });
            if (m_abort) {
                m_idle = true;
                SetAbort(false);
                throw EComAbort(QStringLiteral("User requested abort!"));
            }
            if (CurrentStatus() == 3)
                throw EFatalError(QStringLiteral("Communication error while waiting to transmit!%s"));
            // A session that failed (3) is as lost as a closed one: no request goes out on it.
            if (ConnectState < 2 || ConnectState == 3)
                throw EFatalError(QStringLiteral("Connection was lost!"));
        } catch (...) {
            m_idle = true;
            throw;
        }
        m_idle = true;
    } catch (Exception &e) {
        AnnotateException(e, QStringLiteral("WaitForGreenLight"), QStringLiteral("Error while waiting for signal to send another packet!"));
        throw;
    }
}

// Ends when code n is on top, on an error, an abort, a lost session or an empty list; an empty
// list on a live session returns without an error. The code and its running partner are removed on
// the way out, so that a later wait for the same code does not succeed on an old entry.
void TdmBmpCom::WaitForState(int n)
{
    auto leave = [&] {
        StatusList.removeAll(QString::number(n));
        if (isDone(n))
            StatusList.removeAll(QString::number(n - 1));
    };
    try {
        pumpWhile([&] {
            if (clientAbort()) {
                m_abort = true;
                return false;
            }
            heartbeat();
            const int s = CurrentStatus();
            return s != n && s != 0 && s != 3 && ConnectState > 1 && ConnectState != 3 && !m_abort;
        });
        if (m_abort) {
            m_idle = true;
            // Lowering the flag here consumes the abort and calls OnAbortCleared, so the next
            // request is not aborted by the same one.
            SetAbort(false);
            leave();
            throw EComAbort(QStringLiteral("User requested abort!"));
        }
        if (CurrentStatus() == 3) {
            leave();
            throw EFatalError(QStringLiteral("Communication error while waiting for QV!%s"));
        }
        // Exhausted retries leave the session failed (3) with an empty status list: that is no result.
        if (ConnectState < 2 || ConnectState == 3) {
            leave();
            throw EFatalError(QStringLiteral("Connection was lost!"));
        }
        leave();
    } catch (Exception &e) {
        AnnotateException(e, QStringLiteral("WaitForState"), QStringLiteral("Error while waiting for appropriate response!"));
        throw;
    }
}

void TdmBmpCom::ReportMessage(const QString &proc, const QString &text, int statusCode, TStatusType type)
{
    // An error is stored before OnMessage runs, so a listener already finds ErrorText and status
    // 3. Other codes are set afterwards.
    if (statusCode == 3)
        SetErrorText(text);
    if (OnMessage)
        OnMessage(*this, QStringLiteral("dm_BmpCom"), type, text, proc);
    if (statusCode != 3)
        SetStatus(statusCode);
}

// Fills the first "%s" with the method name, or adds the context when there is none. "No reply"
// with context "Failed!" in Connect becomes "Failed!  [TdmBmpCom.Connect]", a carriage return and
// "No reply". A context that starts with "+" goes after the message instead. Each outer method
// that annotates again puts its own line in front.
void TdmBmpCom::AnnotateException(Exception &e, const QString &proc, const QString &context)
{
    m_trace.Flush();
    QString m = e.Message();
    if (!m.contains(QLatin1String("%s")))
        m = context.startsWith(QLatin1Char('+')) ? m + QStringLiteral("%s\r") + context.mid(1) : context + QStringLiteral("%s\r") + m;
    const qsizetype at = m.indexOf(QLatin1String("%s"));
    m.replace(at, 2, QStringLiteral("  [%1.%2]").arg(kClass, proc));
    e.setMessage(m);
}

void TdmBmpCom::logError(const QString &proc, const QString &context, const Exception *e)
{
    uErrorLog::LogError(m_stationAddress, kClass, proc, context, e);
}

void TdmBmpCom::ComPortTriggerModemStatus()
{
    try {
        if (!m_modem.ComPort.carrier())
            lostConnection();
    } catch (Exception &e) {
        // Assigned directly, so OnConnectState is not called from inside the error path.
        ConnectState = 3;
        AnnotateException(e, QStringLiteral("ComPortTriggerModemStatus"), QStringLiteral("Modem error!"));
        throw;
    }
}

void TdmBmpCom::lostConnection()
{
    {
        m_swapTimer.stop();
        m_replyTimer.stop();
        m_awaiting = false;
        // Code 0 clears the status list and state 3 follows, so waiting callers leave their loops
        // and report a lost connection.
        ReportMessage(QStringLiteral("ComPortTriggerModemStatus"), QStringLiteral("Communications lost unexpectedly!"), 0, stError);
        SetConnectState(3);
    }
}
