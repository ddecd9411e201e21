/*
 * Turns a byte stream into whole frames through a small state machine whose state survives between
 * feed() calls, so a frame may arrive in pieces.
 */
#include "CommandFramer.h"

void CommandFramer::feed(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (c == '\x01') {
            if (m_crOptional) flush();
            m_inFrame = true; // a new SOH starts again, dropping an unfinished frame
            m_frame.clear();
        } else if (c == '\x1b' && !m_inFrame) {
            // Inside a frame ESC is ordinary content and is stored.
            if (onAbort) onAbort();
        } else if (!m_inFrame) {
            continue;
        } else if (c == '\r') {
            m_inFrame = false;
            const QByteArray frame = m_frame;
            m_frame.clear();
            if (onFrame) onFrame(frame);
        } else if (m_frame.size() < kMaxFrame) {
            m_frame += c;
        } else {
            reset();
        }
    }
}

void CommandFramer::reset()
{
    m_inFrame = false;
    m_frame.clear();
}

void CommandFramer::flush()
{
    if (!m_inFrame) return;
    const QByteArray frame = m_frame;
    // Resetting before the callback leaves the framer ready for new input; an empty frame is not
    // reported here, whereas CR does report one.
    reset();
    if (!frame.isEmpty() && onFrame) onFrame(frame);
}
