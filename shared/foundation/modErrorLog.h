#pragma once
#include <QString>

// The error log: log/<name>_log.txt below the base folder, six lines an entry.
namespace modErrorLog {
// Appends one entry. Returns false when it was written, true when writing failed (as callers expect).
bool LogError(const QString &logName, const QString &place, const QString &displayedText, const QString &longMessage);
// The log file's path relative to the base folder: "log/<name>_log.txt".
QString GetLogFileName(const QString &logName);
QString ReplaceInvalidFileNameChars(const QString &text);
bool FolderExists(const QString &path);
// True when the creation failed.
bool CreateFolder(const QString &path);
// The entry's text, CR LF line ends, for a given time.
QString entryText(const QString &when, const QString &application, const QString &place,
                  const QString &displayedText, const QString &longMessage);
}
