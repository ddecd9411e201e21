/*
 * Works by path alone and keeps no state between calls, so the size is looked up afresh each time.
 */
#include "LogRotation.h"
#include <QFile>
#include <QFileInfo>

namespace LogRotation {
QString previousGeneration(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // A name like ".trc" is all suffix to QFileInfo, so it becomes ".trc.1", not ".1.trc".
    if (suffix.isEmpty() || info.fileName() == QLatin1Char('.') + suffix)
        return path + QStringLiteral(".1");
    return path.left(path.size() - suffix.size() - 1) + QStringLiteral(".1.") + suffix;
}

bool rotateWhenFull(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (maxBytes <= 0 || !info.exists() || info.size() < maxBytes)
        return false;
    const QString old = previousGeneration(path);
    // QFile::rename does not replace an existing file, so the older generation goes first.
    QFile::remove(old);
    // Another program writing the same log may have moved it first: its new file is used then.
    return QFile::rename(path, old);
}

QString bounded(const QString &text, qsizetype maxChars)
{
    if (text.size() <= maxChars)
        return text;
    return text.left(maxChars) + QStringLiteral(" ... (%1 characters in all)").arg(text.size());
}
}
