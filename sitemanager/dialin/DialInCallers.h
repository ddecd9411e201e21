#pragma once
#include <QDateTime>
#include <QHostAddress>
#include <QList>

// Turns on the TCP dial-in line by address, in the order the addresses asked for it. An address
// that asks takes a ticket, and the lower ticket goes first. An address keeps its ticket until it
// has the line, also when it found no place or lost its place and calls again later; once it has
// had the line, its next call takes a new ticket, behind every address that asked before. Nothing
// a caller sends changes its ticket.
class DialInCallers {
public:
    // A ticket kept for an address that is not on the line's list is forgotten this long after the
    // address last asked; at most this many are kept (the one that asked longest ago goes first).
    static constexpr qint64 kKeepSeconds = 3600;
    static constexpr qsizetype kMaxKept = 1024;

    // The one form of an address (an IPv4 address mapped into IPv6 is the IPv4 address).
    static QHostAddress canonical(const QHostAddress &address);

    // The ticket of an address that asks for the line now: the one it kept, else a new one. The
    // kept ticket is handed over: keep() takes it back when the address finds no place.
    quint64 ask(const QHostAddress &address, const QDateTime &now);
    // The address found no place or lost its place without having had the line: it keeps `ticket`.
    void keep(const QHostAddress &address, quint64 ticket, const QDateTime &now);
    // A new ticket, behind every one given so far.
    quint64 next() { return ++m_last; }

private:
    struct Kept {
        QHostAddress address;
        quint64 ticket = 0;
        QDateTime asked;
    };
    void prune(const QDateTime &now);

    QList<Kept> m_kept; // the one that asked longest ago first
    quint64 m_last = 0;
};
