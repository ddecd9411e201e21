/*
 * Finds the uid behind the other end of a connection and judges it against this program's own
 * user. For TCP, ownerOfPeer first asks the kernel through ownerByQuery and turns to ownerInTable,
 * over the /proc tables, when the query proves unusable. For a local socket the kernel hands over
 * the peer's credentials directly. judge and isOwnUser turn the owner, or the lack of one, into a
 * result and a reason text. No owner is kept between calls, so each call looks afresh at sockets
 * that may close in the meantime.
 */
#include "PeerUser.h"
#include <QAbstractSocket>
#include <QFile>
#include <QLocalSocket>
#include <QNetworkInterface>
#include <QtEndian>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// "0100007F:1F90" -> 127.0.0.1 and 8080. The kernel prints each 32-bit word of the address as the
// number it is in memory, so the word's bytes in memory are the address's bytes in order.
std::optional<PeerUser::Endpoint> endpoint(const QByteArray &field, bool v6)
{
    const qsizetype colon = field.indexOf(':');
    const int words = v6 ? 4 : 1;
    // A 32-bit word is eight hex digits, so the colon must stand at 8 for IPv4 and at 32 for IPv6.
    // This also drops the table's heading row, whose column names have no colon (-1).
    if (colon != 8 * words)
        return std::nullopt;
    quint8 bytes[16] = {};
    for (int i = 0; i < words; ++i) {
        bool ok = false;
        const quint32 word = field.mid(8 * i, 8).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        // On a little-endian machine "0100007F" parses to 0x0100007F, which lies in memory as 7F
        // 00 00 01, that is 127.0.0.1. Swapping bytes here would reverse the address.
        std::memcpy(bytes + 4 * i, &word, 4);
    }
    bool ok = false;
    // The port is printed as an ordinary number, unlike the address, so it needs no byte step:
    // 0x1F90 is 4096 + 3840 + 144 = 8080.
    const uint port = field.mid(colon + 1).toUInt(&ok, 16);
    if (!ok || port > 65535)
        return std::nullopt;
    PeerUser::Endpoint e;
    e.address = v6 ? QHostAddress(bytes) : QHostAddress(qFromBigEndian<quint32>(bytes));
    e.port = quint16(port);
    return e;
}

bool same(const PeerUser::Endpoint &a, const PeerUser::Endpoint &b)
{
    return a.port == b.port && a.address.isEqual(b.address, QHostAddress::ConvertV4MappedToIPv4);
}

