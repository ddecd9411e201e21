#pragma once

class QWidget;

// A window with a fixed dialog frame: a title and a close button, no minimise or maximise button,
// the size it has (no resizing). NotMovable also asks the window manager (on X, through the Motif
// hints) to offer no moving.
namespace FixedWindow {
enum Moving { Movable, NotMovable };
// Call once, before the window is first shown (it sets the window flags).
void apply(QWidget *window, Moving moving);
}
