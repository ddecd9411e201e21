/*
 * Listens for incoming calls by modem, link manager or TCP, finds out who is calling, and has the
 * communication manager create a module for the call. WaitForCall opens the channels that suit the
 * station type. An event on a channel then leads to Identify, which reads the identifier, creates
 * the module and moves the state to sModuleReady or sFailed. Everything runs on one event loop,
 * and both the pauses and the identifier loop process events, so other handlers can run in the
 * middle of these methods. While the supervisor lives, the global ComManager points at its own
 * manager.
 */
#include "uCallbackSupervisor.h"
#include "ModemList.h"
#include "uComManager.h"
#include "uExceptions.h"
#include "uLinkManager.h"
#include "uStrings.h"
#include "unt_ComModule.h"
#include "TrellonServerExTypes.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

using uStrings::Fmt;

void TCallbackModem::WaitForRings(int rings)
{
    // S0 is the modem register for the number of rings before answering, so 1 gives ATS0=1^M. This
    // overwrites ConfigCmd, so any other setup string must have been sent beforehand.
    Modem.ConfigCmd = "ATS0=" + QByteArray::number(rings) + "^M";
    InitializeModem();
}

void TCallbackModem::DataAvailable()
{
    // The port is drained even when nobody is collecting, so bytes that arrive outside
    // identification are dropped and do not end up in an identifier.
    const QByteArray bytes = ComPort.readAll();
    if (Collecting)
        Collected += bytes;
}

// The initializer list saves the current ComManager before the body replaces it. The QPointer
// turns null should that manager be deleted in the meantime.
TCallbackSupervisor::TCallbackSupervisor(QObject *owner, const TDataStore &dataStore)
    : QObject(owner), DataStore(dataStore), m_manager(std::make_unique<TComManager>()), m_previousManager(ComManager)
{
    // Identification starts 250 ms after the modem connects, from the event loop and not from
    // inside the modem's own state callback.
    IdentifyTimer.setInterval(250);
    IdentifyTimer.setSingleShot(true);
    connect(&IdentifyTimer, &QTimer::timeout, this, [this] {
        try {
            Identify(1);
        } catch (const Exception &e) {
            // Exceptions end here because Qt does not support throwing out of a slot into the
            // event loop.
            if (OnError)
                OnError(this, e);
        }
    });
    m_modemStatusTimer.setInterval(500);
    connect(&m_modemStatusTimer, &QTimer::timeout, this, [this] {
        // The watch keeps polling until the link reports status 8 and the module is idle, so a
        // transfer in progress is not cut off. It is stopped before Disconnect so that it cannot
        // fire again during the hang-up.
        if (m_linkStatus != 8 || !GCurrentComModule || GCurrentComModule->TaskStatus != tsIdle)
            return;
        m_modemStatusTimer.stop();
        try {
            GCurrentComModule->Disconnect(true);
        } catch (const Exception &e) {
            if (OnError)
                OnError(this, e);
        }
    });
    m_answerTimer.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this, [this] {
        if (Modem)
            Modem->SetModemState(msAnswerTimeout);
    });
    // Waits without blocking the event loop; the 5 ms sleep keeps the wait from using a whole
    // processor core.
    Pause = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    };
    ComManager = m_manager.get();
}

TCallbackSupervisor::~TCallbackSupervisor()
{
    // The timers stop first because StopListening pauses with events running, and a pending
    // identification could otherwise start during teardown. Exceptions are swallowed since one
    // leaving a destructor would end the process.
    IdentifyTimer.stop();
    m_answerTimer.stop();
    try {
        StopListening(ActiveChannels);
    } catch (...) {
    }
    m_manager.reset();
    // The process's manager is the main window's again, so a later Connect has a live one.
    ComManager = m_previousManager.data();
}

QString TCallbackSupervisor::ReasonName(int reason)
{
    static const char *names[] = {"None", "Time", "Delivery", "Inventory", "Reconciliation", "Tank Test Failed", "Line Test Failed",
                                  "Alarm", "Sensor Alarm", "Overfill", "Theft", "Low Limit", "High Water", "Probe Failure"};
    // Reasons start at -1, hence the shift by one: -1 is "None", 0 is "Time" and 12 is "Probe
    // Failure". A number outside -1 to 12 gives an empty string.
    const int i = reason + 1;
    return i >= 0 && i < int(std::size(names)) ? QString::fromLatin1(names[i]) : QString();
}

void TCallbackSupervisor::setState(TState s)
{
    // The state is stored before the callback runs, so a handler that asks State() sees the new
    // value.
    m_state = s;
    if (OnStateChange)
        OnStateChange(this, s);
}

void TCallbackSupervisor::fail(const QString &message)
{
    // For failures found in event handlers, where no caller could catch an exception. State
    // handlers run before the error handler.
    setState(sFailed);
    const Exception e(message);
    if (OnError)
        OnError(this, e);
}

