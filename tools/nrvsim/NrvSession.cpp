/*
 * Plays the station's side of one channel. feed() sorts bytes into framed commands, console
 * commands or, in transparent mode, plain lines; each kind has its own handler, which records the
 * input and asks answer() for a fixture. Replies pass through send() into a queue, and next()
 * hands them to the sender one at a time. The clock is kept as an offset to the computer's time,
 * so it goes on running after it is set.
 */
#include "NrvSession.h"
#include "CommandRecord.h"
#include "NrvFrame.h"
#include "ReplySender.h"
#include "SimChannel.h"

NrvSession::NrvSession(SimChannel *channel, const NrvOptions &options, CommandRecord *record,
                       QHash<QByteArray, int> *askCounts, QObject *parent)
    : QObject(parent), m_channel(channel), m_options(options), m_record(record), m_askCounts(askCounts),
      m_sender(new ReplySender(channel, this)), m_transparent(options.startTransparent)
{
    if (options.clock.isValid())
        m_clockOffset = QDateTime::currentDateTime().secsTo(options.clock);
    connect(channel, &SimChannel::received, this, &NrvSession::feed);
    // Only unfinished input and pending replies are dropped. Transparent mode, set-up mode and the
    // clock offset outlast the connection.
    connect(channel, &SimChannel::peerLeft, this, [this] {
        m_buffer.clear();
        m_inFrame = false;
        m_sender->abort();
        m_waiting.clear();
    });
    connect(m_sender, &ReplySender::finished, this, &NrvSession::next);
    m_pause.setSingleShot(true);
    m_pause.setInterval(50);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        // The timer is not stopped when a frame ends by ETX or CR, so it may fire with nothing
        // left to finish.
        if (!m_inFrame || m_buffer.isEmpty() || m_transparent)
            return;
        m_inFrame = false;
        const QByteArray frame = m_buffer;
        m_buffer.clear();
        consoleFrame(frame);
    });
}

QDateTime NrvSession::now() const { return QDateTime::currentDateTime().addSecs(m_clockOffset); }

void NrvSession::feed(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (m_transparent) {
            if (c == '\x01' || c == '\x03')
                m_buffer.clear();
            else if (c == '\r') {
                const QByteArray text = m_buffer;
                m_buffer.clear();
                line(text);
            } else if (c != '\n' && m_buffer.size() < 4096)
                m_buffer += c;
            continue;
        }
        // Both kinds of frame begin with SOH and only their end tells them apart: ETX makes a
        // station command, CR or a pause a console command. A new SOH discards an unfinished
        // frame.
        if (c == '\x01') {
            m_buffer.clear();
            m_inFrame = true;
        } else if (!m_inFrame) {
            continue;
        } else if (c == '\x03') {
            m_inFrame = false;
            const QByteArray body = m_buffer;
            m_buffer.clear();
            nrvFrame(body);
        } else if (c == '\r') {
            m_inFrame = false;
            const QByteArray frame = m_buffer;
            m_buffer.clear();
            if (m_options.consoleFramingOnly)
                m_record->add("!zt-cr " + frame.mid(frame.startsWith(m_options.securityCode) ? m_options.securityCode.size() : 0));
            else
                consoleFrame(frame);
        } else if (m_buffer.size() < 4096) {
            m_buffer += c;
        }
    }
    // Each received block restarts the wait, so the 50 ms count from the last bytes.
    if (m_inFrame && !m_buffer.isEmpty() && !m_transparent)
        m_pause.start();
}

ConsoleFixtures::Answer NrvSession::answer(const QByteArray &name)
{
    // A name not asked before starts at 0, so the first lookup passes 1. The counts belong to the
    // caller and are reached through a pointer.
    const int ask = ++(*m_askCounts)[name];
    return ConsoleFixtures::lookup(m_options.fixtures, name, ask);
}

