/*
 * Emulates a modem on a pseudo-terminal and bridges it to a local TCP port when a call connects.
 * Bytes from the port go to received(), where m_state decides their path: AT lines are collected
 * and run item by item, online data passes the escape detector to the socket, and a key pressed
 * during call set-up cancels it. Dialled and incoming calls share bridge(), and hangUp() tears a
 * connection down. Waiting is left to timers and socket signals, so a handler may run after the
 * state has changed.
 */
#include "ModemSimulator.h"
#include "PtyPort.h"
#include <QPointer>
#include <QTcpSocket>

bool parseDialOutcome(const QString &text, DialOutcome *outcome)
{
    static const QHash<QString, DialOutcome> names = {
        {QStringLiteral("connect"), DialOutcome::Connect},       {QStringLiteral("busy"), DialOutcome::Busy},
        {QStringLiteral("no-carrier"), DialOutcome::NoCarrier},  {QStringLiteral("no-dialtone"), DialOutcome::NoDialTone},
        {QStringLiteral("silence"), DialOutcome::Silence},
    };
    // The lookup ignores case and surrounding blanks; an unknown name leaves *outcome untouched.
    const auto it = names.find(text.trimmed().toLower());
    if (it == names.end()) return false;
    *outcome = *it;
    return true;
}

ModemSimulator::ModemSimulator(const ModemOptions &options, QObject *parent)
    : QObject(parent), m_options(options), m_port(new PtyPort(this))
{
    m_dialTimer.setSingleShot(true);
    connect(&m_dialTimer, &QTimer::timeout, this, &ModemSimulator::dialDone);
    // With no calls left, scheduleCall() never starts the timer, so a negative callAfterMs cannot
    // reach it.
    m_callsLeft = options.callAfterMs >= 0 ? options.calls : 0;
    m_callTimer.setSingleShot(true);
    connect(&m_callTimer, &QTimer::timeout, this, &ModemSimulator::ring);
    connect(m_port, &PtyPort::received, this, &ModemSimulator::received);
    // The client closing the port is the modem's DTR dropping: by &D, ignored (&D0), online
    // command mode (&D1) or a hang-up (&D2, &D3), staying in command mode.
    connect(m_port, &PtyPort::peerClosed, this, [this] {
        // A half-typed line must not be joined to what the next client types.
        m_line.clear();
        if (m_state == State::Command) return;
        if (m_dtrMode == 0) {
            m_record.add("<DTR drop ignored>");
            return;
        }
        if (m_dtrMode == 1 && m_state == State::Online) {
            m_record.add("<DTR drop to command mode>");
            m_escape.stop();
            m_state = State::OnlineCommand;
            return;
        }
        m_record.add("<DTR drop>");
        hangUp();
    });
    connect(&m_escape, &EscapeDetector::escaped, this, [this] {
        // The socket stays open, so that ATO can return to the same connection.
        m_state = State::OnlineCommand;
        m_record.add("+++");
        result(Result::Ok);
    });
    reset();
}

bool ModemSimulator::open(QString *error) { return m_port->open(error); }

QString ModemSimulator::portName() const { return m_port->slaveName(); }

void ModemSimulator::reset()
{
    m_echo = m_verbose = true;
    m_quiet = false;
    m_dtrMode = 2;
    // S12 counts in steps of 20 ms: a guard time of 500 is stored as 25. The detector gets the
    // exact milliseconds below, without this rounding.
    m_registers = {{0, 0}, {2, 43}, {3, 13}, {4, 10}, {5, 8}, {7, 50}, {12, m_options.guardMs / 20}};
    m_escape.setGuardMs(m_options.guardMs);
}

void ModemSimulator::received(const QByteArray &bytes)
{
    switch (m_state) {
    case State::Command:
    case State::OnlineCommand:
        commandBytes(bytes);
        break;
    case State::Dialling:
        // A real modem abandons a dial on any key; the LF of a CR LF line end is not one.
        if (bytes.count('\n') == bytes.size()) break;
        // The bytes that cancel a dial are used up here and do not become the start of a command
        // line.
        m_dialTimer.stop();
        hangUp();
        result(Result::NoCarrier);
        break;
    case State::Online:
        if (const QByteArray out = m_escape.feed(bytes); !out.isEmpty() && m_console) m_console->write(out);
        break;
    }
}

