/*
 * Keeps the tickets of addresses waiting for the dial-in line. ask hands a kept ticket over and
 * removes it, keep stores it again at the end of the list, and both first drop expired entries.
 */
#include "DialInCallers.h"

QHostAddress DialInCallers::canonical(const QHostAddress &address)
{
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip) : address;
}

void DialInCallers::prune(const QDateTime &now)
{
    const QDateTime oldest = now.addSecs(-kKeepSeconds);
    m_kept.removeIf([&oldest](const Kept &k) { return k.asked <= oldest; });
}

quint64 DialInCallers::ask(const QHostAddress &address, const QDateTime &now)
{
    prune(now);
    for (qsizetype i = 0; i < m_kept.size(); ++i)
        if (m_kept[i].address == address)
            return m_kept.takeAt(i).ticket;
    return next();
}

void DialInCallers::keep(const QHostAddress &address, quint64 ticket, const QDateTime &now)
{
    prune(now);
    // The lower ticket wins, so the address keeps its earliest turn; i steps back because takeAt
    // moves the following entries down.
    for (qsizetype i = 0; i < m_kept.size(); ++i)
        if (m_kept[i].address == address)
            ticket = qMin(ticket, m_kept.takeAt(i--).ticket);
    if (m_kept.size() >= kMaxKept)
        m_kept.removeFirst();
    m_kept.append({address, ticket, now});
}
