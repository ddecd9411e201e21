#pragma once
#include <QString>

// Temporary files, file deletion, the yielding wait and the development switch.
namespace General {
// The system's temporary folder, ending in '/'.
QString GetTempFolder();
// Creates a new empty file with a unique name in the temporary folder (or in `folder`) and returns
// its path; the caller deletes it. Two calls never return the same name. Empty on failure.
QString CreateUniqueTempFile(const QString &prefix = QStringLiteral("ombrix"), const QString &folder = QString());
// Deletes the file when a plain file of that path exists; failures are ignored.
void DeleteFileIfExists(const QString &path);
// Returns after `seconds` of elapsed time, letting the program's events run (30 ms sleeps between tests).
void WaitSeconds(qint16 seconds);
inline bool IsDevelopmentMode() { return false; }
}

// The modem set-up commands not yet sent, taken from the front one at a time.
namespace ModemConnectionString {
extern QString ModemSetupString;
// Removes the next command from the front of ModemSetupString and returns it.
QString GetNextModemCommand();
}