void ModemSimulator::commandBytes(const QByteArray &bytes)
{
    QByteArray echo;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        echo += c;
        if (c == '\r') {
            // The echo goes out before the line runs, so it precedes the result, and the line
            // "ATE0" itself is still echoed.
            if (m_echo) send(echo);
            echo.clear();
            const QByteArray line = m_line;
            m_line.clear();
            runLine(line);
            if (m_state != State::Command && m_state != State::OnlineCommand) {
                // The line has started a call or gone back online, so the remaining bytes belong
                // to the new state. After "ATDT5" with CR LF, the LF arrives here as Dialling and
                // is ignored.
                received(bytes.mid(i + 1));
                return;
            }
        } else if (c == '\b') {
            m_line.chop(1);
        } else if (c != '\n' && m_line.size() < 256) {
            // Beyond 256 characters the input is still echoed but no longer stored.
            m_line += c;
        }
    }
    if (m_echo) send(echo);
}

void ModemSimulator::runLine(const QByteArray &line)
{
    QByteArray body;
    if (!AtCommand::commandOf(line, &body)) return; // no "AT": ignored, as by a real modem
    m_record.add("AT" + body);
    QList<AtCommand::Item> items;
    // The whole line is parsed before its first item runs, so a syntax error at the end leaves the
    // earlier commands without effect.
    Step step = AtCommand::parse(body, &items) ? Step::Next : Step::Error;
    for (qsizetype i = 0; step == Step::Next && i < items.size(); ++i) step = runItem(items[i]);
    if (step == Step::Next) result(Result::Ok);
    if (step == Step::Error) result(Result::Error);
    // This is the one place that arms the call timer: after a call has ended, the next one waits
    // for another AT line.
    scheduleCall();
}

void ModemSimulator::scheduleCall()
{
    if (m_state != State::Command || m_callsLeft <= 0 || m_registers.value(0) < 1) {
        if (m_registers.value(0) < 1) m_callTimer.stop(); // auto-answer off: no call rings
        return;
    }
    // A running wait is kept, so further AT lines neither postpone the call nor reset the ring
    // count.
    if (m_callTimer.isActive()) return;
    m_rings = 0;
    m_callTimer.start(m_options.callAfterMs);
}

void ModemSimulator::ring()
{
    if (m_state != State::Command || m_registers.value(0) < 1) return;
    m_record.add("<RING>");
    result(Result::Ring);
    // With S0=2 and ringMs 2000, the first RING makes m_rings 1 and restarts the timer; the
    // second, 2000 ms later, makes it 2 and the call is answered.
    if (++m_rings < m_registers.value(0)) {
        m_callTimer.start(m_options.ringMs);
        return;
    }
    --m_callsLeft;
    m_record.add("<ANSWER>");
    // Answering uses the dialling state, so a key or a failed connection ends it just as it ends a
    // dial.
    m_state = State::Dialling;
    m_answering = true;
    bridge();
}

ModemSimulator::Step ModemSimulator::setFlag(bool *flag, int value)
{
    if (value > 1) return Step::Error;
    *flag = value == 1;
    return Step::Next;
}

ModemSimulator::Step ModemSimulator::runItem(const AtCommand::Item &item)
{
    using AtCommand::Item;
    // A missing number counts as 0: "ATH" hangs up like "ATH0", and "AT&D" selects mode 0.
    const int n = item.number < 0 ? 0 : item.number;
    switch (item.kind) {
    case Item::Basic:
        switch (item.letter) {
        case 'E': return setFlag(&m_echo, n);
        case 'V': return setFlag(&m_verbose, n);
        case 'Q': return setFlag(&m_quiet, n);
        case 'Z': hangUp(); reset(); return Step::Next;
        case 'H':
            if (n > 1) return Step::Error;
            if (n == 0) hangUp();
            return Step::Next;
        case 'I': info("OMBRIX MODEMSIM"); return Step::Next;
        case 'A': result(Result::NoCarrier); return Step::Done; // no call is ringing
        case 'O':
            if (m_state == State::OnlineCommand && m_console) {
                m_state = State::Online;
                // The guard time starts afresh, so a "+++" sent right after the return is passed
                // on as data.
                m_escape.restart();
                result(Result::Connect);
            } else {
                result(Result::NoCarrier);
            }
            return Step::Done;
        default: return Step::Next; // B, C, F, L, M, N, P, T, W, X, Y: taken as they are
        }
    case Item::Ampersand:
        if (item.letter == 'F') reset();
        if (item.letter == 'D') {
            if (n > 3) return Step::Error;
            m_dtrMode = n;
        }
        return Step::Next;
    case Item::SetRegister:
        m_registers[item.number] = item.value;
        // S12=50 sets a guard time of 1000 ms at once, even for a connection that is already up.
        if (item.number == 12) m_escape.setGuardMs(item.value * 20);
        return Step::Next;
    case Item::QueryRegister:
        info(QByteArray::number(m_registers.value(item.number, 0)).rightJustified(3, '0'));
        return Step::Next;
    case Item::Dial:
        if (m_state != State::Command) return Step::Error; // still connected: hang up first
        dial(item.text);
        return Step::Done;
    case Item::Backslash:
    case Item::Percent:
    case Item::Extended:
        return Step::Next;
    }
    return Step::Next;
}

