/*
 * Appends entries to a text log and ends the program when an object it needs cannot be created.
 * LogError makes sure of the folder, lets a full file be rotated, opens the log with retries and
 * writes one entry; a failure of folder, opening or writing is reported as true. CreateInstance
 * returns the factory's object or shows a stop box and exits. The waiting and the exit go through
 * two replaceable functions shared by the whole process.
 */
#include "modErrorLog.h"
#include "Clock.h"
#include "LogRotation.h"
#include "Paths.h"
#include "StartFailure.h"
#include "modModelessMsgBox.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QThread>
#include <cstdlib>

namespace {
std::function<void(int)> g_pause;
std::function<void(int)> g_exit;

// Without a hook this blocks the calling thread, its event handling included.
void pause(int ms)
{
    if (g_pause)
        g_pause(ms);
    else
        QThread::msleep(ms);
}
}

namespace modErrorLog {
void setPauseFunction(std::function<void(int)> p) { g_pause = std::move(p); }
void setExitFunction(std::function<void(int)> e) { g_exit = std::move(e); }
void resetHooks()
{
    g_pause = nullptr;
    g_exit = nullptr;
}

// Replaces one character by one underscore, so "a/b:c" becomes "a_b_c". As the separators go too,
// a log name cannot point into another folder.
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

QString RotatedLogFileName(const QString &path) { return LogRotation::previousGeneration(path); }

bool FolderExists(const QString &path) { return QFileInfo(path).isDir(); }

// The second test confirms that a folder really stands there after mkpath, which also creates
// missing parents.
bool CreateFolder(const QString &path) { return !QDir().mkpath(path) || !QFileInfo(path).isDir(); }

std::unique_ptr<QFile> OpenLogForAppend(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    for (int attempt = 0; attempt <= 30; ++attempt) {
        if (file->open(QIODevice::WriteOnly | QIODevice::Append))
            return file;
        // The random part spreads out programs that compete for the same file. A file held
        // throughout costs at most 31 * 59 ms, about 1.8 seconds, before null is returned.
        pause(10 + int(QRandomGenerator::global()->generateDouble() * 50));
    }
    return nullptr;
}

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
    // CreateFolder returns true on failure, so this reads: the folder is missing and could not be
    // made.
    if (!FolderExists(folder) && CreateFolder(folder))
        return true;
    const QString path = base.filePath(GetLogFileName(logName));
    // Has to come before the open, or the entry would go through a handle to the file being moved
    // away.
    LogRotation::rotateWhenFull(path, kMaxLogBytes);
    std::unique_ptr<QFile> file = OpenLogForAppend(path);
    if (!file)
        return true;
    const QLocale locale = QLocale::system();
    const QDateTime now = Clock::now();
    const QString when = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                       + locale.toString(now.time(), QStringLiteral("HH:mm:ss"));
    const QString text = entryText(when, Paths::programName(), LogRotation::bounded(place, kMaxFieldChars),
                                   LogRotation::bounded(displayedText, kMaxFieldChars),
                                   LogRotation::bounded(longMessage, kMaxFieldChars));
    const QByteArray bytes = text.toLocal8Bit();
    // The length is compared in bytes, since one character may take several. The flush is part of
    // the test because buffered data can fail to reach the disk only then.
    const bool ok = file->write(bytes) == bytes.size() && file->flush();
    file->close();
    return !ok;
}

QObject *CreateInstance(const QString &progId, const std::function<QObject *()> &factory)
{
    // This factory has no way to give a reason, so `why` stays empty and the plain stop box is
    // shown.
    return CreateInstance(progId, [&factory](QString *) { return factory ? factory() : nullptr; });
}

QObject *CreateInstance(const QString &progId, const std::function<QObject *(QString *why)> &factory)
{
    QString why;
    // An empty factory is treated like one that returned null.
    QObject *object = factory ? factory(&why) : nullptr;
    if (object)
        return object;
    const QString text = QStringLiteral("Could not create the instance for: ") + progId;
    if (why.trimmed().isEmpty())
        modModelessMsgBox::ModelessMsgBox(text, 16);
    else
        StartFailure::show(text + QStringLiteral("\n\n") + why.trimmed());
    // Null is returned only with an exit hook set; otherwise a failed creation does not come back
    // to the caller.
    if (g_exit) {
        g_exit(1);
        return nullptr;
    }
    // Ends at once, without running static destructors or atexit handlers.
    std::_Exit(1);
}
}