void TCallbackSupervisor::WaitForCall(const QString &modemName, int stationType)
{
    // StopWaiting must come before the new StationType is stored, because it picks the channels to
    // close from the old one. With the pause inside StopListening, the default delays add up to
    // three seconds before listening starts.
    Pause(1000);
    StopWaiting();
    Pause(1000);
    ModemName = modemName;
    StationType = stationType;
    // Either link and TCP together (4 + 8 = 12) or the modem alone (2). StartListening leaves
    // sListening, which sWaiting then replaces.
    StartListening(stationType == oetVARROW ? chLink | chTCP : chModem);
    setState(sWaiting);
}

void TCallbackSupervisor::StopWaiting()
{
    StopListening(StationType == oetVARROW ? chLink | chTCP : chModem);
}

void TCallbackSupervisor::StartListening(int channels)
{
    setState(sStarting);
    // A channel that is already active is left alone. Its bit is set only after its start
    // returned, so if channels is 12 and TCP fails after the link started, ActiveChannels holds 4.
    if ((channels & chModem) && !(ActiveChannels & chModem)) {
        startModem();
        ActiveChannels |= chModem;
    }
    if ((channels & chLink) && !(ActiveChannels & chLink)) {
        startLink();
        ActiveChannels |= chLink;
    }
    if ((channels & chTCP) && !(ActiveChannels & chTCP)) {
        startTcp();
        ActiveChannels |= chTCP;
    }
    setState(sListening);
}

void TCallbackSupervisor::StopListening(int channels)
{
    setState(sStopping);
    if ((channels & chModem) && Modem) {
        // The callback is detached before the port closes, so that closing cannot report a state
        // change from a modem about to be destroyed.
        Modem->OnModemStateChange = nullptr;
        try {
            Modem->ComPort.close();
        } catch (...) {
        }
        Modem.reset();
    }
    // Clears the modem bit only if the modem was asked for: with channels 12 the mask is empty and
    // the bit survives.
    ActiveChannels &= ~(channels & chModem);
    if ((channels & chLink) && (ActiveChannels & chLink)) {
        // The link object is kept, only silenced, and startLink uses it again.
        if (Link) {
            Link->SetAutoAnswer(false);
            Link->OnStatus = nullptr;
        }
        // The link's status window goes with the channel, its 500 ms watch too.
        m_modemStatusTimer.stop();
        m_linkStatus = 0;
        ActiveChannels &= ~chLink;
    }
    if (channels & chTCP) {
        stopTcp();
        ActiveChannels &= ~chTCP;
    }
    setState(sIdle);
    Pause(1000);
}

void TCallbackSupervisor::startModem()
{
    Modem = std::make_unique<TCallbackModem>();
    // Connected before the setup commands are sent, so state changes during setup are seen as
    // well.
    Modem->OnModemStateChange = [this] { modemStateChanged(); };
    try {
        Modem->ComPort.Baud = 1200;
        Modem->ComPort.setDataBits(8);
        Modem->ComPort.setParity(0);
        Modem->ComPort.setStopBits(1);
        TModemList list;
        const int index = list.IndexOfModel(ModemName);
        if (index < 0)
            throw EFatalError(Fmt(QStringLiteral("\"%s\" is an invalid modem!"), {ModemName}));
        Modem->ComPort.ComNumber = list.Items(index).ComPortNumber();
        Modem->ComNumber = Modem->ComPort.ComNumber;
        Modem->ComPort.open();
    } catch (const Exception &e) {
        // Dropping the modem on failure leaves no half-configured object behind for Identify or
        // StopListening to find.
        Modem.reset();
        throw EFatalError(QStringLiteral("Could not setup communications!  [TComModule.SetupCommunications]\r") + e.Message());
    }
    try {
        // The user's init string goes first and the ring count last, since WaitForRings reuses
        // ConfigCmd and its S0 setting should be the final one.
        Modem->Modem.ConfigCmd = ModemInitString.toLatin1();
        Modem->InitializeModem();
        Modem->AutoAnswer(1);
        Modem->WaitForRings(Modem->Modem.AutoAnswerRings);
    } catch (const Exception &e) {
        Modem.reset();
        throw EFatalError(QStringLiteral("Could not set modem init string.  [TCallbackSupervisor.SetupCommunications]\r") + e.Message());
    }
}

