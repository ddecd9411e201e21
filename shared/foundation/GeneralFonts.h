#pragma once
#include <QString>

class QWidget;
class QListWidget;

// The local-language font ("FSTIMRU.TTF") and the Unicode font ("ARIALUNI.TTF") of the base folder,
// registered with the program's font database; list tab stops.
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
// Gives the window and every control that shows text the local face at 1.1 times its size.
void ApplyLocalFont(QWidget *window);
// Tab stops of a list, in dialog units (a quarter of the average character width).
void SetListTabStops(QListWidget *list, const QList<int> &tabPositions);
}
