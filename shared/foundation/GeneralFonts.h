#pragma once
#include <QString>

// The local-language font ("FSTIMRU.TTF") and the Unicode font ("ARIALUNI.TTF") of the base folder,
// registered with the program's font database. Windows take them through GeneralFontWidgets.h.
namespace General {
extern QString LocalFontName;
extern QString UnicodeFontName;
bool LocalFontLoaded();
bool UnicodeFontLoaded();
void LoadLocalFont();
void LoadUnicodeFont();
// Registers the font file for this program and returns its face name (empty when it is no font).
QString AddFontFile(const QString &fontFile);
// The face name of a font file, without registering it; empty when it cannot be read as a font.
QString GetFontFaceName(const QString &fontFile);
}
