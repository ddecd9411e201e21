/*
 * Keeps the waiting requests as one list of strings, where the letter in front of each command
 * tells who queued it. Command texts pass through split() before they are appended or put behind
 * the head, while the whole-entry methods bypass it. The searching and removing methods compare
 * that letter, and some of them also the command behind it.
 */
#include "RequestQueue.h"
#include "RequestType.h"

QStringList RequestQueue::split(const QString &commands)
{
    QStringList parts;
    QString rest = commands;
    for (;;) {
        const qsizetype p = rest.indexOf(QLatin1String("&&"));
        // "X&&Y++Z" gives "X", "Y" and "++", and Z is dropped. "++" is looked for only once no
        // "&&" is left, so "X++Y&&Z" gives "X++Y" and "Z".
        if (p < 0) {
            const qsizetype q = rest.indexOf(QLatin1String("++"));
            if (q < 0) {
                if (!rest.isEmpty()) parts << rest;
            } else {
                if (q > 0) parts << rest.left(q);
                parts << QStringLiteral("++");
            }
            return parts;
        }
        // "X&&&&Y" ends here on its second pass: "X" is already split off and "&&Y" stays one
        // part.
        if (p == 0) {
            parts << rest; // end-of-collection marker
            return parts;
        }
        parts << rest.left(p);
        rest = rest.mid(p + 2);
    }
}

int RequestQueue::append(int requestType, const QString &commands)
{
    const QStringList parts = split(commands);
    for (const QString &part : parts)
        m_entries << RequestType::letter(requestType) + part;
    return int(parts.size());
}

void RequestQueue::appendWhole(int requestType, const QString &command)
{
    m_entries << RequestType::letter(requestType) + command;
}

int RequestQueue::insertAfterHead(int requestType, const QString &commands)
{
    const QStringList parts = split(commands);
    // The position is fixed before the loop. With head H, "a&&b" gives H, b, a; in an empty queue
    // it stays 0, so the last part becomes the head.
    const qsizetype at = qMin<qsizetype>(1, m_entries.size());
    for (const QString &part : parts) m_entries.insert(at, RequestType::letter(requestType) + part);
    return int(parts.size());
}

void RequestQueue::insertWholeAfterHead(int requestType, const QString &command)
{
    m_entries.insert(qMin<qsizetype>(1, m_entries.size()), RequestType::letter(requestType) + command);
}

int RequestQueue::removeAllOf(int requestType)
{
    // The head goes too when it carries this letter.
    const QChar l = RequestType::letter(requestType);
    return int(m_entries.removeIf([l](const QString &e) { return !e.isEmpty() && e.at(0) == l; }));
}

int RequestQueue::remove(int requestType, int startIndex, const QString &text)
{
    const QChar l = RequestType::letter(requestType);
    int removed = 0;
    // Runs backwards so that a removal does not shift the entries still to be looked at. A
    // startIndex of 2 spares the head; 1 or less includes it.
    for (qsizetype i = m_entries.size() - 1; i >= qMax(0, startIndex - 1); --i) {
        const QString &e = m_entries.at(i);
        if (!e.isEmpty() && e.at(0) == l && (text.isEmpty() || e.mid(1) == text)) {
            m_entries.removeAt(i);
            ++removed;
        }
    }
    return removed;
}

bool RequestQueue::isQueued(int requestType, int startIndex, const QString &text) const
{
    // An empty text matches only an entry that is the bare letter, unlike in remove(), where it
    // matches every command of the requester.
    const QString wanted = RequestType::letter(requestType) + text;
    for (qsizetype i = qMax(0, startIndex - 1); i < m_entries.size(); ++i)
        if (m_entries.at(i) == wanted) return true;
    return false;
}

bool RequestQueue::anyContains(const QString &text) const
{
    for (const QString &e : m_entries)
        if (e.contains(text)) return true;
    return false;
}

void RequestQueue::removeNonPolling()
{
    // Stopping at index 1 keeps the request in process, whatever its letter.
    for (qsizetype i = m_entries.size() - 1; i >= 1; --i) {
        const QChar l = RequestType::charAt(m_entries.at(i), 0);
        if (l != QChar('H') && l != QChar('I') && l != QChar('J')) m_entries.removeAt(i);
    }
}
