#pragma once

class QWidget;

// A window with a fixed frame: a title and a close button, no maximise button, the size it has
// (no resizing). A QWidget made with Qt::Window stays a top-level window; any other becomes a
// dialog. NotMovable also asks the window manager (on X, through the Motif hints) to offer no
// moving, neither by the title bar nor by the window menu.
namespace FixedWindow {
enum Moving { Movable, NotMovable };
// Beside closing: AsWindowManager asks for no minimise button (a window manager may still offer
// it); Minimise gives one; NoMinimise offers none, also where the window manager ignores the Motif
// hint for it (openbox): there the window is typed as one that is never minimised (a toolbar window,
// with a title and a close button).
enum Minimising { AsWindowManager, Minimise, NoMinimise };
// Call once, before the window is first shown (it sets the window flags).
void apply(QWidget *window, Moving moving, Minimising minimising = AsWindowManager);
}
