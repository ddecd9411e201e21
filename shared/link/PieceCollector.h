#pragma once
#include <QByteArray>
#include <QList>
#include "ReplyAssembly.h"

// Cuts the bytes a transport reads into the pieces it hands to the engine: everything through the
// last end string read so far (ReplyFraming's rule); what follows waits for the next piece. Pure.
class PieceCollector {
public:
    // The site's end strings (ETX when none is given); `lineEnds` also ends a piece at CR LF (the
    // serial port, whose modem answers end so); `passThrough` hands every read on as it came.
    void setEnds(const QList<QByteArray> &ends, bool passThrough, bool lineEnds = false);
    // Appends what was read; returns the piece that is ready (empty while waiting): everything
    // through the last end string, however much came before it.
    QByteArray add(const QByteArray &bytes);
    // Everything held (a serial read that found no end in time, or more than the bound).
    QByteArray flush();
    bool holding() const { return !m_held.isEmpty(); }
    // More than the bound is held without an end string: the caller hands it on with flush().
    bool overflowing() const { return m_held.size() > kMaxHeld; }
    // The most bytes held while waiting for an end string: the bound of one reply (past it they go
    // on, and the engine cuts the reply).
    static constexpr qsizetype kMaxHeld = ReplyAssembly::kMaxReplyBytes;

private:
    QList<QByteArray> m_ends{QByteArray(1, '\x03')}; // with CR LF when lines end pieces too
    bool m_passThrough = false;
    QByteArray m_held;
    qsizetype m_scanned = 0; // bytes of m_held already searched for an end string
    qsizetype m_longestEnd = 1;
};
