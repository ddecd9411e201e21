#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <sys/types.h>

class QAbstractSocket;
class QLocalSocket;

// The user that owns the other end of a connection made on this computer. A TCP connection's
// other end is a socket whose local end is our remote one and the reverse: the kernel is asked for
// that one socket by its four addresses (its socket query, as `ss` uses; where a kernel lacks it,
// the rows of /proc/net/tcp and tcp6 are searched), and its uid names the owner. An end that has
// been closed keeps no owner (a time-wait entry with uid and inode 0), so it reads as unknown.
namespace PeerUser {
struct Endpoint {
    QHostAddress address;
    quint16 port = 0;
};

// The owner of the live socket whose local end is `peer` and whose remote end is `own`, in the text
// of one socket table (`v6` for tcp6); nullopt when the table holds no such live socket.
std::optional<uid_t> ownerInTable(const QByteArray &table, bool v6, const Endpoint &peer, const Endpoint &own);

// The owner of the live socket whose local end is `peer` and whose remote end is `own`, asked of the
// kernel by those four addresses; nullopt when there is none. `answered` is false when the kernel
// has no socket query (then nothing is known).
std::optional<uid_t> ownerByQuery(const Endpoint &peer, const Endpoint &own, bool *answered = nullptr);

// The owner of a connected TCP socket's other end, asked of the kernel; nullopt when the
// other end is not on this computer or is closed already.
std::optional<uid_t> ownerOfPeer(const QAbstractSocket &connection);
// The owner of a local (Unix) socket's other end; nullopt when the kernel does not tell.
std::optional<uid_t> ownerOfPeer(const QLocalSocket &connection);

// True when the connection's other end is a process of this program's own user. Otherwise false,
// with `why` saying whose it is ("user 65534", or that its user cannot be read).
bool isOwnUser(const QAbstractSocket &connection, QString *why = nullptr);
bool isOwnUser(const QLocalSocket &connection, QString *why = nullptr);

// What a listener that serves its own user makes of a connection from this computer: served (its
// other end is a process of this program's user or of one of `extra`), another user's (refused
// before a byte is read), or unidentified (its end is closed already: its row keeps no owner).
enum class Verdict { Served, OtherUser, Unidentified };
Verdict judge(const QAbstractSocket &connection, const QList<uid_t> &extra, QString *why = nullptr);

// The accounts a text names, by name or number, separated by commas or blanks; `unknown` gets
// the names that name no account of this computer.
QList<uid_t> accounts(const QString &text, QStringList *unknown = nullptr);

// True when `address` is one of this computer's own (loopback or an interface's).
bool isThisComputer(const QHostAddress &address);
}
