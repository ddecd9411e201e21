#include "modTabulonSupport.h"
#include "Paths.h"
#include "modFileOps.h"
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {
struct Kept {
    QString folder; // empty: the program folder
    std::optional<bool> installed;
    std::optional<QString> basePath;
    std::optional<QString> txtFilesPath;
};

Kept &kept()
{
    static Kept k;
    return k;
}

QString lookFolder()
{
    return kept().folder.isEmpty() ? Paths::programFolder() : kept().folder;
}

// The path as written (commas and backslashes are characters of it), with a closing '/'.
QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
}

namespace modTabulonSupport {
bool IsTabulonInstalled()
{
    if (!kept().installed)
        kept().installed = QFileInfo(QDir(lookFolder()).filePath(kIniFile)).isFile();
    return *kept().installed;
}

QString GetTabulonBasePath()
{
    if (!kept().basePath) {
        const QString ini = QDir(lookFolder()).filePath(kIniFile);
        // Read as written: the settings reader would cut a value at a comma and turn backslash
        // sequences into control characters.
        QString base = modINIfile::ReadINIValue(QStringLiteral("local"), QStringLiteral("basepath"), QString(), ini);
        // A relative base path counts from the program folder.
        if (base.isEmpty())
            base = lookFolder();
        else if (QDir::isRelativePath(base))
            base = QDir(lookFolder()).filePath(base);
        kept().basePath = withSlash(base);
    }
    return *kept().basePath;
}

QString GetTabulonTxtFilesPath()
{
    if (!kept().txtFilesPath)
        kept().txtFilesPath = GetTabulonBasePath() + QStringLiteral("txtfiles/");
    return *kept().txtFilesPath;
}

void resetForTest(const QString &folder)
{
    kept() = Kept{};
    kept().folder = folder;
}
}
