#pragma once
#include <QList>

class QWidget;
class QListWidget;

// The fonts of GeneralFonts.h on windows (the widget library of the foundation).
namespace General {
// Gives the window and every control that shows text the local face at 1.1 times its size.
void ApplyLocalFont(QWidget *window);
// Tab stops of a list, in dialog units (a quarter of the average character width).
void SetListTabStops(QListWidget *list, const QList<int> &tabPositions);
}
