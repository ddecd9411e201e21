#include "PieceCollector.h"

void PieceCollector::setEnds(const QList<QByteArray> &ends, bool passThrough, bool lineEnds)
{
    m_ends.clear();
    for (const QByteArray &e : ends)
        if (!e.isEmpty() && !m_ends.contains(e)) m_ends << e;
    if (m_ends.isEmpty()) m_ends << QByteArray(1, '\x03');
    m_passThrough = passThrough;
    m_lineEnds = lineEnds;
}

QByteArray PieceCollector::add(const QByteArray &bytes)
{
    m_held += bytes;
    if (m_passThrough) return flush();
    qsizetype cut = -1;
    auto consider = [&](const QByteArray &end) {
        const qsizetype p = m_held.lastIndexOf(end);
        if (p >= 0) cut = qMax(cut, p + end.size());
    };
    for (const QByteArray &e : m_ends) consider(e);
    if (m_lineEnds) consider(QByteArrayLiteral("\r\n"));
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
