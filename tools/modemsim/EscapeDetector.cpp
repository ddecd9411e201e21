/*
 * Tells the escape sequence from data by timing each byte: feed() holds back '+' bytes, and the
 * timer started by the third one reports the escape unless another byte comes first.
 */
#include "EscapeDetector.h"

EscapeDetector::EscapeDetector(QObject *parent) : QObject(parent)
{
    m_after.setSingleShot(true);
    connect(&m_after, &QTimer::timeout, this, [this] {
        m_plusCount = 0;
        emit escaped();
    });
}

void EscapeDetector::restart()
{
    m_after.stop();
    m_plusCount = 0;
    m_sinceLast.start();
}

void EscapeDetector::stop()
{
    m_after.stop();
    m_plusCount = 0;
}

QByteArray EscapeDetector::feed(const QByteArray &bytes)
{
    QByteArray out;
    for (char c : bytes) {
        const bool quiet = !m_sinceLast.isValid() || m_sinceLast.elapsed() >= m_guardMs;
        m_sinceLast.start();
        // The first '+' needs silence before it, the next two must not have it; a fourth releases
        // them all.
        if (c == '+' && m_plusCount < 3 && (m_plusCount == 0 ? quiet : !quiet)) {
            if (++m_plusCount == 3) m_after.start(m_guardMs);
            continue;
        }
        m_after.stop();
        out += QByteArray(m_plusCount, '+');
        m_plusCount = 0;
        out += c;
    }
    return out;
}
