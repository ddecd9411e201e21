#include "PieceCollector.h"
#include "ReplyFraming.h"

void PieceCollector::setEnds(const QList<QByteArray> &ends, bool passThrough, bool lineEnds)
{
    m_ends.clear();
    for (const QByteArray &e : ends)
        if (!e.isEmpty() && !m_ends.contains(e)) m_ends << e;
    if (m_ends.isEmpty()) m_ends << QByteArray(1, '\x03');
    if (lineEnds && !m_ends.contains(QByteArrayLiteral("\r\n"))) m_ends << QByteArrayLiteral("\r\n");
    m_passThrough = passThrough;
}

QByteArray PieceCollector::add(const QByteArray &bytes)
{
    m_held += bytes;
    // A peer that never sends an end string does not grow the buffer without bound: past the
    // limit what is held goes on as it is (no reply is that long).
    if (m_passThrough || m_held.size() > kMaxHeld) return flush();
    const qsizetype cut = ReplyFraming::lastEnd(m_held, m_ends);
    if (cut < 0) return QByteArray();
    const QByteArray piece = m_held.left(cut);
    m_held.remove(0, cut);
    return piece;
}

QByteArray PieceCollector::flush()
{
    QByteArray all;
    all.swap(m_held);
    return all;
}