void TCallbackSupervisor::modemStateChanged()
{
    switch (Modem->ModemState) {
    case msAnswerTimeout:
        fail(QStringLiteral("Connection timed out."));
        break;
    case msModemRing:
        // Only the first ring starts the timer, so further rings do not extend the limit.
        // AnswerTimeout is in seconds: 30 would give 30000 ms.
        if (!m_answerTimer.isActive())
            m_answerTimer.start(Modem->Modem.AnswerTimeout * 1000);
        setState(sRinging);
        break;
    case msModemIsConnected:
        // Without this stop, the answer timeout could fire while the connected caller is being
        // identified.
        m_answerTimer.stop();
        IdentifyTimer.start();
        break;
    case msConnectFailed:
        fail(QStringLiteral("Connection failed.\r") + Modem->ModemProblemText);
        break;
    default:
        break;
    }
}

void TCallbackSupervisor::startLink()
{
    // A link manager assigned beforehand is used as it is; a process is created only when there is
    // none.
    if (!Link)
        Link = uLinkManager::createProcess();
    Link->OnStatus = [this](int status, const QString &text) {
        // The text is stored first, so handlers that run as a result of the status find the
        // matching LinkText.
        LinkText = text;
        linkStatus(status);
    };
    Link->SetAutoAnswer(true);
}

void TCallbackSupervisor::linkStatus(int status)
{
    // Status 8 only takes effect through the watch that status 1 started (a module still at work
    // is disconnected once it is idle).
    m_linkStatus = status;
    if (status != 1)
        return;
    try {
        Identify(2);
    } catch (const Exception &e) {
        if (OnError)
            OnError(this, e);
    }
    // Started even when Identify failed, because a module may have been created before the error
    // and still has to be disconnected.
    m_modemStatusTimer.start();
}

QByteArray TCallbackSupervisor::readIdentifier(const std::function<QByteArray()> &fetch, const std::function<bool()> &gone)
{
    QByteArray id;
    bool overlong = false; // more than six characters before the CR: discarded at it
    QElapsedTimer t;
    t.start();
    // Text collects up to each CR and is accepted at three or six characters. "ABCD" CR is
    // discarded and the search goes on; "ABCDEFG" CR is dropped as overlong, and a following "123"
    // CR returns 123. A partial identifier carries over between fetches.
    while (t.elapsed() < IdentifyTimeoutMs) {
        // Bytes arrive only while events are processed, so this call is what lets fetch() find new
        // ones.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (const char c : fetch()) {
            if (c == '\r') {
                if (!overlong && (id.size() == 3 || id.size() == 6))
                    return id;
                id.clear();
                overlong = false;
            } else if (id.size() < 6) {
                id += c;
            } else {
                overlong = true;
            }
        }
        // Tested after the fetched bytes were examined, so an identifier sent just before hanging
        // up still counts.
        if (gone())
            break;
        QThread::msleep(5);
    }
    throw EFatalError(Fmt(QStringLiteral("\"%s\" is an incomplete device identifier."), {QString::fromLatin1(id)}));
}

QByteArray TCallbackSupervisor::readModemIdentifier()
{
    // Old bytes are thrown away before collecting begins, so modem messages or line noise from
    // before this point cannot become part of the identifier.
    Modem->ComPort.readAll();
    Modem->Collected.clear();
    Modem->Collecting = true;
    try {
        const QByteArray id = readIdentifier(
            [this] {
                // Taking the bytes and clearing the buffer together ensures that none is parsed
                // twice.
                const QByteArray bytes = Modem->Collected;
                Modem->Collected.clear();
                return bytes;
            },
            [] { return false; });
        Modem->Collecting = false;
        return id;
    } catch (...) {
        // Collecting is switched off on failure as well, or the buffer would go on growing with
        // later traffic.
        Modem->Collecting = false;
        throw;
    }
}

void TCallbackSupervisor::startTcp()
{
    if (!ServerSocket) {
        ServerSocket = std::make_unique<QTcpServer>();
        connect(ServerSocket.get(), &QTcpServer::newConnection, this, [this] { tcpCallArrived(); });
    }
    if (!ServerSocket->listen(TcpAddress, TcpPort)) {
        // The error text is read before the server object that holds it is destroyed.
        const QString text = ServerSocket->errorString();
        ServerSocket.reset();
        throw EFatalError(Fmt(QStringLiteral("Could not listen for calls on TCP port %d."), {int(TcpPort)}) + QLatin1Char('\r') + text);
    }
}

void TCallbackSupervisor::stopTcp()
{
    if (m_caller)
        m_caller->abort();
    m_caller.reset();
    if (ServerSocket)
        ServerSocket->close();
    ServerSocket.reset();
}

quint16 TCallbackSupervisor::ListeningPort() const { return ServerSocket && ServerSocket->isListening() ? ServerSocket->serverPort() : 0; }

// Moving leaves m_caller null, which Identify reads as the sign that a module has taken over the
// connection.
std::unique_ptr<QTcpSocket> TCallbackSupervisor::TakeCaller() { return std::move(m_caller); }

