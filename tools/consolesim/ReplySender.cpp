/*
 * Plays a reply out over a channel as a chain of single-shot timer steps: start() sets the limits
 * and the first delay, and each step() writes one piece and arms the timer for the next. The last
 * step either hangs the channel up or emits finished(). Babble mode ignores the reply and keeps
 * going until abort() or a new start().
 */
#include "ReplySender.h"
#include "SimChannel.h"
#include <algorithm>

ReplySender::ReplySender(SimChannel *channel, QObject *parent) : QObject(parent), m_channel(channel)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReplySender::step);
}

void ReplySender::start(const QByteArray &reply, const ConsoleFixtures::Behaviour &behaviour)
{
    m_reply = reply;
    m_behaviour = behaviour;
    m_sent = 0;
    m_piece = 0;
    // For a 200-byte reply, hangUpAfter 10 sends 10 bytes, 0 sends none before hanging up, and a
    // negative value sends all 200 and keeps the line.
    m_limit = behaviour.hangUpAfter >= 0 ? std::min<qsizetype>(behaviour.hangUpAfter, reply.size()) : reply.size();
    m_busy = true;
    // Even with no delay the first piece is sent from the event loop, not inside this call.
    m_timer.start(behaviour.delayMs);
}

void ReplySender::abort()
{
    m_timer.stop();
    // finished() is not emitted for an aborted reply.
    m_busy = false;
}

void ReplySender::step()
{
    if (!m_busy) return;
    if (m_behaviour.babble) {
        // Digits without an end character or line end, at the line's speed, until the line goes
        // or an ESC stops it; nothing more while the client has not read what was written.
        const int bps = m_behaviour.bytesPerSecond > 0 ? m_behaviour.bytesPerSecond : 100000;
        if (!m_channel->backlogged()) {
            // One step covers 10 ms, a hundredth of a second: at 960 bytes per second that is 9
            // digits.
            QByteArray digits(std::max(1, bps / 100), '0');
            // Counting on from m_sent keeps the 0 to 9 sequence unbroken across pieces.
            for (qsizetype i = 0; i < digits.size(); ++i) digits[i] = char('0' + (m_sent + i) % 10);
            m_sent += digits.size();
            m_channel->write(digits);
        }
        m_timer.start(10);
        return;
    }
    const int bps = m_behaviour.bytesPerSecond;
    qsizetype size = m_limit - m_sent;
    int gapMs = 0;
    // The listed chunk sizes come first. After them the rest goes in 10 ms pieces if a speed is
    // set, otherwise in one piece.
    if (m_piece < m_behaviour.chunks.size()) {
        size = std::min<qsizetype>(size, m_behaviour.chunks[m_piece]);
        gapMs = m_behaviour.pauseMs;
    } else if (bps > 0) {
        size = std::min<qsizetype>(size, std::max(1, bps / 100));
    }
    // The longer of pause and line time wins: 48 bytes at 960 per second take 50 ms, so a pause of
    // 20 ms gives a gap of 50.
    if (bps > 0) gapMs = std::max<int>(gapMs, int(size * 1000 / bps));
    ++m_piece;
    if (size > 0) m_channel->write(m_reply.mid(m_sent, size));
    m_sent += size;
    if (m_sent < m_limit) {
        m_timer.start(gapMs);
        return;
    }
    // Cleared first, so that a slot on finished() may start the next reply.
    m_busy = false;
    if (m_behaviour.hangUpAfter >= 0)
        m_channel->hangUp();
    else
        emit finished();
}
