/*
 * Offers small file and waiting helpers, and splits a modem set-up string, held in a shared
 * global, into commands that are consumed from the front.
 */
#include "GeneralFiles.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>

namespace General {
QString GetTempFolder()
{
    QString t = QDir::tempPath();
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    return t;
}

QString CreateUniqueTempFile(const QString &prefix, const QString &folder)
{
    const QString dir = folder.isEmpty() ? GetTempFolder() : folder;
    QTemporaryFile f(QDir(dir).filePath(prefix + QStringLiteral("-XXXXXX.tmp")));
    // Without this the file would vanish when `f` goes out of scope, before the caller could use
    // the path.
    f.setAutoRemove(false);
    if (!f.open())
        return QString();
    return f.fileName();
}

void DeleteFileIfExists(const QString &path)
{
    if (QFileInfo(path).isFile())
        QFile::remove(path);
}

void WaitSeconds(qint16 seconds)
{
    // Zero or negative seconds return at once without running events. During longer waits event
    // handlers run, so the caller's code can be entered again.
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < qint64(seconds) * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(30);
    }
}
}

namespace ModemConnectionString {
QString ModemSetupString;

namespace {
// Letters, '&', every code from '\' up and every code up to '%'.
bool classA(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '&' || u >= 92 || u <= 37;
}
}

QString GetNextModemCommand()
{
    QString &s = ModemSetupString;
    const int L = int(s.size());
    int p = 1; // 1-based, as the scan is defined
    while (p < L && classA(s[p - 1]))
        ++p;
    while (p < L && !classA(s[p - 1]))
        ++p;
    QString command;
    // With "V1E0" the scan stops at p = 3: "V1" is returned and "E0" stays. The next call reaches
    // the end, returns "E0" and empties the string.
    if (p < L) {
        command = s.left(p - 1);
        s = s.mid(p - 1);
    } else {
        command = s;
        s.clear();
    }
    return command;
}
}
