/*
 * Runs the console's end of a connection. Bytes from the channel go through the framer; each
 * complete frame is recorded, checked for the security code and queued. next() takes queued
 * commands while the sender is idle, builds each reply from the fixtures and, if present, the
 * set-up state, and hands it to the sender, whose finished signal calls next() again. The options
 * are held by reference and the record and ask counts by pointer, so all must outlive the session.
 */
#include "ConsoleSession.h"
#include "CommandRecord.h"
#include "ConsoleFixtures.h"
#include "ReplySender.h"
#include "SetupState.h"
#include "SimChannel.h"
#include <QTextStream>

ConsoleSession::ConsoleSession(SimChannel *channel, const ConsoleOptions &options, CommandRecord *record,
                               QHash<QByteArray, int> *askCounts, QObject *parent, SetupState *state)
    : QObject(parent), m_channel(channel), m_options(options), m_record(record), m_askCounts(askCounts),
      m_state(state), m_sender(new ReplySender(channel, this))
{
    m_framer.onFrame = [this](const QByteArray &f) { frame(f); };
    m_framer.onAbort = [this] { abort(); };
    m_framer.setCrOptional(options.dialIn);
    m_gap.setSingleShot(true);
    m_gap.setInterval(options.frameGapMs);
    connect(&m_gap, &QTimer::timeout, this, [this] { m_framer.flush(); });
    connect(channel, &SimChannel::received, this, [this](const QByteArray &bytes) {
        m_framer.feed(bytes);
        // Each arrival inside a frame restarts the pause, so only a silence of the full gap ends a
        // command that has no CR.
        if (m_options.dialIn && m_framer.inFrame()) m_gap.start();
        else m_gap.stop();
    });
    // A client that leaves ends what the console was doing for it.
    connect(channel, &SimChannel::peerLeft, this, [this] {
        // A gap timer that is still running does no harm afterwards, since flush() returns at once
        // when no frame is open.
        m_framer.reset();
        m_sender->abort();
        m_waiting.clear();
    });
    connect(m_sender, &ReplySender::finished, this, &ConsoleSession::next);
}

void ConsoleSession::frame(const QByteArray &frame)
{
    const QByteArray &code = m_options.securityCode;
    const QByteArray command = frame.mid(code.size()); // the code itself never goes to the record
    const bool badCode = !frame.startsWith(code);
    m_record->add(badCode ? "!badcode " + command : command);
    if (m_options.dialIn && command == "S01000") {
        // The site manager's closing command: the console hangs up, unless told to stay.
        if (!m_options.stay) m_channel->hangUp();
        return;
    }
    if (badCode && !m_options.answerBadCode) return;
    m_waiting.append({command, badCode});
    next();
}

void ConsoleSession::abort()
{
    m_record->add("<ESC>");
    m_sender->abort();
    m_waiting.clear();
}

void ConsoleSession::next()
{
    while (!m_waiting.isEmpty() && !m_sender->busy()) {
        const Pending pending = m_waiting.takeFirst();
        const QByteArray &command = pending.command;
        ConsoleFixtures::Answer answer;
        if (!pending.badCode && !command.isEmpty()) {
            // Asks are counted from 1 per command, in a table owned by the caller. Commands with a
            // bad code and empty ones are neither counted nor looked up, so they get the
            // unknown-command answer.
            const int ask = ++(*m_askCounts)[command];
            answer = ConsoleFixtures::lookup(m_options.fixtures, command, ask);
        }
        if (!answer.error.isEmpty())
            QTextStream(stderr) << "consolesim: behaviour of " << command << ": " << answer.error << Qt::endl;
        // Leaving here comes before the set-up state is consulted, so a silenced set command
        // changes nothing.
        if (answer.behaviour.silence) continue;
        QByteArray reply = answer.known ? answer.reply : unknownAnswer(command);
        if (m_state && !pending.badCode) reply = fromState(command, answer, reply);
        if (answer.behaviour.unknown) reply = unknownAnswer(command);
        // Spoiling comes last, so it acts on the reply that will really be sent, even one taken
        // from the state or the unknown-command answer.
        if (answer.behaviour.badChecksum) {
            bool spoiled = false;
            reply = ConsoleFixtures::spoilChecksum(reply, &spoiled);
            if (!spoiled)
                QTextStream(stderr) << "consolesim: reply to " << command << " has no checksum to spoil" << Qt::endl;
        }
        m_sender->start(reply, answer.behaviour);
    }
}

QByteArray ConsoleSession::unknownAnswer(const QByteArray &command) const
{
    const bool display = command.startsWith('I') || command.startsWith('S');
    return '\x01' + m_options.unknownText + (display ? m_options.displayEnd : m_options.computerEnd);
}

QByteArray ConsoleSession::fromState(const QByteArray &command, const ConsoleFixtures::Answer &answer,
                                     const QByteArray &reply)
{
    if (!SetupState::isSetCommand(command)) {
        // A stored value wins over the fixture; until a set command has stored one, the fixture's
        // reply is used.
        const QByteArray stored = m_state->reply(command);
        return stored.isEmpty() ? reply : stored;
    }
    if (!answer.behaviour.refuse && !answer.behaviour.unknown) {
        const QByteArray inquiry = SetupState::inquiryOf(command);
        QByteArray current = m_state->reply(inquiry);
        // The first change starts from the inquiry's fixture. Ask 0 selects the file without a
        // number and leaves the inquiry's ask count alone.
        if (current.isEmpty()) current = ConsoleFixtures::lookup(m_options.fixtures, inquiry, 0).reply;
        m_state->set(command, current, m_options.computerEnd);
    }
    // A reply file for the set command itself is preferred, even though the state has already
    // changed; otherwise an answer is generated.
    if (answer.known) return reply;
    return SetupState::setAnswer(command, command.startsWith('S') ? m_options.displayEnd : m_options.computerEnd);
}
