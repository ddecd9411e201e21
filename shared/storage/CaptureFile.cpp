#include "CaptureFile.h"
#include <QFile>
#include <memory>

namespace {
std::unique_ptr<QFile> &current()
{
    static std::unique_ptr<QFile> file;
    return file;
}

bool open(const QString &path, QIODevice::OpenMode mode)
{
    CaptureFile::Close();
    auto f = std::make_unique<QFile>(path);
    if (!f->open(mode))
        return false;
    current() = std::move(f);
    return true;
}
}

namespace CaptureFile {
bool OpenNew(const QString &path) { return open(path, QIODevice::WriteOnly | QIODevice::Truncate); }

bool OpenAppend(const QString &path)
{
    if (!QFile::exists(path)) {
        Close();
        return false;
    }
    return open(path, QIODevice::WriteOnly | QIODevice::Append);
}

bool WriteLine(const QString &line)
{
    QFile *f = current().get();
    if (!f)
        return false;
    QString text = line;
    if (text.size() >= 3 && text.at(2) == QLatin1Char('I') && !text.contains(QLatin1Char('\n')))
        text.replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
    QByteArray bytes = text.toLatin1();
    bytes += "\r\n";
    return f->write(bytes) == bytes.size() && f->flush();
}

void Close()
{
    if (current()) {
        current()->close();
        current().reset();
    }
}

bool IsOpen() { return current() != nullptr; }

bool Clear(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.close();
    return true;
}
}
