/*
 * Exchanges text commands and replies with a station over an open port, serial or socket. OpenPort
 * must have set Connected before a send is accepted, and one command at a time may wait for its
 * reply. The send methods differ in framing and first timeout and share exchange(), which pumps
 * events while DataAvailable collects the bytes. A reply ends at the terminator, after a silence,
 * or when the client aborts. Socket errors and lost carriers are passed to the current com module.
 */
#include "dm_TextCom.h"
#include "Clock.h"
#include "uComManager.h"
#include "uErrorLog.h"
#include "uExceptions.h"
#include "unt_ComModule.h"
#include <QCoreApplication>

namespace {
const QByteArray kSOH(1, '\x01');
const QByteArray kETX(1, '\x03');
}

TdmTextCom::TdmTextCom(QObject *owner) : TdmComModem(owner)
{
    m_replyTimer.setSingleShot(true);
    connect(&m_replyTimer, &QTimer::timeout, this, [this] {
        // A timeout that arrives after the reply is complete is ignored.
        if (Waiting) {
            // A reply that ends by silence (printed reports) is whatever arrived before it.
            m_timedOut = true;
            Waiting = false;
        }
    });
    OnCarrierLost = [this] { ComPortTriggerModemStatus(false); };
}

TdmTextCom::~TdmTextCom() { ClosePort(); }

bool TdmTextCom::clientAbort() { return GCurrentComModule && GCurrentComModule->DirectAbort; }

bool TdmTextCom::OpenPort(int comNumber, int baud)
{
    ComPort.ComNumber = comNumber;
    ComPort.Baud = baud;
    if (!ComPort.isOpen())
        ComPort.open();
    // The framing goes back to its defaults on each opening, so changes made for an earlier
    // station do not carry over.
    ReplyTerminator = kETX;
    CommandPrefix = kSOH;
    ZtCommandPrefix = kSOH;
    ZtCommandSuffix = QByteArray(1, '\r');
    Connected = false;
    // The com module's device kind decides whether this is a socket; without a module the port
    // itself is asked. A serial port counts as connected as soon as it is open.
    const bool tcp = GCurrentComModule ? GCurrentComModule->DeviceKind == 4 : ComPort.socketLayer();
    // A station that called in is on the line already.
    if (!tcp || ComPort.socketConnected()) {
        Connected = true;
        return true;
    }
    const int timeout = GCurrentComModule ? GCurrentComModule->ConnectTimeOut : 30;
    bool timedOut = false, second = false;
    QTimer connectTimer, secondTimer;
    connectTimer.setSingleShot(true);
    connect(&connectTimer, &QTimer::timeout, this, [&] { timedOut = true; });
    connect(&secondTimer, &QTimer::timeout, this, [&] { second = true; });
    // 30 seconds become 546 ticks, or 29989 ms.
    connectTimer.start(dm_ComModem::TicksToMs(dm_ComModem::SecsToTicks(timeout)));
    secondTimer.start(dm_ComModem::TicksToMs(dm_ComModem::SecsToTicks(1)));
    pumpUntil([&] {
        if (second) {
            second = false;
            SendConnectStatus(ccConnecting);
        }
        // A value other than 99 means that a failure was logged during the wait, for instance by
        // WinsockError.
        return timedOut || Connected || GetFailureValue() != 99;
    });
    connectTimer.stop();
    secondTimer.stop();
    // Tested before the timeout, so that a logged socket error is not replaced by 109.
    if (GetFailureValue() != 99)
        throw Exception(QStringLiteral("dm_TextCom:Connection failed."));
    if (!Connected) {
        LogFailureValue(109);
        throw Exception(QStringLiteral("dm_TextCom:Connection timed out."));
    }
    return true;
}

bool TdmTextCom::ClosePort()
{
    // Clearing the flag also ends an exchange that is still pumping further up the call stack.
    Waiting = false;
    m_replyTimer.stop();
    try {
        ComPort.close();
    } catch (...) {
    }
    Connected = false;
    return true;
}

void TdmTextCom::Connect(const QByteArray &phoneNumber, int comNumber, int baud)
{
    TdmComModem::Connect(phoneNumber, comNumber, baud);
    QCoreApplication::processEvents();
}

void TdmTextCom::Disconnect()
{
    // The hang-up needs the port, so it must come before the close.
    TdmComModem::Disconnect();
    ClosePort();
}

void TdmTextCom::refuseUnlessReady(const char *routine) const
{
    if (!Connected)
        throw EFatalError(QStringLiteral("Not connected! [dmTextCom.%1]").arg(QLatin1String(routine)));
    // Events run while an exchange waits, so a handler could try to send again; a second exchange
    // would clear the reply being collected.
    if (Waiting)
        throw EFatalError(QStringLiteral("Another command is waiting for its reply. [dmTextCom.%1]").arg(QLatin1String(routine)));
}