QByteArray readTable(const char *path)
{
    // A table that cannot be opened comes back empty, which ownerInTable treats as one without a
    // match.
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the kernel says of the one TCP socket whose local end is `peer` and whose remote end is
// `own`, asked by its four addresses (no table is walked, so a busy table cannot hide it).
enum class Lookup { Owner, NoSuchSocket, NotAnswered };
// *owner is written only together with Lookup::Owner. NoSuchSocket is a definite no; NotAnswered
// covers a failed socket or send, a timeout, and a reply that settles nothing, so the caller can
// tell "none" from "not known".
Lookup askKernel(int family, const PeerUser::Endpoint &peer, const PeerUser::Endpoint &own, uid_t *owner)
{
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    // Without NLM_F_DUMP the kernel looks up one socket and sends one message back, which is why a
    // single recv is enough below.
    ask.header.nlmsg_flags = NLM_F_REQUEST;
    ask.request.sdiag_family = quint8(family);
    ask.request.sdiag_protocol = IPPROTO_TCP;
    ask.request.idiag_states = ~0U;
    // The end whose owner is wanted takes the source side, since the kernel describes a socket
    // from its own point of view. Ports and addresses go in network byte order.
    ask.request.id.idiag_sport = htons(peer.port);
    ask.request.id.idiag_dport = htons(own.port);
    // No cookie is known, and this value makes the kernel match by addresses and ports alone.
    ask.request.id.idiag_cookie[0] = ask.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    const auto put = [family](const QHostAddress &a, __be32 *to) {
        if (family == AF_INET) {
            bool ok = false;
            to[0] = htonl(a.toIPv4Address(&ok));
            return ok;
        }
        const Q_IPV6ADDR v6 = QHostAddress(a.toIPv6Address()).toIPv6Address();
        std::memcpy(to, v6.c, 16);
        return true;
    };
    // An address with no IPv4 form cannot belong to an AF_INET socket, so the answer is no without
    // asking.
    if (!put(peer.address, ask.request.id.idiag_src) || !put(own.address, ask.request.id.idiag_dst))
        return Lookup::NoSuchSocket;

    const int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return Lookup::NotAnswered;
    // nl_pid stays 0, which addresses the kernel itself.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    Lookup result = Lookup::NotAnswered;
    alignas(nlmsghdr) char answer[1024];
    if (sendto(fd, &ask, sizeof ask, 0, reinterpret_cast<sockaddr *>(&kernel), sizeof kernel) == ssize_t(sizeof ask)) {
        pollfd p{fd, POLLIN, 0};
        ssize_t n = -1;
        // The wait is limited to one second. On a timeout or a failed poll n stays -1, the answer
        // is not looked at and the result remains NotAnswered.
        if (poll(&p, 1, 1000) == 1)
            n = recv(fd, answer, sizeof answer, 0);
        const auto *h = reinterpret_cast<const nlmsghdr *>(answer);
        if (n >= ssize_t(sizeof(nlmsghdr)) && NLMSG_OK(h, size_t(n))) {
            if (h->nlmsg_type == NLMSG_ERROR && h->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr))) {
                // The kernel sends the errno value negated. ENOENT means it looked and found
                // nothing; another error leaves the question open.
                const int error = -static_cast<const nlmsgerr *>(NLMSG_DATA(h))->error;
                result = error == ENOENT ? Lookup::NoSuchSocket : Lookup::NotAnswered;
            } else if (h->nlmsg_type == SOCK_DIAG_BY_FAMILY && h->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
                const auto *m = static_cast<const inet_diag_msg *>(NLMSG_DATA(h));
                // A closed end (time-wait) has uid and inode 0; a listener on the peer's port is no
                // connection.
                const bool closed = m->idiag_uid == 0 && m->idiag_inode == 0;
                const bool same = m->id.idiag_sport == ask.request.id.idiag_sport && m->id.idiag_dport == ask.request.id.idiag_dport;
                // Uid 0 alone does not make an end closed: a live socket of root has uid 0 with a
                // real inode, and is reported as owned.
                if (closed || !same || m->idiag_state == TCP_LISTEN) {
                    result = Lookup::NoSuchSocket;
                } else {
                    *owner = m->idiag_uid;
                    result = Lookup::Owner;
                }
            }
        }
    }
    ::close(fd);
    return result;
}

QString unreadable() { return QStringLiteral("a process whose user cannot be read (not on this computer, or its end is closed)"); }
}

