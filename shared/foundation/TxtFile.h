#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

// The one current text file of the program, through which capture files and the site summary
// are written: Latin-1 text, CR LF line ends. Opening another file replaces the current one.
// Each call returns false when the file system refused it (the caller's failure handling applies).
namespace TxtFile {
// The current text file, or null.
QFile *CurrentTextFile();
// Creates the file (an existing one is emptied) and makes it current.
bool OpenTextFileNew(const QString &path);
// Opens an existing file for appending and makes it current; a missing file fails.
bool OpenTextFileAppend(const QString &path);
// Writes the line and CR LF. A line whose third character is "I" and that holds no LF has each
// of its CRs widened to CR LF first. Fails when no file is current.
bool WriteTextLine(const QString &line);
bool WriteTextLine(const QByteArray &line);
inline bool WriteTextLine(const char *line) { return WriteTextLine(QByteArray(line)); }
// Closes and releases the current file; false when there was none.
bool CloseTextFile();
// Creates or empties the file and closes it at once; the current file is not touched.
bool ClearTextFile(const QString &path);
}
