#pragma once
#include <QFont>
#include <QString>

class QPushButton;
class QTreeWidget;
class QWidget;

// Helpers of the site manager's fixed-layout windows: controls placed in twips as designed, the
// design fonts, and the Help buttons.
namespace WindowDesign {
// Names the control and gives it its place and size (twips) in `parent`.
QWidget *place(QWidget *w, const char *name, int left, int top, int width, int height, QWidget *parent);
template <class W> W *placed(W *w, const char *name, int left, int top, int width, int height, QWidget *parent)
{
    place(w, name, left, top, width, height, parent);
    return w;
}
QFont arial(double points);
// A button with a text of the string table.
QPushButton *button(const char *name, int text, QWidget *parent);
// The Help button's work: the key F1 sent to the window (its help topic).
void sendHelpKey(QWidget *window);
// Each column of the list at least as wide as its header and its widest text.
void widenColumnsToText(QTreeWidget *list);
}
