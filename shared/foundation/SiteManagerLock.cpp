/*
 * Finds out whether the process named in the base folder's lock file is alive, without trying to
 * take the lock.
 */
#include "SiteManagerLock.h"
#include "Paths.h"
#include <QDir>
#include <QLockFile>
#include <cerrno>
#include <csignal>

namespace SiteManagerLock {
QString file() { return QDir(Paths::baseFolder()).filePath(QStringLiteral("ombrix_s.lock")); }

bool held()
{
    qint64 pid = 0;
    QString host, application;
    if (!QLockFile(file()).getLockInfo(&pid, &host, &application) || pid <= 0)
        return false;
    // Signal 0 is not delivered, it only tests the process; EPERM means it exists but belongs to
    // another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}
}