void NrvSession::nrvFrame(const QByteArray &body)
{
    const QByteArray &code = m_options.securityCode;
    const QByteArray framed = body.left(body.size() - 4);
    const QByteArray command = framed.mid(code.size());
    // Rejected frames are recorded with their reason and get no reply. The checksum is tested
    // before the security code, so a frame with both wrong is recorded as "!badcrc".
    if (m_options.basic) {
        m_record->add("!basic " + command);
        return;
    }
    if (!NrvFrame::checkBody(body)) {
        m_record->add("!badcrc " + command);
        return;
    }
    if (!framed.startsWith(code)) {
        m_record->add("!badcode " + command);
        return;
    }
    bool handled = false;
    // Runs even when a fixture then replaces its result, because it also records the command and
    // changes set-up mode or the clock.
    QByteArray result = builtIn(command, &handled);
    const ConsoleFixtures::Answer a = answer(command);
    if (a.known)
        result = a.reply; // a fixture also stands in for a built-in answer
    Q_UNUSED(handled);
    QByteArray reply = NrvFrame::reply(code, command, result);
    // The last byte is ETX, so the one before it is the final checksum digit; '0' becomes '1' and
    // anything else '0', which always changes it.
    if (a.behaviour.badChecksum)
        reply[reply.size() - 2] = reply.at(reply.size() - 2) == '0' ? '1' : '0';
    if (!a.behaviour.silence)
        send(reply, a.behaviour);
    // The switch comes after the reply has been queued as a frame, and it happens even when the
    // reply is silenced.
    if (!m_options.transparentCommand.isEmpty() && command == m_options.transparentCommand)
        m_transparent = true;
}

QByteArray NrvSession::builtIn(const QByteArray &command, bool *handled)
{
    *handled = true;
    m_record->add(command);
    if (command.startsWith(m_options.setupCommand + "01")) {
        m_setup = true;
        return {};
    }
    if (command == "0021") {
        m_setup = false;
        return {};
    }
    // Seconds come first: 14:05:09 is sent as "090514".
    if (command == "7200")
        return now().toString(QStringLiteral("ssmmHH")).toLatin1();
    // The weekday digit runs from 0 for Monday to 6 for Sunday.
    if (command == "7300")
        return now().toString(QStringLiteral("yyyyMMdd")).toLatin1() + QByteArray::number(now().date().dayOfWeek() - 1);
    // The lengths are four command digits plus six for the time, or plus eight for the date and
    // one for the weekday, which is not used.
    const bool setTime = command.startsWith("7201") && command.size() == 10;
    const bool setDate = command.startsWith("7301") && command.size() == 13;
    if (setTime || setDate) {
        if (!m_setup) {
            m_record->add("!notsetup " + command);
            return {};
        }
        const QString v = QString::fromLatin1(command.mid(4));
        // Starting from the current station time keeps the date when only the time is set, and the
        // reverse; an invalid value changes neither.
        QDateTime t = now();
        if (setTime) {
            // "090514" is turned round to "140509" before it is read as 14:05:09.
            const QTime time = QTime::fromString(v.mid(4, 2) + v.mid(2, 2) + v.mid(0, 2), QStringLiteral("HHmmss"));
            if (time.isValid())
                t.setTime(time);
        } else {
            const QDate date = QDate::fromString(v.left(8), QStringLiteral("yyyyMMdd"));
            if (date.isValid())
                t.setDate(date);
        }
        m_clockOffset = QDateTime::currentDateTime().secsTo(t);
        return {};
    }
    if (!m_options.transparentCommand.isEmpty() && command == m_options.transparentCommand)
        return {};
    *handled = false;
    return {};
}

void NrvSession::consoleFrame(const QByteArray &frame)
{
    const QByteArray &code = m_options.securityCode;
    // The security code is optional here, unlike in nrvFrame().
    const QByteArray command = frame.startsWith(code) ? frame.mid(code.size()) : frame;
    m_record->add((m_options.basic ? "zt " : "!zt ") + command);
    if (!m_options.basic)
        return;
    const ConsoleFixtures::Answer a = answer("zt-" + command);
    if (!a.behaviour.silence)
        send(a.known ? a.reply : '\x01' + command + "\r\n\x03", a.behaviour);
}

void NrvSession::line(const QByteArray &text)
{
    m_record->add("line " + text);
    const ConsoleFixtures::Answer a = answer("line-" + text);
    if (!a.behaviour.silence)
        send(a.known ? a.reply : text + "\r\n?\r\n", a.behaviour);
    // Leaving takes "S" and "X" as two successive lines; any line between them breaks the pair.
    // The answer to "X" is queued before the mode changes.
    if (m_lastLine == "S" && text == "X")
        m_transparent = false;
    m_lastLine = text;
}

void NrvSession::send(const QByteArray &reply, const ConsoleFixtures::Behaviour &behaviour)
{
    m_waiting.append({reply, behaviour});
    next();
}

void NrvSession::next()
{
    // Called for each new reply and whenever the sender finishes, so replies leave in the order
    // they were queued and never overlap.
    if (m_waiting.isEmpty() || m_sender->busy())
        return;
    const auto [reply, behaviour] = m_waiting.takeFirst();
    m_sender->start(reply, behaviour);
}
