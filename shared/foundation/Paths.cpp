#include "Paths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Paths {
QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

QString baseFolder()
{
    QString folder = qEnvironmentVariable("OMBRIX_HOME");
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
        QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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

QString programName()
{
    if (!QCoreApplication::instance())
        return QStringLiteral("ombrix");
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
}
