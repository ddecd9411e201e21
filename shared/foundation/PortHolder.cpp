/*
 * Finds the process behind a listening TCP port in two steps: the kernel's socket tables give the
 * inodes listening on the port, then the open descriptors under /proc are searched for a link to
 * one of them. The first match ends the search.
 */
#include "PortHolder.h"
#include <QDir>
#include <QFile>
#include <QStringList>

namespace {
constexpr const char *kListen = "0A"; // TCP_LISTEN in /proc/net/tcp

// The socket inodes listening on `port`.
QStringList listeningInodes(quint16 port)
{
    QStringList inodes;
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        f.readLine(); // the header
        while (!f.atEnd()) {
            const QStringList fields = QString::fromLatin1(f.readLine()).simplified().split(QLatin1Char(' '));
            if (fields.size() < 10 || fields.at(3) != QLatin1String(kListen))
                continue;
            bool ok = false;
            // The local address is hexadecimal with the port after the last colon: 0100007F:1F90
            // gives 0x1F90, port 8080.
            const uint local = fields.at(1).section(QLatin1Char(':'), -1).toUInt(&ok, 16);
            if (ok && local == port)
                inodes << fields.at(9);
        }
    }
    return inodes;
}
}

namespace PortHolder {
QString describe(quint16 port)
{
    const QStringList inodes = listeningInodes(port);
    if (inodes.isEmpty())
        return QString();
    QStringList targets;
    for (const QString &inode : inodes)
        targets << QStringLiteral("socket:[%1]").arg(inode);
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Entries such as self or net convert to 0, which leaves only the process folders.
        if (pid.toLongLong() <= 0)
            continue;
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        // Socket links point to no real path, and QDir lists such broken links only under System.
        for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            // Qt gives the link "socket:[n]" as a path below the fd folder.
            if (!targets.contains(QFile::symLinkTarget(fds.filePath(fd)).section(QLatin1Char('/'), -1)))
                continue;
            QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
            const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                                                 : QStringLiteral("a program");
            return QStringLiteral("%1 (process %2)").arg(name, pid);
        }
    }
    // The socket exists, but no descriptor folder that could be read led to it.
    return QStringLiteral("a program of another user");
}
}
