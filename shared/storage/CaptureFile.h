#pragma once
#include <QString>

// The capture files through the program's one current text file (TxtFile). Lines are written in
// Latin-1 with CR LF ends; only one file is open at a time, and opening another closes the one
// still open. A file that cannot be created, opened or written is a storage notice (StorageNotices,
// logged once per run); the callers go on storing rows.
namespace CaptureFile {
// Creates the file (an existing one is replaced) and makes it current.
bool OpenNew(const QString &path);
// Opens an existing file for appending; false (and nothing current) when it does not exist.
bool OpenAppend(const QString &path);
// One line and CR LF into the current file; false when no file is current or the write fails.
// A line whose third character is "I" and that holds no LF has every CR widened to CR LF.
bool WriteLine(const QString &line);
void Close();
bool IsOpen();
// Creates (or empties) a file and closes it at once; the current file is not touched.
bool Clear(const QString &path);
}