// Sends the framed bytes and collects the reply. A negative first wait means PacketTicks. Running
// out of time is not an error: the reply then holds whatever has arrived, possibly nothing.
void TdmTextCom::exchange(const QByteArray &framed, bool recomputeTicks, int firstWaitTicks, QByteArray &reply)
{
    ReplyBuffer.clear();
    if (recomputeTicks)
        PacketTicks = dm_ComModem::SecsToTicks(GCurrentComModule ? GCurrentComModule->PacketTimeOut : 2);
    // Late bytes of an earlier reply must not become the start of this one.
    ComPort.flushInput();
    ComPort.flushOutput();
    Waiting = false;
    ComPort.put(framed);
    m_timedOut = false;
    m_replyTimer.start(dm_ComModem::TicksToMs(firstWaitTicks < 0 ? PacketTicks : firstWaitTicks));
    Waiting = true;
    LastHeartbeat = Clock::now();
    pumpUntil([this] {
        if (!Waiting || clientAbort())
            return true;
        // A long reply would look like a dead connection to the client, so a heartbeat goes out
        // about every 5 seconds.
        if (LastHeartbeat.msecsTo(Clock::now()) > 5000) {
            LastHeartbeat = Clock::now();
            if (OnConnectStatus)
                OnConnectStatus(ccHeartBeat);
        }
        return false;
    });
    Waiting = false;
    reply = ReplyBuffer;
    m_replyTimer.stop();
}

void TdmTextCom::SendCommand(const QByteArray &command, QByteArray &reply)
{
    refuseUnlessReady("SendCommand");
    // The terminator closes the command as well as the reply: by default "A" goes out as the bytes
    // 01 41 03.
    exchange(CommandPrefix + command + ReplyTerminator, true, -1, reply);
}

void TdmTextCom::SendZtCommand(const QByteArray &command, bool dropNulls, QByteArray &reply, bool bare)
{
    refuseUnlessReady("SendZtCommand");
    DropNulls = dropNulls;
    exchange(ZtCommandPrefix + command + (bare ? QByteArray() : ZtCommandSuffix), true, -1, reply);
    DropNulls = false;
}

void TdmTextCom::SendLQTCommand(const QByteArray &command, QByteArray &reply)
{
    refuseUnlessReady("SendLQTCommand");
    // The first wait is 10 ticks, or 549 ms. PacketTicks is not recomputed, so gaps after the
    // first bytes use the value left by an earlier command.
    exchange(command, false, 10, reply);
}

void TdmTextCom::SendRawCommand(const QByteArray &command, QByteArray &reply)
{
    refuseUnlessReady("SendRawCommand");
    exchange(command, true, -1, reply);
    DropNulls = false;
}

void TdmTextCom::SendRawNoReply(const QByteArray &command)
{
    refuseUnlessReady("SendRawNoReply");
    ComPort.flushInput();
    ComPort.flushOutput();
    // With no exchange waiting, DataAvailable leaves an answer in the port.
    Waiting = false;
    ReplyBuffer.clear();
    ComPort.put(command);
    PacketTicks = dm_ComModem::SecsToTicks(GCurrentComModule ? GCurrentComModule->PacketTimeOut : 2);
    QCoreApplication::processEvents();
}

void TdmTextCom::DataAvailable()
{
    if (!Waiting)
        return; // left in the port until the next send flushes it
    if (clientAbort()) {
        RemoveModemStatusTrigger();
        m_replyTimer.stop();
        return;
    }
    // Restarting the timer with each arrival makes it measure silence, not the length of the whole
    // reply. A packet timeout of 2 seconds gives 36 ticks, or 1977 ms.
    m_replyTimer.start(dm_ComModem::TicksToMs(PacketTicks));
    const QByteArray bytes = ComPort.readAll();
    for (char c : bytes) {
        if (!(DropNulls && c == '\0'))
            ReplyBuffer += c;
        // The first byte of the terminator is enough to end the reply, and it stays in the buffer.
        // Bytes behind it in the same chunk are still added. With an empty terminator the reply
        // ends by silence.
        if (!ReplyTerminator.isEmpty() && c == ReplyTerminator.at(0))
            Waiting = false;
    }
}

void TdmTextCom::WinsockError(int code) { LogFailureValue(code); }

void TdmTextCom::ComPortTriggerModemStatus(bool dcd)
{
    if (dcd || !GCurrentComModule)
        return;
    GCurrentComModule->AddStatus(QStringLiteral("Modem carrier lost."), stError);
    try {
        // An exception from the disconnect is swallowed so that the loss is still logged below.
        GCurrentComModule->Disconnect(true);
    } catch (...) {
    }
    const ECarrierLost e(QStringLiteral("Modem carrier lost.  Your telephone connection was broken.  You can try reconnecting to the station."));
    uErrorLog::LogError(0, QStringLiteral("dmTextCom"), QStringLiteral("ComPortTriggerModemStatus"),
                        QStringLiteral("Session terminated . . . communications lost."), &e);
}
