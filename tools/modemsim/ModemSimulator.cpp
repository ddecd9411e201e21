#include "ModemSimulator.h"
#include "PtyPort.h"
#include <QTcpSocket>

bool parseDialOutcome(const QString &text, DialOutcome *outcome)
{
    static const QHash<QString, DialOutcome> names = {
        {QStringLiteral("connect"), DialOutcome::Connect},       {QStringLiteral("busy"), DialOutcome::Busy},
        {QStringLiteral("no-carrier"), DialOutcome::NoCarrier},  {QStringLiteral("no-dialtone"), DialOutcome::NoDialTone},
        {QStringLiteral("silence"), DialOutcome::Silence},
    };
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
    connect(m_port, &PtyPort::received, this, &ModemSimulator::received);
    // The client closing the port is the modem's DTR dropping (&D2): hang up, stay in command mode.
    connect(m_port, &PtyPort::peerClosed, this, [this] {
        m_line.clear();
        if (m_state == State::Command) return;
        m_record.add("<DTR drop>");
        hangUp();
    });
    connect(&m_escape, &EscapeDetector::escaped, this, [this] {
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
            if (m_echo) send(echo);
            echo.clear();
            const QByteArray line = m_line;
            m_line.clear();
            runLine(line);
            if (m_state != State::Command && m_state != State::OnlineCommand) {
                received(bytes.mid(i + 1));
                return;
            }
        } else if (c == '\b') {
            m_line.chop(1);
        } else if (c != '\n' && m_line.size() < 256) {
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
    if (!AtCommand::parse(body, &items)) {
        result(Result::Error);
        return;
    }
    bool ok = true;
    for (const AtCommand::Item &item : items)
        if (!runItem(item, &ok) || !ok) break;
    if (m_state == State::Dialling || (m_state == State::Online)) return;
    if (!ok) {
        result(Result::Error);
        return;
    }
    bool ownResult = false;
    for (const AtCommand::Item &item : items)
        ownResult = ownResult || (item.kind == AtCommand::Item::Basic && (item.letter == 'O' || item.letter == 'A'));
    if (!ownResult) result(Result::Ok);
}

bool ModemSimulator::runItem(const AtCommand::Item &item, bool *ok)
{
    using AtCommand::Item;
    const int n = item.number < 0 ? 0 : item.number;
    switch (item.kind) {
    case Item::Basic:
        switch (item.letter) {
        case 'E': *ok = n <= 1; m_echo = n == 1; break;
        case 'V': *ok = n <= 1; m_verbose = n == 1; break;
        case 'Q': *ok = n <= 1; m_quiet = n == 1; break;
        case 'Z': hangUp(); reset(); break;
        case 'H': *ok = n <= 1; if (n == 0) hangUp(); break;
        case 'I': info("OMBRIX MODEMSIM"); break;
        case 'A': result(Result::NoCarrier); return false; // no call is ringing
        case 'O':
            if (m_state == State::OnlineCommand && m_console) {
                m_state = State::Online;
                m_escape.restart();
                result(Result::Connect);
            } else {
                result(Result::NoCarrier);
            }
            return false;
        default: break; // B, C, F, L, M, N, P, T, W, X, Y: taken as they are
        }
        return true;
    case Item::Ampersand:
        if (item.letter == 'F') reset();
        return true;
    case Item::SetRegister:
        m_registers[item.number] = item.value;
        if (item.number == 12) m_escape.setGuardMs(item.value * 20);
        return true;
    case Item::QueryRegister:
        info(QByteArray::number(m_registers.value(item.number, 0)).rightJustified(3, '0'));
        return true;
    case Item::Dial:
        if (m_state != State::Command) {
            *ok = false; // still connected: hang up first
            return false;
        }
        dial(item.text);
        return false;
    case Item::Backslash:
    case Item::Percent:
    case Item::Extended:
        return true;
    }
    return true;
}

void ModemSimulator::dial(const QByteArray &dialString)
{
    m_dialled = AtCommand::dialledNumber(dialString);
    m_state = State::Dialling;
    m_dialTimer.start(m_options.dialMs);
}

void ModemSimulator::dialDone()
{
    const DialOutcome outcome = m_options.numbers.value(m_dialled, m_options.defaultOutcome);
    switch (outcome) {
    case DialOutcome::Silence: return; // stays dialling until a key or the port closing ends it
    case DialOutcome::Busy: m_state = State::Command; result(Result::Busy); return;
    case DialOutcome::NoDialTone: m_state = State::Command; result(Result::NoDialTone); return;
    case DialOutcome::NoCarrier: m_state = State::Command; result(Result::NoCarrier); return;
    case DialOutcome::Connect: break;
    }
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
    const bool wasUp = m_state != State::Command;
    hangUp();
    if (wasUp) result(Result::NoCarrier);
}

void ModemSimulator::hangUp()
{
    m_dialTimer.stop();
    m_escape.stop();
    if (m_console) {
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
        send(QByteArray::number(int(r)) + '\r');
        return;
    }
    QByteArray text = texts.value(int(r));
    if (r == Result::Connect && m_options.speed > 0) text += ' ' + QByteArray::number(m_options.speed);
    send("\r\n" + text + "\r\n");
}

void ModemSimulator::info(const QByteArray &text) { send(m_verbose ? "\r\n" + text + "\r\n" : text + "\r\n"); }

void ModemSimulator::send(const QByteArray &bytes)
{
    if (!bytes.isEmpty()) m_port->write(bytes);
}
