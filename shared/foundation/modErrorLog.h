#pragma once
#include <QFile>
#include <QString>
#include <functional>
#include <memory>

class QObject;

// The error log: log/<name>_log.txt below the base folder, six lines an entry. Bounded: a field
// longer than kMaxFieldChars is cut (its length noted), and a file that has reached kMaxLogBytes is
// moved to log/<name>_log.1.txt (replacing the one before) and begun afresh.
namespace modErrorLog {
constexpr qsizetype kMaxFieldChars = 8 * 1024;
constexpr qint64 kMaxLogBytes = 1024 * 1024;

// Appends one entry. Returns false when it was written, true when writing failed (as callers expect).
bool LogError(const QString &logName, const QString &place, const QString &displayedText, const QString &longMessage);
// The log file's path relative to the base folder: "log/<name>_log.txt".
QString GetLogFileName(const QString &logName);
// The previous generation of a log file: "<name>_log.1.txt" beside "<name>_log.txt".
QString RotatedLogFileName(const QString &path);
QString ReplaceInvalidFileNameChars(const QString &text);
bool FolderExists(const QString &path);
// True when the creation failed.
bool CreateFolder(const QString &path);
// Opens the file for appending: up to 31 attempts, each failed one followed by a pause of 10 to 59 ms
// (another process may hold the file). Null when every attempt failed.
std::unique_ptr<QFile> OpenLogForAppend(const QString &path);
// The entry's text, CR LF line ends, for a given time.
QString entryText(const QString &when, const QString &application, const QString &place,
                  const QString &displayedText, const QString &longMessage);

// Creates an object through `factory` (a late-bound or D-Bus object, named by `progId`). When it
// cannot be created: a stop box "Could not create the instance for: " + progId, then the program ends.
QObject *CreateInstance(const QString &progId, const std::function<QObject *()> &factory);
// The same with the reason the factory gives (`why`, for instance what the server process said
// before it ended); the box shows it, with any command that mends it, below the first line
// (StartFailure::show).
QObject *CreateInstance(const QString &progId, const std::function<QObject *(QString *why)> &factory);

// Test hooks: the pause between open attempts, and how the program ends in CreateInstance.
void setPauseFunction(std::function<void(int ms)> pause);
void setExitFunction(std::function<void(int code)> exit);
void resetHooks();
}
