/*
 * Runs the dial-in modem: opens and sets up its port, notices rings, recognises the connect result
 * and hangs up. Bytes from comDialIn arrive in received, which sends them to the call session
 * while a call is up, and otherwise cuts them into result lines for answering or initialisation.
 * The flags in m_d choose between these paths and are shared with the socket line, so
 * nDialInLinkType decides whether closing and hanging up concern the modem or the socket.
 */
#include "DialInModemLine.h"
#include "AlarmForwardingControl.h"
#include "DialInSession.h"
#include "GeneralFiles.h"
#include "GeneralSettings.h"
#include "OpenPorts.h"
#include "SettingsStore.h"
#include "SiteManagerSettings.h"
#include "SiteManagerState.h"
#include "SiteSetupRecord.h"
#include <QApplication>
#include <QThread>

namespace {
// Multiplies the waits of pause and FlushModem; 1.0 gives the stated milliseconds, and both keep a
// floor of 1 ms.
double g_pauseScale = 1.0;
constexpr qsizetype kMaxLine = 1024;
const QString kSystem = QStringLiteral("System");

QString read(const QString &key, const QString &fallback = QString())
{
    return SettingsStore::GetSetting(SettingsStore::kApp, kSystem, key, fallback);
}

bool isNumber(const QByteArray &line)
{
    bool ok = false;
    line.trimmed().toInt(&ok);
    return ok;
}

// V1 would switch the modem back to word results, while ring detection in received relies on the
// numeric ones that V0 selects.
QString initString() { return General::GetModemInitString().remove(QStringLiteral("V1")); }
}

void DialInModemLine::setPauseScale(double scale) { g_pauseScale = scale; }

