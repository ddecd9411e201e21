#include "DialInCallers.h"
#include <algorithm>

namespace {
bool same(const QHostAddress &a, const QHostAddress &b) { return a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4); }
}

void DialInCallers::prune(const QDateTime &now)
{
    const QDateTime oldest = now.addSecs(-kWindowSeconds);
    while (!m_unidentified.isEmpty() && m_unidentified.first().end <= oldest)
        m_unidentified.removeFirst();
}

bool DialInCallers::known(const QHostAddress &address) const
{
    return std::any_of(m_known.cbegin(), m_known.cend(), [&address](const QHostAddress &k) { return same(k, address); });
}

void DialInCallers::ended(const QHostAddress &address, bool identified, qint32 seconds, const QDateTime &now)
{
    if (address.isNull())
        return;
    prune(now);
    if (identified) {
        m_known.removeIf([&address](const QHostAddress &k) { return same(k, address); });
        m_known.append(address);
        if (m_known.size() > kMaxKnown)
            m_known.removeFirst();
        return;
    }
    m_unidentified.append({address, now, qMax<qint32>(seconds, 1)});
    if (m_unidentified.size() > kMaxCalls)
        m_unidentified.removeFirst();
}

bool DialInCallers::barred(const QHostAddress &address, const QDateTime &now)
{
    prune(now);
    const auto calls = std::count_if(m_unidentified.cbegin(), m_unidentified.cend(),
                                     [&address](const Call &c) { return same(c.address, address); });
    return calls >= kMaxUnidentifiedCalls;
}

qint64 DialInCallers::rank(const QHostAddress &address, const QDateTime &now)
{
    prune(now);
    if (known(address))
        return 0;
    qint64 seconds = 0;
    for (const Call &c : std::as_const(m_unidentified))
        if (same(c.address, address))
            seconds += c.seconds;
    return 1 + seconds;
}
