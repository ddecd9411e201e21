#pragma once
#include <QPoint>
#include <QRect>

class QWidget;

// Where a window is put: a stored placement is its client area (what geometry() returns), and the
// whole window, frame included, stays within the screen's free area.
namespace WindowPlacement {
// The client area at `client` (pixels), kept on the screen now and once more when the window is
// first shown on a display (its frame is known only then).
void place(QWidget *window, const QRect &client);
// The whole window within its screen's free area: made smaller first, then moved.
void keepOnScreen(QWidget *window);
// Where the window's frame stands on the screen as the window system has it (the program's own idea,
// QWidget::pos, can lag behind the window manager's placement).
QPoint framePosition(const QWidget *window);
// The window with its frame's top left at `framePos` (as QWidget::move), kept on the screen now and
// once more when it is first shown on a display.
void moveTo(QWidget *window, const QPoint &framePos);
// For every window of the program on a display (dialogs and boxes too; not menus or tool tips):
// each time it is shown, and each time the program moves or resizes it, it comes whole onto the
// screen, frame included, once framed; and shown again after it was hidden it keeps the place it
// had. A program calls it once, after its
// application object is made; offscreen it does nothing.
void watchAll();
// While watchAll watches: the window is shown and its placement is still to come (not yet framed
// and placed, or its last check after that pending).
bool settling(const QWidget *window);
}