DialInModemLine::DialInModemLine(DialInState &dialIn, SiteManagerState &state, DialInCallSession &session,
                                 Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_d(dialIn)
    , m_s(state)
    , m_session(session)
    , m_hooks(std::move(hooks))
{
    connect(&comDialIn, &Link::bytesReceived, this, &DialInModemLine::received);
    m_ringWatch.setInterval(kRingWatchMillis);
    connect(&m_ringWatch, &QTimer::timeout, this, &DialInModemLine::watchRing);
    // The ring state is forgotten at each change of the link, so a ring indicator already on when
    // the port opens counts as a new ring.
    connect(&comDialIn, &Link::stateChanged, this, [this](LinkStatus status) {
        m_ringOn = false;
        if (status == LinkStatus::Open)
            m_ringWatch.start();
        else
            m_ringWatch.stop();
    });
}

void DialInModemLine::watchRing()
{
    const std::optional<bool> on = comDialIn.RingIndicator();
    if (!on) {
        m_ringWatch.stop(); // a line without a ring indicator: only numeric RING results ring
        return;
    }
    // Only the change from off to on is a ring: the readings off, on, on, off, on give two ring
    // events, not three.
    if (*on && !m_ringOn)
        ringEvent();
    m_ringOn = *on;
}

// Blocks the calling thread, so its timers and socket events wait as well.
void DialInModemLine::pause(int ms) { QThread::msleep(ulong(qMax(1.0, ms * g_pauseScale))); }

void DialInModemLine::command(const QByteArray &text)
{
    comDialIn.Output('\x01' + text);
    m_d.nDialInSilenceSeconds = 0;
}

void DialInModemLine::InitializeModemDialIn()
{
    if (General::leadingNumber(read(QStringLiteral("0DialInModemEnabled"), QStringLiteral("0"))).value_or(0) != 1) {
        if (!comDialIn.PortOpen())
            return;
        // S0 = 0 turns automatic answering off while the port can still carry the command; after
        // the close the modem would go on picking up.
        comDialIn.Output("ATS0 = 0\r");
        const int port = comDialIn.CommPort();
        comDialIn.close();
        // The port is given back to the pollers once the path is off.
        OpenPorts::SetPortOpen(port, 0);
        return;
    }
    // An open port is closed first, so that the settings read below take effect.
    if (comDialIn.PortOpen())
        comDialIn.close();
    const auto port = General::leadingNumber(read(QStringLiteral("0DialInModemPort")));
    if (!port || *port < 1 || *port > 255)
        return;
    const QString text = QStringList{read(QStringLiteral("0DialInModemBPS")), read(QStringLiteral("0DialInModemParity")),
                                     read(QStringLiteral("0DialInModemDataBits")), read(QStringLiteral("0DialInModemStopBits"))}
                             .join(QLatin1Char(','));
    const auto settings = DialInSerialPort::parseSettings(int(*port), text);
    // Unusable settings or a failed open end here, before the port is marked as taken in
    // OpenPorts.
    if (!settings || !comDialIn.openWith(*settings))
        return;
    OpenPorts::SetPortOpen(int(*port), 1);
    comDialIn.setLines(true, true);
    m_partialLine.clear();
    // V0 asks for numeric results and S0 = 1 for answering at the first ring.
    comDialIn.Output("AT" + initString().toLatin1() + "V0S0 = 1\r");
}

void DialInModemLine::ringEvent() { newCall(); }

void DialInModemLine::newCall()
{
    // Both ring sources, the indicator and the numeric result, start a call from the same state.
    // Link type 0 marks it as a modem call for CloseDialInPort and HangupDialInPort.
    m_d.nDialInStep = 0;
    m_d.bDialInAnswering = true;
    m_d.bDialInCallUp = false;
    CurrentSite().SiteID = -99;
    m_d.nDialInLinkType = 0;
}

// Returns the lines completed by a carriage return and keeps the rest for the next read. "1\r\n5"
// gives "1" and keeps "\n5"; a following "\r" then gives "5", as line feeds are removed.
QByteArrayList DialInModemLine::takeLines(const QByteArray &chunk)
{
    m_partialLine += chunk;
    const qsizetype cr = m_partialLine.lastIndexOf('\r');
    if (cr < 0) {
        // Input without a carriage return is dropped once it passes 1024 bytes, so line noise
        // cannot grow the buffer without end.
        if (m_partialLine.size() > kMaxLine)
            m_partialLine.clear();
        return {};
    }
    QByteArrayList lines = m_partialLine.left(cr).split('\r');
    m_partialLine.remove(0, cr + 1);
    for (QByteArray &line : lines)
        line.replace('\n', QByteArray());
    return lines;
}

void DialInModemLine::received(const QByteArray &chunk)
{
    // Set while FlushModem discards input; bytes that still arrive here must not be taken for
    // results or call data.
    if (m_flushing)
        return;
    m_d.nDialInSilenceSeconds = 0;
    // A connected call carries site data, not modem results, so the chunk goes on unsplit.
    if (m_d.bDialInCallUp) {
        m_session.AssembleDialInReply(chunk);
        return;
    }
    // Modem results are read by whole lines: one split over two reads waits for its end.
    const QByteArrayList lines = takeLines(chunk);
    if (lines.isEmpty())
        return;
    // Result 2 is RING. The answering test below sees the flag newCall sets, so a read holding
    // both "2" and "1" rings and connects in one pass. During initialisation a 2 does not start a
    // call.
    if (!m_d.bDialInAnswering && !m_d.bModemInitialising) {
        for (const QByteArray &line : lines)
            if (line.trimmed() == "2")
                newCall();
    }
    if (m_d.bDialInAnswering) {
        if (!ScanModemResultLines(lines))
            return;
        // The scan has set bDialInCallUp, so later reads go to the session; the remainder must not
        // lead the result lines after this call.
        m_partialLine.clear();
        m_s.bDialInCallActive = true;
        m_s.nDialInCallPort = comDialIn.CommPort();
        m_d.sCaller = QStringLiteral("the dial-in modem on COM%1").arg(comDialIn.CommPort());
        m_session.callUp(0);
        if (m_hooks.closeSocket)
            m_hooks.closeSocket();
    } else if (m_d.bModemInitialising) {
        initialisationStep(lines);
    }
}

// Stops at the first connect result and leaves bDialInCallUp telling whether there was one.
// Numeric lines are judged by code, others by the word CONNECT, so a modem still sending words is
// understood too.
bool DialInModemLine::ScanModemResultLines(const QByteArrayList &lines)
{
    m_d.bDialInCallUp = false;
    for (const QByteArray &line : lines) {
        m_d.bDialInCallUp = isNumber(line) ? IsConnectResultCode(line.trimmed().toInt()) : ParseModemResult(line);
        if (m_d.bDialInCallUp)
            return true;
    }
    return false;
}

bool DialInModemLine::IsConnectResultCode(int code)
{
    // The range is inclusive: 9 and 19 connect, while 20 and 21 do not.
    return code == 1 || code == 5 || (code >= 9 && code <= 19) || code == 22 || code == 23 || code == 61 || code == 62
        || code == 63 || code == 65 || code == 66;
}

bool DialInModemLine::ParseModemResult(const QByteArray &line) { return line.contains("CONNECT"); }

// Takes one step per read that completes a line. Each step repeats ATV0, sends the next setup
// command or, once ModemSetupString is empty, turns on automatic answering and ends the
// initialisation.
void DialInModemLine::initialisationStep(const QByteArrayList &lines)
{
    bool answered = false;
    for (const QByteArray &line : lines) {
        const QByteArray t = line.trimmed();
        // An error, numeric 4 or in words, counts as an answer like OK, so a command the modem
        // rejects does not hold up the rest.
        if (t == "0" || t == "4" || (line.size() == 2 && line == "OK") || line.contains("ERROR"))
            answered = true;
    }
    // The retries are shared by the whole initialisation. With 2, the first two unrecognised reads
    // repeat ATV0 and the third moves on to the next command.
    if (!answered && m_d.nModemInitRetries > 0) {
        --m_d.nModemInitRetries;
        pause(1000);
        command("ATV0\r");
    } else if (!ModemConnectionString::ModemSetupString.isEmpty()) {
        command("AT" + ModemConnectionString::GetNextModemCommand().toLatin1() + '\r');
    } else {
        command("ATV0S0=1\r");
        m_d.bModemInitialising = false;
    }
}

// Sends a plain AT and throws away what comes in during the wait, so that old replies are not read
// as answers to the next command.
void DialInModemLine::FlushModem()
{
    comDialIn.Output("AT\r");
    m_flushing = true;
    comDialIn.discardInput(int(qMax(1.0, 300 * g_pauseScale)));
    m_flushing = false;
    m_partialLine.clear();
}

// Brings the modem to command mode and starts the initialisation; it sends only the first setup
// command, and the replies drive the others through received and initialisationStep.
void DialInModemLine::OpenDialInPort()
{
    const int port = General::GetDialInModemPort();
    OpenPorts::SetPortOpen(port, 1);
    m_d.bDialInAnswering = false;
    QString parity = read(QStringLiteral("0DialInModemParity"));
    // Any other stored parity, a lower-case letter or an empty value included, becomes odd.
    if (parity != QLatin1String("N") && parity != QLatin1String("O") && parity != QLatin1String("E"))
        parity = QStringLiteral("O");
    const QString text = QStringLiteral("%1,%2,%3,%4")
                             .arg(General::GetDialInModemBPS())
                             .arg(parity)
                             .arg(General::GetDialInModemDataBits())
                             .arg(General::GetDialInModemStopBits());
    if (const auto settings = DialInSerialPort::parseSettings(port, text))
        comDialIn.openWith(*settings);
    comDialIn.setLines(true, true);
    m_partialLine.clear();
    comDialIn.Output("AT\r");
    comDialIn.Output("+++");
    // The escape +++ needs a silence of about a second after it, or the modem treats it as data.
    pause(1100);
    FlushModem();
    m_d.bModemInitialising = true;
    bool numeric = false;
    int used = read(QStringLiteral("ComPortInitRetry"), QStringLiteral("2")).trimmed().toInt(&numeric);
    // The count must fit the 16-bit nModemInitRetries: "abc", -1 and 40000 all become 2, and the
    // value used is stored back below.
    if (!numeric || used < 0 || used > 32767)
        used = 2;
    m_d.nModemInitRetries = qint16(used);
    SettingsStore::SaveSetting(SettingsStore::kApp, kSystem, QStringLiteral("ComPortInitRetry"), QString::number(used));
    // Must be filled before GetNextModemCommand is called, and its running empty later ends the
    // initialisation.
    ModemConnectionString::ModemSetupString = initString();
    comDialIn.Output("AT" + ModemConnectionString::GetNextModemCommand().toLatin1() + '\r');
}

void DialInModemLine::CloseDialInPort()
{
    m_d.bDialInAnswering = false;
    // Taken before the flags change, because a socket call keeps its call state while the modem
    // port closes.
    const bool socketCall = m_d.bDialInCallUp && m_d.nDialInLinkType == 1;
    if (comDialIn.PortOpen()) {
        pause(1000);
        comDialIn.setLines(false, false);
        // Only a modem call needs the escape; the silent second on either side sets +++ apart from
        // the call's data.
        if (m_d.bDialInCallUp && !socketCall) {
            pause(1000);
            comDialIn.Output("+++");
            pause(1000);
            FlushModem();
        }
    }
    if (!socketCall) {
        m_d.bDialInCallUp = false;
        // A socket call in progress is not this port's: it goes on.
        m_s.nDialInSiteId = -99;
        m_d.nDialInStep = 0;
        if (m_hooks.unloadStatusBox)
            m_hooks.unloadStatusBox();
    }
    const int port = comDialIn.CommPort();
    comDialIn.close();
    m_partialLine.clear();
    if (port > 0)
        OpenPorts::SetPortOpen(port, 0);
}

void DialInModemLine::armForwarding()
{
    // Once per call: a socket caller that stays gets the closing command again, not the timer.
    if (m_d.bCallHungUp)
        return;
    // Set even when there is no forwarding control, so later hang-ups of the same call return
    // above.
    m_d.bCallHungUp = true;
    AlarmForwardingControl *forwarding = m_hooks.forwarding ? m_hooks.forwarding() : nullptr;
    if (!forwarding)
        return;
    // The interval is set before the timer is switched on, so the first wait already uses the
    // current setting.
    forwarding->SetSendAlarmsToEmailTimerInterval(forwarding->GetNewAlarmsToEmailTimerValue());
    forwarding->ToggleSendAlarmsToEmailTimer(true);
}

// Ends the call by its link type, then resets the shared call state for both. A socket call gets
// only the closing command, and the modem is not reset. A modem call is hung up and its port
// closed and reopened; with the port open and the call up, the pauses alone take 4000 + 3000 +
// 1100 = 8100 ms at scale 1.
void DialInModemLine::HangupDialInPort()
{
    if (m_d.nDialInLinkType == 1) {
        if (m_hooks.socketConnected && m_hooks.socketConnected())
            m_hooks.socketSend("\x01S01000");
        if (comDialIn.CommPort() > 0)
            OpenPorts::SetPortOpen(comDialIn.CommPort(), 0);
    } else {
        comDialIn.Output("\x01S01000");
        pause(1000);
        comDialIn.Output("+++");
        pause(1000);
        comDialIn.Output("ATH0\r");
        pause(1000);
        FlushModem();
        // The call still counts as up here, so CloseDialInPort sends its own escape before it
        // closes the port.
        CloseDialInPort();
        pause(1000);
        OpenDialInPort();
        m_d.bDialInCallUp = false;
        QApplication::beep();
        if (m_hooks.InitializeTCPDialIn)
            m_hooks.InitializeTCPDialIn();
        // Applies the stored enable switch last: the port just reopened is closed for good when
        // dial-in is off, and otherwise opened again with the stored settings.
        InitializeModemDialIn();
    }
    m_s.nDialInCallPort = -1;
    m_s.bDialInCallActive = false;
    m_s.bDialinStarted = false;
    armForwarding();
    // Requests a rebuild of the site tree after either kind of call.
    m_s.bRebuildSiteTree = true;
}
