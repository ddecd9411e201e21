/*
 * Works out where the suite's program files and its writable data live, and tells why a folder
 * cannot be written. The base folder is resolved from the environment again on each call; only the
 * permission check remembers its folders, for the life of the process. subFolder builds on
 * baseFolder, while writeFault takes a folder as given and creates nothing there but a short-lived
 * probe file.
 */
#include "Paths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QMutex>
#include <QSet>
#include <QTemporaryFile>

namespace Paths {
QString programFolder()
{
    // applicationDirPath needs the application object; before that exists, the kernel's link to
    // the running executable gives the folder.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

namespace {
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                             | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// An existing base folder that others may enter: the suite's own is made the user's only, once a
// process; one the user chose (OMBRIX_HOME) is left as it is, with a warning.
void keepPrivate(const QString &folder, bool chosen)
{
    static QMutex mutex;
    static QSet<QString> looked;
    QMutexLocker lock(&mutex);
    // baseFolder comes here on every call that finds the folder in place, so the set keeps the
    // permission change and the warning from repeating; the mutex guards it across threads.
    if (looked.contains(folder))
        return;
    looked.insert(folder);
    const QFileDevice::Permissions now = QFileInfo(folder).permissions();
    if (!(now & kOthers))
        return;
    // A folder with mode 0755 becomes 0700: the group and other bits go, and the owner's are all
    // set.
    if (!chosen && QFile::setPermissions(folder, (now & ~kOthers) | kOwner))
        return;
    qWarning("%s: the base folder %s may be read by other users (it holds the database with the consoles' security "
             "codes)%s.",
             qPrintable(programName()), qPrintable(folder),
             chosen ? "; it is the folder OMBRIX_HOME names, so it is left as it is" : " and could not be made private");
}
}

QString baseFolder()
{
    QString folder = qEnvironmentVariable("OMBRIX_HOME");
    const bool chosen = !folder.isEmpty();
    if (folder.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty() || QDir::isRelativePath(data))
            data = QDir::home().filePath(QStringLiteral(".local/share"));
        folder = QDir(data).filePath(QStringLiteral("Ombrix"));
    }
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    if (!QFileInfo(folder).isDir()) {
        // It holds the database with the consoles' security codes: for the user only.
        QDir().mkpath(QFileInfo(folder).absolutePath());
        // mkpath above makes only the parents, with default permissions; the last folder is made
        // apart so that it is closed to others from the start.
        QDir().mkdir(folder, kOwner);
    } else {
        keepPrivate(folder, chosen);
    }
    return folder;
}

QString subFolder(const QString &name)
{
    QDir base(baseFolder());
    const QString path = base.filePath(name);
    if (QFileInfo(path).isDir() || base.mkpath(name))
        return path;
    return QString();
}

QString writeFault(const QString &folder, const QString &what)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return QStringLiteral("%1 %2 is not a folder (a file stands there)").arg(what, folder);
    if (!info.isDir())
        return QStringLiteral("%1 %2 does not exist and cannot be created").arg(what, folder);
    // Permission bits do not show a full disk, so a byte is really written: flush pushes it out of
    // Qt's buffer, and the file is removed when probe goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    if (probe.open() && probe.write("x", 1) == 1 && probe.flush())
        return QString();
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() == 0)
        return QStringLiteral("%1 %2 is full (no space left on %3)").arg(what, folder, storage.rootPath());
    if (!info.isWritable() || storage.isReadOnly())
        return QStringLiteral("%1 %2 is read-only").arg(what, folder);
    return QStringLiteral("%1 %2 cannot be written: %3").arg(what, folder, probe.errorString());
}

QString programName()
{
    if (!QCoreApplication::instance())
        return QStringLiteral("ombrix");
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
}
