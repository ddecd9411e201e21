/*
 * Claims a site with a non-blocking flock on a small text file, and uses what the file still
 * contains to tell how the previous holder ended. take() locks the file, reads any leftover text
 * as the trace of a holder that died, then replaces it with this process's number. record()
 * rewrites the file with the marked rows and the port, and release() empties it before closing.
 * The lock lives as long as the descriptor in m_fd stays open.
 */
#include "SiteRunLock.h"
#include "OmbrixADODB.h"
#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Reads by explicit offset, so each call starts at byte 0 whatever was read before. A read error
// ends it like the end of the file, and it stops soon after 65536 bytes.
QByteArray readAll(int fd)
{
    QByteArray all;
    char text[512];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, text, sizeof text, at);
        if (n <= 0 || all.size() > 65536) return all;
        all.append(text, int(n));
        at += n;
    }
}

// "pid" on the first line; then "rows id,id,..." and "port n".
qint64 readHolder(int fd) { return readAll(fd).split('\n').value(0).trimmed().toLongLong(); }

bool hasContent(int fd)
{
    char c;
    return ::pread(fd, &c, 1, 0) == 1;
}
}

QString SiteRunLock::folder()
{
    return OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn) + QStringLiteral(".polls");
}

SiteRunLock::Outcome SiteRunLock::take(qint32 siteId)
{
    // An flock taken through a second descriptor conflicts even within one process, so without
    // this a repeated take() of the same site would find itself as the live holder.
    release();
    m_error.clear();
    m_other = 0;
    const QString dir = folder();
    if (!QDir().mkpath(dir)) {
        m_error = QStringLiteral("The folder %1 cannot be made").arg(dir);
        return Outcome::Failed;
    }
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = QDir(dir).filePath(QString::number(siteId) + QStringLiteral(".lock"));
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor, which would hold
    // the lock after this process ended.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = QStringLiteral("%1 cannot be opened: %2").arg(path, systemError());
        return Outcome::Failed;
    }
    int r;
    do
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        // Tested before readHolder() and close(), which may overwrite errno.
        const bool busy = errno == EWOULDBLOCK;
        if (!busy)
            m_error = QStringLiteral("%1 cannot be locked: %2").arg(path, systemError());
        m_other = readHolder(fd);
        ::close(fd);
        return busy ? Outcome::HeldByLiveRun : Outcome::Failed;
    }
    const bool stale = hasContent(fd);
    m_other = stale ? readHolder(fd) : 0;
    m_staleRows.clear();
    m_stalePort = 0;
    if (stale) {
        for (const QByteArray &line : readAll(fd).split('\n')) {
            // Entries that are not positive numbers are dropped: "rows 12,,7" gives 12 and 7.
            if (line.startsWith("rows "))
                for (const QByteArray &id : line.mid(5).split(','))
                    if (const qint64 v = id.trimmed().toLongLong(); v > 0) m_staleRows << v;
            if (line.startsWith("port ")) m_stalePort = line.mid(5).trimmed().toInt();
        }
    }
    const QByteArray me = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, me.constData(), size_t(me.size()), 0) != me.size()) {
        m_error = QStringLiteral("%1 cannot be written: %2").arg(path, systemError());
        ::close(fd);
        return Outcome::Failed;
    }
    // Set only after the write succeeded, so held() is false after every failed take().
    m_fd = fd;
    return stale ? Outcome::TakenFromDeadHolder : Outcome::Taken;
}

// Replaces the whole text: process 4321 with rows 12 and 7 and port 5001 leaves "4321", "rows
// 12,7" and "port 5001" on three lines, the form take() parses.
bool SiteRunLock::record(const QList<qint64> &rows, int port)
{
    if (m_fd < 0)
        return false;
    QByteArray text = QByteArray::number(qint64(::getpid())) + '\n';
    QByteArrayList ids;
    for (qint64 id : rows) ids << QByteArray::number(id);
    text += "rows " + ids.join(',') + '\n';
    text += "port " + QByteArray::number(port) + '\n';
    return ::ftruncate(m_fd, 0) == 0 && ::pwrite(m_fd, text.constData(), size_t(text.size()), 0) == text.size();
}

void SiteRunLock::release()
{
    if (m_fd < 0)
        return;
    // Emptied first: a file left with a process in it tells of an end without clean-up.
    [[maybe_unused]] const int t = ::ftruncate(m_fd, 0);
    ::close(m_fd);
    m_fd = -1;
}