void ModemSimulator::dial(const QByteArray &dialString)
{
    m_dialled = AtCommand::dialledNumber(dialString);
    m_state = State::Dialling;
    m_answering = false;
    m_dialTimer.start(m_options.dialMs);
}

void ModemSimulator::dialDone()
{
    // The key holds digits, '*' and '#' only, so "T0,55" is looked up as "055"; numbers not listed
    // get the default outcome.
    const DialOutcome outcome = m_options.numbers.value(m_dialled, m_options.defaultOutcome);
    switch (outcome) {
    case DialOutcome::Silence: return; // stays dialling until a key or the port closing ends it
    case DialOutcome::Busy: m_state = State::Command; result(Result::Busy); return;
    case DialOutcome::NoDialTone: m_state = State::Command; result(Result::NoDialTone); return;
    case DialOutcome::NoCarrier: m_state = State::Command; result(Result::NoCarrier); return;
    case DialOutcome::Connect: break;
    }
    bridge();
}

// Returns before the connection exists. The state stays Dialling until the socket reports success,
// or an error that ends in NO CARRIER.
void ModemSimulator::bridge()
{
    if (m_options.consolePort == 0) {
        m_state = State::Command;
        result(Result::NoCarrier);
        return;
    }
    m_console = new QTcpSocket(this);
    connect(m_console, &QTcpSocket::connected, this, [this] {
        m_state = State::Online;
        m_escape.restart();
        result(Result::Connect);
        // The text is tied to this one connection: the guarded pointer and the comparison drop it
        // if the call has ended or another has replaced it. It is also dropped if the modem is not
        // online when the delay ends.
        if (m_answering && !m_options.callerId.isEmpty())
            QTimer::singleShot(m_options.callerIdMs, this, [this, console = QPointer<QTcpSocket>(m_console)] {
                if (console && console == m_console && m_state == State::Online)
                    send(m_options.callerId + '\r');
            });
    });
    connect(m_console, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = m_console->readAll();
        if (m_state == State::Online) send(bytes); // in online command mode the far end's data is dropped
    });
    connect(m_console, &QTcpSocket::disconnected, this, &ModemSimulator::farEndGone);
    connect(m_console, &QTcpSocket::errorOccurred, this, [this] {
        if (m_state == State::Dialling) farEndGone();
    });
    m_console->connectToHost(QHostAddress::LocalHost, m_options.consolePort);
}

void ModemSimulator::farEndGone()
{
    // Read before hangUp(), which sets the state to Command and would hide that a call was up.
    const bool wasUp = m_state != State::Command;
    hangUp();
    if (wasUp) result(Result::NoCarrier);
}

void ModemSimulator::hangUp()
{
    m_dialTimer.stop();
    m_escape.stop();
    if (m_console) {
        // Signals are cut first because abort() can emit disconnected, which would come back
        // through farEndGone() and send an extra NO CARRIER. The socket is deleted later since
        // this may run inside one of its own signals.
        m_console->disconnect(this);
        m_console->abort();
        m_console->deleteLater();
        m_console = nullptr;
    }
    m_state = State::Command;
}

void ModemSimulator::result(Result r)
{
    if (m_quiet) return;
    static const QHash<int, QByteArray> texts = {
        {int(Result::Ok), "OK"},       {int(Result::Connect), "CONNECT"},        {int(Result::Ring), "RING"},
        {int(Result::NoCarrier), "NO CARRIER"}, {int(Result::Error), "ERROR"}, {int(Result::NoDialTone), "NO DIALTONE"},
        {int(Result::Busy), "BUSY"},
    };
    if (!m_verbose) {
        // Under V0 the enum value itself is the answer, so BUSY is sent as "7" and CR; CONNECT
        // alone takes its number from the options.
        send(QByteArray::number(r == Result::Connect ? m_options.connectCode : int(r)) + '\r');
        return;
    }
    QByteArray text = texts.value(int(r));
    // A speed of 9600 gives "CONNECT 9600".
    if (r == Result::Connect && m_options.speed > 0) text += ' ' + QByteArray::number(m_options.speed);
    send("\r\n" + text + "\r\n");
}

void ModemSimulator::info(const QByteArray &text) { send(m_verbose ? "\r\n" + text + "\r\n" : text + "\r\n"); }

void ModemSimulator::send(const QByteArray &bytes)
{
    if (!bytes.isEmpty()) m_port->write(bytes);
}