bool TCallbackSupervisor::servingCall() const
{
    // Covers a call from start to end: a caller still held here, an identification in progress on
    // any channel, then a module working for this supervisor after it took the socket.
    return m_caller || m_state == sIdentifying || (GCurrentComModule && GCurrentComModule->Supervisor == this);
}

void TCallbackSupervisor::tcpCallArrived()
{
    // The server is tested again on each round because Identify processes events, and listening
    // may have been stopped meanwhile.
    while (QTcpSocket *socket = ServerSocket ? ServerSocket->nextPendingConnection() : nullptr) {
        // Qt makes the socket a child of the server. Detaching it leaves the unique_ptr as sole
        // owner, so it is not deleted twice.
        socket->setParent(nullptr);
        std::unique_ptr<QTcpSocket> call(socket);
        // One call at a time: a second caller is dropped.
        if (servingCall()) {
            call->abort();
            continue;
        }
        m_caller = std::move(call);
        try {
            Identify(3);
        } catch (const Exception &e) {
            // The socket is still here only if no module took it; otherwise there is nothing to
            // drop.
            if (m_caller)
                m_caller->abort();
            m_caller.reset();
            if (OnError)
                OnError(this, e);
        }
    }
}

void TCallbackSupervisor::Identify(int channel)
{
    try {
        // Only the link channel supplies a reason, so the text of an earlier call is cleared for
        // the others. The channel numbers here are 1 modem, 2 link and 3 TCP, not the bit values
        // 2, 4 and 8.
        ReasonText.clear();
        setState(sIdentifying);
        QString id;
        if (channel == 1) {
            if (!Modem)
                throw Exception(QStringLiteral("The modem is not listening."));
            id = QString::fromLatin1(readModemIdentifier());
        } else if (channel == 3) {
            if (!m_caller)
                throw Exception(QStringLiteral("No caller is on the line."));
            QTcpSocket *caller = m_caller.get();
            // The caller counts as gone only when it is disconnected and its buffer is empty, so
            // bytes received before the close are still read.
            id = QString::fromLatin1(readIdentifier([caller] { return caller->readAll(); },
                                                    [caller] { return caller->state() != QAbstractSocket::ConnectedState && caller->bytesAvailable() == 0; }));
            // Only a known station is served, and with its own security code.
            const auto known = TcpCallers.constFind(id);
            if (known == TcpCallers.constEnd())
                throw EFatalError(Fmt(QStringLiteral("\"%s\" is not a known device identifier."), {id}));
            // Stored before the module is created below, so the code is available during its
            // creation.
            CallerSecurityCode = known.value();
        } else if (channel == 2) {
            // On the link the module comes first, because the identifier and the reason are
            // obtained through it. The other channels identify the caller and then create the
            // module.
            TComModule *m = ComManager->CreateComModuleByStatType(oetVARROW, QStringLiteral("CallbackSupervisor"), this, DataStore);
            Q_UNUSED(m);
            if (!GCurrentComModule)
                throw Exception(QStringLiteral("The com module was not created."));
            int reason = 0;
            GCurrentComModule->GetCallbackInfo(id, reason);
            ReasonText = Fmt(QStringLiteral("Reason for call:  %s"), {ReasonName(reason)});
        } else {
            throw Exception(QStringLiteral("The answer procedure was called for an unsupported channel [uCallbackSupervisor.Identify]"));
        }
        // CallerId is set ahead of the state change so that handlers of sIdentified can read it.
        CallerId = id;
        setState(sIdentified);
        if (channel == 1)
            ComManager->CreateComModuleByStatType(quint8(StationType), QStringLiteral("CallbackSupervisor"), this, DataStore);
        if (channel == 3) {
            TComModule *made = ComManager->CreateComModuleByStatType(quint8(StationType), QStringLiteral("CallbackSupervisor"), this, DataStore);
            // A module that serves TCP must call TakeCaller while it is being created. If the
            // socket is still here, the module cannot use this call and is destroyed before the
            // error is raised.
            if (made && m_caller)
                ComManager->DestroyComModule();
            // No module of its own, or one that cannot take the caller's connection.
            if (!made || m_caller)
                throw Exception(QStringLiteral("The com module cannot serve a call over TCP."));
        }
        if (Modem)
            Modem->LineSpeed = Modem->ComPort.Baud;
        if (!GCurrentComModule)
            throw Exception(QStringLiteral("The com module was not created."));
        CallChannel = channel;
        setState(sModuleReady);
    } catch (const Exception &e) {
        // OnError is not called here: the exception goes to the caller, and the handlers that
        // start Identify in this class pass it on, so one failure is reported once.
        setState(sFailed);
        throw Exception(QStringLiteral("Could not negotiate a connection with the device.  [TCallbackSupervisor.Identify]\r") + e.Message());
    }
}
