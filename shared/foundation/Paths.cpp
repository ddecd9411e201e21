#include "Paths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Paths {
QString baseFolder()
{
    const QString home = qEnvironmentVariable("OMBRIX_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath());
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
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
