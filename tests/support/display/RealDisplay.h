#pragma once
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class frmModelessMsgbox;

// The private X server of a display test binary (Xvfb with a window manager, started by its main):
// what a person does there (keys and clicks through the X server, xdotool), what the window
// manager makes of a window, and screenshots of the whole screen.
namespace RealDisplay {
// Set by the main: the display is up, or why not (`absent`: Xvfb is not installed).
void setUp(const QString &display);
void setMissing(const QString &why, bool absent);
bool up();
bool absent();
QString why();
// The real message box window answers, not the test fixture's script (its handler is dropped).
void useRealBoxes();

// A key press and release through the X server to the window that has the focus ("Return", "space").
bool key(const QString &keysym);
// A left click at the middle of the widget (or at `at` in it), the pointer moved there first.
bool click(const QWidget *widget);
bool clickAt(const QWidget *widget, const QPoint &at);
// Returns once the program has handled what the X server sent it so far (keys and clicks sent
// before): a round trip to the X server, then the events that came before its answer.
void sync();
// A left-button drag through the X server: pressed at `from`, moved in steps to `to` (screen
// pixels) and released; with `arrived`, held at `to` until it holds (false when it did not within
// `ms`).
bool drag(const QPoint &from, const QPoint &to, const std::function<bool()> &arrived = {}, int ms = 20000);
// The middle of the window's title bar on the screen (its frame above its client area).
QPoint titleBar(const QWidget *window);
// Returns once the window manager has handled every input sent before (it answers a request of the
// test after all that came first); false when it did not within `ms`.
bool windowManagerDone(int ms = 20000);
// Whether the window manager has let the window go: its native window is a child of the root
// window again (after the program unmapped it).
bool letGo(const QWidget *window);
// The frame once the window manager and the program's placement are done with the window (a loaded
// machine may frame and place a window well after it is shown).
QRect placed(const QWidget *window);
// A fixed window (a test's expectations): the window manager offers no moving, resizing or
// maximising, minimising only where `minimise` says, and a drag of its title bar leaves it where it
// is; then a screenshot `shot`.
void expectFixed(const QWidget *window, bool minimise, const QString &shot);
// The window's actions the window manager offers (_NET_WM_ALLOWED_ACTIONS, without the prefix:
// "MOVE", "MINIMIZE", ...).
QStringList allowedActions(const QWidget *window);
// The window with its frame on the screen (the client area and the frame extents the window
// manager reports).
QRect frame(const QWidget *window);
// "x,y wxh" of a rectangle and "wxh" of the primary screen, for failure messages.
QString rectText(const QRect &r);
QString screenText();
// The client area on the screen, as the X server has it.
QRect client(const QWidget *window);
// The whole screen saved as <build>/screenshots/<name>.png; the path, empty when it failed.
QString screenshot(const QString &name);
// Once a message box is open and on the screen, `answer` works it through the X server (a key, a
// click), after a screenshot named `shot`. A box still open `ms` later is answered through its first
// button so that the test goes on, and the test fails: the box took no input.
void answerBox(std::function<void(frmModelessMsgbox *)> answer, const QString &shot, int ms = 8000);
// Runs `action` from the event loop once `condition` holds (checked every 10 ms, in whatever loop
// runs then, a dialog's exec() too); the test fails when it does not hold within `ms`.
void when(std::function<bool()> condition, std::function<void()> action, int ms = 15000);
// Whether the window is on the screen (mapped and exposed) and, with `focused`, has the focus.
bool shown(const QWidget *window, bool focused = false);
// Runs the event loop until `condition` holds or `ms` pass.
bool waitUntil(const std::function<bool()> &condition, int ms = 10000);
}

// At the start of a test (after the fixture's set-up): skipped without Xvfb, failed when the display
// could not be made; then the real message boxes.
#define REQUIRE_REAL_DISPLAY()                                                                                         \
    do {                                                                                                               \
        if (!RealDisplay::up()) {                                                                                      \
            if (RealDisplay::absent())                                                                                 \
                GTEST_SKIP() << RealDisplay::why().toStdString();                                                      \
            FAIL() << RealDisplay::why().toStdString();                                                                \
        }                                                                                                              \
        RealDisplay::useRealBoxes();                                                                                   \
    } while (0)
