/*
 * Fixes a window's frame in two layers: Qt window flags and the layout constraint at once, X
 * properties whenever the window is shown. When moving is forbidden or a choice about minimising
 * is made, apply attaches a filter object that the window owns. On a show event under the xcb
 * platform the filter writes the hints through the application's own X connection. Without
 * OMBRIX_HAVE_XCB the writing step is empty and the Qt part alone takes effect.
 */
#include "FixedWindow.h"
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QWidget>
#ifdef OMBRIX_HAVE_XCB
#include <xcb/xcb.h>
#include <cstdlib>
#include <cstring>
#endif

namespace {
#ifdef OMBRIX_HAVE_XCB
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // The 0 lets the server create a name it does not know yet. Waiting for the reply costs a
    // round trip; a failed request gives null, which becomes XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return a;
}

// The Motif window manager hints: close (with moving and minimising where allowed; never resizing
// or maximising); border, title and menu. A window never minimised is typed as a toolbar window.
void writeHints(QWidget *window, FixedWindow::Moving moving, FixedWindow::Minimising minimising)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *c = x11->connection();
    const xcb_window_t id = xcb_window_t(window->winId());
    if (moving == FixedWindow::NotMovable || minimising != FixedWindow::AsWindowManager) {
        const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
        if (motif == XCB_ATOM_NONE)
            return;
        enum : uint32_t { HintFunctions = 1, HintDecorations = 2, FuncMove = 4, FuncMinimise = 8, FuncClose = 32,
                          DecorBorder = 2, DecorTitle = 8, DecorMenu = 16, DecorMinimise = 32 };
        const bool minimise = minimising == FixedWindow::Minimise;
        const uint32_t functions = FuncClose | (moving == FixedWindow::Movable ? FuncMove : 0) | (minimise ? FuncMinimise : 0);
        const uint32_t decorations = DecorBorder | DecorTitle | DecorMenu | (minimise ? DecorMinimise : 0);
        // NotMovable with AsWindowManager gives functions 32 and decorations 2 + 8 + 16 = 26, so
        // the array is {3, 32, 26, 0, 0}.
        const uint32_t hints[5] = {HintFunctions | HintDecorations, functions, decorations, 0, 0};
        // 32 is the width of an element in bits and 5 the number of elements; replacing keeps
        // repeated shows from piling up values.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, hints);
    }
    if (minimising == FixedWindow::NoMinimise) {
        const xcb_atom_t type = atom(c, "_NET_WM_WINDOW_TYPE"), toolbar = atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR");
        if (type != XCB_ATOM_NONE && toolbar != XCB_ATOM_NONE)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1, &toolbar);
    }
    // xcb buffers requests, so without the flush the hints could reach the server after the window
    // is mapped.
    xcb_flush(c);
}
#else
void writeHints(QWidget *, FixedWindow::Moving, FixedWindow::Minimising) {}
#endif

// Writes the hints each time the window is shown: created and not yet mapped, the window manager
// reads them when it maps it.
class FixedHints : public QObject {
public:
    FixedHints(QWidget *window, FixedWindow::Moving moving, FixedWindow::Minimising minimising)
        : QObject(window)
        , m_window(window)
        , m_moving(moving)
        , m_minimising(minimising)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && QGuiApplication::platformName() == QLatin1String("xcb"))
            writeHints(m_window, m_moving, m_minimising);
        // False passes the event on: the filter watches and swallows nothing.
        return false;
    }

private:
    QWidget *m_window;
    FixedWindow::Moving m_moving;
    FixedWindow::Minimising m_minimising;
};
}

namespace FixedWindow {
void apply(QWidget *window, Moving moving, Minimising minimising)
{
    const Qt::WindowType type = window->windowType() == Qt::Window ? Qt::Window : Qt::Dialog;
    // CustomizeWindowHint drops Qt's default title bar buttons, so the hints listed here decide
    // alone and no maximise button comes back.
    window->setWindowFlags(type | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                           | (minimising == Minimise ? Qt::WindowMinimizeButtonHint : Qt::WindowType(0)));
    // A window not yet of a fixed size takes its layout's.
    if (QLayout *layout = window->layout(); layout && window->minimumSize() != window->maximumSize())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    // The window is the filter's parent and deletes it. A second call would add a second filter,
    // and both would write on every show.
    if (moving == NotMovable || minimising != AsWindowManager)
        new FixedHints(window, moving, minimising);
}
}