namespace PeerUser {
// Gives the uid of the first row whose two ends match. Rows that are too short, do not parse or
// have no owner are passed over, and the search goes on.
std::optional<uid_t> ownerInTable(const QByteArray &table, bool v6, const Endpoint &peer, const Endpoint &own)
{
    for (const QByteArray &line : table.split('\n')) {
        // sl local remote st tx:rx tr:when retrnsmt uid timeout inode ...
        const QList<QByteArray> f = line.simplified().split(' ');
        // simplified() folds the column padding into single blanks, so fields can be taken by
        // position: 1 and 2 are the two ends, 7 the uid and 9 the inode. Ten fields are the least
        // that reach the inode.
        if (f.size() < 10)
            continue;
        const auto local = endpoint(f[1], v6), remote = endpoint(f[2], v6);
        if (!local || !remote || !same(*local, peer) || !same(*remote, own))
            continue;
        bool uidOk = false, inodeOk = false;
        const qulonglong uid = f[7].toULongLong(&uidOk);
        const qulonglong inode = f[9].toULongLong(&inodeOk);
        // A closed end (time-wait) is printed with uid 0 and inode 0: no owner is known then.
        if (!uidOk || !inodeOk || (uid == 0 && inode == 0))
            continue;
        return uid_t(uid);
    }
    return std::nullopt;
}

bool isThisComputer(const QHostAddress &address)
{
    if (address.isLoopback())
        return true;
    for (const QHostAddress &own : QNetworkInterface::allAddresses())
        if (address.isEqual(own, QHostAddress::ConvertV4MappedToIPv4))
            return true;
    return false;
}

std::optional<uid_t> ownerByQuery(const Endpoint &peer, const Endpoint &own, bool *answered)
{
    bool v4 = false;
    peer.address.toIPv4Address(&v4);
    if (answered)
        *answered = false;
    // An IPv4 end may belong to a dual-stack socket as a mapped address.
    const QList<int> families = v4 ? QList<int>{AF_INET, AF_INET6} : QList<int>{AF_INET6};
    for (const int family : families) {
        uid_t uid = 0;
        const Lookup found = askKernel(family, peer, own, &uid);
        if (found == Lookup::Owner) {
            if (answered)
                *answered = true;
            return uid;
        }
        // A definite no from one family is enough to set answered, even when the query for the
        // other failed.
        if (found == Lookup::NoSuchSocket && answered)
            *answered = true;
    }
    return std::nullopt;
}

std::optional<uid_t> ownerOfPeer(const QAbstractSocket &connection)
{
    const Endpoint peer{connection.peerAddress(), connection.peerPort()};
    const Endpoint own{connection.localAddress(), connection.localPort()};
    // A null address means there is no connected peer, and a peer elsewhere has no socket here to
    // look up.
    if (peer.address.isNull() || !isThisComputer(peer.address))
        return std::nullopt;
    // The other end may be of either family (a dual-stack listener sees IPv4 peers as mapped ones).
    bool answered = false;
    if (auto uid = ownerByQuery(peer, own, &answered))
        return uid;
    // No such socket: believed when the query finds our own end (a kernel without TCP in its socket
    // query says "none" to every question).
    if (answered && ownerByQuery(own, peer))
        return std::nullopt;
    // A kernel without the socket query: its tables, walked.
    if (auto uid = ownerInTable(readTable("/proc/net/tcp"), false, peer, own))
        return uid;
    // Dual-stack sockets are listed in tcp6 with mapped addresses, so an IPv4 peer that is not in
    // the first table may still be found here.
    return ownerInTable(readTable("/proc/net/tcp6"), true, peer, own);
}

std::optional<uid_t> ownerOfPeer(const QLocalSocket &connection)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel recorded these credentials when the connection was set up, so the peer need not
    // be open still.
    if (getsockopt(int(connection.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return std::nullopt;
    return peer.uid;
}

namespace {
// Common end of both isOwnUser forms. An unknown owner counts as not our own, and why is left
// untouched when the result is true.
bool judged(const std::optional<uid_t> &owner, QString *why)
{
    if (owner && *owner == getuid())
        return true;
    if (why)
        *why = owner ? QStringLiteral("user %1").arg(*owner) : unreadable();
    return false;
}
}

bool isOwnUser(const QAbstractSocket &connection, QString *why) { return judged(ownerOfPeer(connection), why); }

Verdict judge(const QAbstractSocket &connection, const QList<uid_t> &extra, QString *why)
{
    // The owner is looked up once and held, so verdict and reason rest on the same answer. why is
    // written for Unidentified and OtherUser and left as it was for Served.
    const std::optional<uid_t> owner = ownerOfPeer(connection);
    if (!owner) {
        if (why)
            *why = unreadable();
        return Verdict::Unidentified;
    }
    if (*owner == getuid() || extra.contains(*owner))
        return Verdict::Served;
    if (why)
        *why = QStringLiteral("user %1").arg(*owner);
    return Verdict::OtherUser;
}

QList<uid_t> accounts(const QString &text, QStringList *unknown)
{
    QList<uid_t> uids;
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    // Runs of commas and blanks count as one separator: "web, 1001,,guest" gives web, 1001 and
    // guest. Empty text gives an empty list.
    for (const QString &name : text.split(separators, Qt::SkipEmptyParts)) {
        bool number = false;
        const uint uid = name.toUInt(&number);
        // A number is taken as a uid without a look at the account database, so it is not reported
        // as unknown even if no account has it.
        if (number) {
            uids.append(uid_t(uid));
            continue;
        }
        // The uid is copied out at once, since getpwnam returns static storage that a later call
        // may overwrite.
        if (const passwd *pw = getpwnam(name.toLocal8Bit().constData()))
            uids.append(pw->pw_uid);
        else if (unknown)
            unknown->append(name);
    }
    return uids;
}
bool isOwnUser(const QLocalSocket &connection, QString *why) { return judged(ownerOfPeer(connection), why); }
}
