#include "CaptureFile.h"
#include "StorageNotices.h"
#include "TxtFile.h"
#include <QFileInfo>

// The capture files share the program's one current text file with the other text writers.
// A file that cannot be written is a storage notice (and logged once); the rows go on.
namespace {
QString currentPath() { return TxtFile::CurrentTextFile() ? TxtFile::CurrentTextFile()->fileName() : QString(); }
}

namespace CaptureFile {
bool OpenNew(const QString &path)
{
    if (TxtFile::OpenTextFileNew(path))
        return true;
    StorageNotices::CaptureFileFailed(path);
    return false;
}

bool OpenAppend(const QString &path)
{
    if (TxtFile::OpenTextFileAppend(path))
        return true;
    Close();
    // A missing file is the append rule's answer (nothing to add to), not a failure.
    if (QFileInfo::exists(path))
        StorageNotices::CaptureFileFailed(path);
    return false;
}

bool WriteLine(const QString &line)
{
    if (TxtFile::WriteTextLine(line))
        return true;
    if (IsOpen())
        StorageNotices::CaptureFileFailed(currentPath());
    return false;
}

void Close()
{
    if (!TxtFile::CurrentTextFile())
        return;
    const QString path = currentPath();
    if (!TxtFile::CloseTextFile())
        StorageNotices::CaptureFileFailed(path);
}

bool IsOpen() { return TxtFile::CurrentTextFile() != nullptr; }

bool Clear(const QString &path)
{
    if (TxtFile::ClearTextFile(path))
        return true;
    StorageNotices::CaptureFileFailed(path);
    return false;
}
}
