#include "PeerUser.h"
#include <QAbstractSocket>
#include <QFile>
#include <QLocalSocket>
#include <QNetworkInterface>
#include <QtEndian>
#include <QRegularExpression>
#include <cstring>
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
    if (colon != 8 * words)
        return std::nullopt;
    quint8 bytes[16] = {};
    for (int i = 0; i < words; ++i) {
        bool ok = false;
        const quint32 word = field.mid(8 * i, 8).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        std::memcpy(bytes + 4 * i, &word, 4);
    }
    bool ok = false;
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
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString unreadable() { return QStringLiteral("a process whose user cannot be read (not on this computer, or its end is closed)"); }
}

namespace PeerUser {
std::optional<uid_t> ownerInTable(const QByteArray &table, bool v6, const Endpoint &peer, const Endpoint &own)
{
    for (const QByteArray &line : table.split('\n')) {
        // sl local remote st tx:rx tr:when retrnsmt uid timeout inode ...
        const QList<QByteArray> f = line.simplified().split(' ');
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

std::optional<uid_t> ownerOfPeer(const QAbstractSocket &connection)
{
    const Endpoint peer{connection.peerAddress(), connection.peerPort()};
    const Endpoint own{connection.localAddress(), connection.localPort()};
    if (peer.address.isNull() || !isThisComputer(peer.address))
        return std::nullopt;
    // The other end may be of either family (a dual-stack listener sees IPv4 peers as mapped ones).
    if (auto uid = ownerInTable(readTable("/proc/net/tcp"), false, peer, own))
        return uid;
    return ownerInTable(readTable("/proc/net/tcp6"), true, peer, own);
}

std::optional<uid_t> ownerOfPeer(const QLocalSocket &connection)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(int(connection.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return std::nullopt;
    return peer.uid;
}

namespace {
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
    for (const QString &name : text.split(separators, Qt::SkipEmptyParts)) {
        bool number = false;
        const uint uid = name.toUInt(&number);
        if (number) {
            uids.append(uid_t(uid));
            continue;
        }
        if (const passwd *pw = getpwnam(name.toLocal8Bit().constData()))
            uids.append(pw->pw_uid);
        else if (unknown)
            unknown->append(name);
    }
    return uids;
}
bool isOwnUser(const QLocalSocket &connection, QString *why) { return judged(ownerOfPeer(connection), why); }
}
