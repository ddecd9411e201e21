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
    m_longestEnd = 1;
    for (const QByteArray &e : m_ends) m_longestEnd = qMax(m_longestEnd, e.size());
    m_scanned = 0; // other ends: what is held is searched again
}

QByteArray PieceCollector::add(const QByteArray &bytes)
{
    m_held += bytes;
    if (m_passThrough) return flush();
    // Only the new bytes are searched (with the tail an end string may straddle): the cost stays
    // linear in the bytes however long a peer goes without an end.
    const qsizetype from = qMax(qsizetype(0), m_scanned - (m_longestEnd - 1));
    const QByteArray unsearched = QByteArray::fromRawData(m_held.constData() + from, m_held.size() - from);
    qsizetype cut = ReplyFraming::lastEnd(unsearched, m_ends);
    if (cut >= 0) cut += from;
    if (cut < 0) {
        m_scanned = m_held.size();
        return QByteArray();
    }
    const QByteArray piece = m_held.left(cut);
    m_held.remove(0, cut);
    m_scanned = m_held.size(); // the rest follows the last end: it holds none
    return piece;
}

QByteArray PieceCollector::flush()
{
    QByteArray all;
    all.swap(m_held);
    m_scanned = 0;
    return all;
}
