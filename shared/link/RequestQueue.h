#pragma once
#include <QString>
#include <QStringList>

// The one queue of console requests: entries of a requester letter followed by one command; the
// first entry (the head) is the request in process. Indexes given as startIndex count from 1.
class RequestQueue {
public:
    // The parts of a command text: split at each "&&"; a text that then begins with "&&" stays
    // whole (the end-of-collection marker); "++" closes a batch and drops what follows it.
    // Empty parts (a text ending in "&&") are left out.
    static QStringList split(const QString &commands);

    // Appends the parts for the requester; returns how many entries were appended.
    int append(int requestType, const QString &commands);
    // Appends the command as one entry, never split (a setup batch command).
    void appendWhole(int requestType, const QString &command);
    // Puts each part directly behind the head as it is split off, so that several parts end up
    // behind it in reverse order.
    int insertAfterHead(int requestType, const QString &commands);
    // Puts the command back directly behind the head as one entry, never split (a retry).
    void insertWholeAfterHead(int requestType, const QString &command);

    bool isEmpty() const { return m_entries.isEmpty(); }
    int size() const { return int(m_entries.size()); }
    QString head() const { return m_entries.value(0); }
    QString at(int index0) const { return m_entries.value(index0); }
    const QStringList &entries() const { return m_entries; }
    void setHead(const QString &entry) { if (!m_entries.isEmpty()) m_entries[0] = entry; }
    void removeHead() { if (!m_entries.isEmpty()) m_entries.removeFirst(); }
    void removeAt(int index0) { if (index0 >= 0 && index0 < m_entries.size()) m_entries.removeAt(index0); }
    void clear() { m_entries.clear(); }

    // Every entry of the requester.
    int removeAllOf(int requestType);
    // From the last entry down to startIndex: entries of the requester whose command equals text
    // (every entry of the requester when text is empty).
    int remove(int requestType, int startIndex, const QString &text);
    // An entry from startIndex on has the requester's letter and exactly that command.
    bool isQueued(int requestType, int startIndex, const QString &text) const;
    // Some entry contains the text (case-sensitive).
    bool anyContains(const QString &text) const;
    // From the last entry down to the second: every entry that is not a polling entry.
    void removeNonPolling();

private:
    QStringList m_entries;
};
