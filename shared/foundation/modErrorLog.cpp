#include "modErrorLog.h"
#include "Clock.h"
#include "Paths.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QThread>

namespace modErrorLog {
QString ReplaceInvalidFileNameChars(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case '/': case '\\': case '|': case '"': case ':': case '*': case '?': case '<': case '>':
            c = QLatin1Char('_');
            break;
        default:
            break;
        }
    }
    return out;
}

QString GetLogFileName(const QString &logName)
{
    const QString name = logName.isEmpty() ? Paths::programName() : logName;
    return QStringLiteral("log/") + ReplaceInvalidFileNameChars(name) + QStringLiteral("_log.txt");
}

bool FolderExists(const QString &path) { return QFileInfo(path).isDir(); }

bool CreateFolder(const QString &path) { return !QDir().mkpath(path); }

QString entryText(const QString &when, const QString &application, const QString &place,
                  const QString &displayedText, const QString &longMessage)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("*          ERROR ON:") + when + crlf
         + QStringLiteral("*    IN APPLICATION:") + application + crlf
         + QStringLiteral("*            DURING:") + place + crlf
         + QStringLiteral("* DISPLAYED TO USER:") + displayedText + crlf
         + QStringLiteral("*      LONG MESSAGE:") + longMessage + crlf
         + crlf;
}

bool LogError(const QString &logName, const QString &place, const QString &displayedText, const QString &longMessage)
{
    const QDir base(Paths::baseFolder());
    const QString folder = base.filePath(QStringLiteral("log"));
    if (!FolderExists(folder) && CreateFolder(folder))
        return true;
    QFile file(base.filePath(GetLogFileName(logName)));
    bool opened = false;
    // Several pollers append to one file: retry an open that another process blocks.
    for (int attempt = 0; attempt <= 30 && !opened; ++attempt) {
        opened = file.open(QIODevice::WriteOnly | QIODevice::Append);
        if (!opened)
            QThread::msleep(10 + QRandomGenerator::global()->bounded(50));
    }
    if (!opened)
        return true;
    const QLocale locale = QLocale::system();
    const QDateTime now = Clock::now();
    const QString when = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                       + locale.toString(now.time(), QStringLiteral("HH:mm:ss"));
    const QString text = entryText(when, Paths::programName(), place, displayedText, longMessage);
    const QByteArray bytes = text.toLocal8Bit();
    const bool ok = file.write(bytes) == bytes.size();
    file.close();
    return !ok;
}
}
