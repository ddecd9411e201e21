#pragma once
#include <QString>
#include <QtGlobal>

// Keeps a program log below a size: a file that has reached the limit becomes its one previous
// generation ("x.txt" -> "x.1.txt", "x Zt.trc" -> "x Zt.1.trc"), replacing the one before, and
// the next write begins a new file.
namespace LogRotation {
QString previousGeneration(const QString &path);
// True when the file was moved aside.
bool rotateWhenFull(const QString &path, qint64 maxBytes);
// A text as logged: at most `maxChars` of it, with its full length noted.
QString bounded(const QString &text, qsizetype maxChars);
}
