#include "CaptureFile.h"
#include "TxtFile.h"

// The capture files share the program's one current text file with the other text writers.
namespace CaptureFile {
bool OpenNew(const QString &path) { return TxtFile::OpenTextFileNew(path); }

bool OpenAppend(const QString &path)
{
    if (TxtFile::OpenTextFileAppend(path))
        return true;
    Close();
    return false;
}

bool WriteLine(const QString &line) { return TxtFile::WriteTextLine(line); }

void Close()
{
    if (TxtFile::CurrentTextFile())
        TxtFile::CloseTextFile();
}

bool IsOpen() { return TxtFile::CurrentTextFile() != nullptr; }

bool Clear(const QString &path) { return TxtFile::ClearTextFile(path); }
}
