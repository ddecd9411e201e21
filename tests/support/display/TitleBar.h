#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// What a person clicks on a window's title bar, for a window of this process or of another one
// (its X window id), on the display tests' X server with openbox and its default theme.
namespace TitleBar {
// The window with its frame on the screen; empty when the X server does not know the window.
QRect frame(quint32 window);
// The middle of the title bar's close box (the last button on the right); null while the window
// manager has not framed the window.
QPoint closeBox(quint32 window);
// `clicks` left clicks on the close box, `gapMs` apart (two at 120 ms: a double click).
bool clickCloseBox(quint32 window, int clicks = 1, int gapMs = 120);
// Whether the window's client area on the screen shows more than one colour (its program drew it).
bool painted(quint32 window);
// The visible top-level windows of a process whose title matches the regular expression, newest
// last; empty while there is none.
QList<quint32> windowsOf(qint64 pid, const QString &title = QString());
}
