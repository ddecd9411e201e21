/*
 * Keeps one open file as shared state: an open call sets it, the writes append to it and closing
 * releases it. Its owner is the pointer here, so callers must not delete it or keep it beyond the
 * next open or close.
 */
#include "TxtFile.h"
#include <QFileInfo>

namespace {
std::unique_ptr<QFile> g_current;

bool open(const QString &path, QIODevice::OpenMode mode)
{
    // The old file is closed first, so after a failed open no file is current.
    g_current.reset();
    auto f = std::make_unique<QFile>(path);
    if (!f->open(mode))
        return false;
    g_current = std::move(f);
    return true;
}
}

namespace TxtFile {
QFile *CurrentTextFile() { return g_current.get(); }

bool OpenTextFileNew(const QString &path) { return open(path, QIODevice::WriteOnly | QIODevice::Truncate); }

bool OpenTextFileAppend(const QString &path)
{
    // Append mode would create a missing file, so its existence is checked beforehand.
    if (!QFileInfo(path).isFile()) {
        g_current.reset();
        return false;
    }
    return open(path, QIODevice::WriteOnly | QIODevice::Append);
}

bool WriteTextLine(const QByteArray &line)
{
    if (!g_current)
        return false;
    QByteArray out = line;
    // A line that already has an LF is left alone, as its CR LF pairs would become CR LF LF.
    if (out.size() >= 3 && out.at(2) == 'I' && !out.contains('\n'))
        out.replace("\r", "\r\n");
    out += "\r\n";
    return g_current->write(out) == out.size();
}

bool WriteTextLine(const QString &line) { return WriteTextLine(line.toLatin1()); }

bool CloseTextFile()
{
    if (!g_current)
        return false;
    // Writes are buffered, so a full disk may show only here.
    const bool ok = g_current->flush();
    g_current->close();
    g_current.reset();
    return ok;
}

bool ClearTextFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate);
}
}
