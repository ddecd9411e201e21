#pragma once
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
}
