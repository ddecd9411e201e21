/*
 * Registers two font files from the program folder with Qt and keeps their face names in globals.
 * Registration and name reading both need a QGuiApplication; without one the names stay empty.
 */
#include "GeneralFonts.h"
#include "Paths.h"
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>

namespace {
bool g_localLoaded = false;
bool g_unicodeLoaded = false;
}

namespace General {
QString LocalFontName;
QString UnicodeFontName;

bool LocalFontLoaded() { return g_localLoaded; }
bool UnicodeFontLoaded() { return g_unicodeLoaded; }

QString GetFontFaceName(const QString &fontFile)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QString();
    QFile f(fontFile);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // The size of 12 pixels has no effect on the result, since the family name is all that is
    // read.
    const QRawFont font(f.readAll(), 12);
    return font.isValid() ? font.familyName() : QString();
}

QString AddFontFile(const QString &fontFile)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QFontDatabase::addApplicationFont(fontFile);
    return GetFontFaceName(fontFile);
}

void LoadLocalFont()
{
    LocalFontName = AddFontFile(QDir(Paths::programFolder()).filePath(QStringLiteral("FSTIMRU.TTF")));
    // Set even when no name was found: it records the attempt, so LoadDefaultCharset does not load
    // again.
    g_localLoaded = true;
}

void LoadUnicodeFont()
{
    UnicodeFontName = AddFontFile(QDir(Paths::programFolder()).filePath(QStringLiteral("ARIALUNI.TTF")));
    g_unicodeLoaded = true;
}
}
