/*
 * Writes or removes the per-user service file through which the session bus can start this program
 * under its class name. Both operations find the file through the same path function.
 */
#include "ServerRegistration.h"
#include "TrellonServerExTypes.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ServerRegistration {
QString ServiceFilePath()
{
    // An unset and an empty variable are treated alike and fall back to the home folder.
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir(data).filePath(QStringLiteral("dbus-1/services/") + QLatin1String(TrellonServerExBus::ClassName)
                               + QStringLiteral(".service"));
}

bool Install(const QString &program, QString *error)
{
    const QString path = ServiceFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create the folder of %1").arg(path);
        return false;
    }
    // The bus splits Exec on blanks and honours quotes: quote the program path.
    QString exec = QFileInfo(program).absoluteFilePath();
    // Backslashes are doubled first; the other way round, the backslash added before a quote would
    // itself be doubled.
    exec.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\""), QStringLiteral("\\\""));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QString text = QStringLiteral("[D-BUS Service]\nName=%1\nExec=\"%2\" --name %1\n")
                             .arg(QLatin1String(TrellonServerExBus::ClassName), exec);
    f.write(text.toUtf8());
    // The target is replaced only here, so a failed write leaves an earlier service file intact.
    // Write errors also surface here.
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool Remove(QString *error)
{
    QFile f(ServiceFilePath());
    // A file that is already absent counts as removed.
    if (!f.exists() || f.remove())
        return true;
    if (error)
        *error = f.errorString();
    return false;
}
}
