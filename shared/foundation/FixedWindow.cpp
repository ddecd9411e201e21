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
// The Motif window manager hints: close only (no move, resize, minimise or maximise); border,
// title and menu.
void writeNotMovableHints(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *c = x11->connection();
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    if (!atom)
        return;
    enum : uint32_t { HintFunctions = 1, HintDecorations = 2, FuncClose = 32, DecorBorder = 2, DecorTitle = 8, DecorMenu = 16 };
    const uint32_t hints[5] = {HintFunctions | HintDecorations, FuncClose, DecorBorder | DecorTitle | DecorMenu, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom->atom, atom->atom, 32, 5, hints);
    std::free(atom);
    xcb_flush(c);
}
#else
void writeNotMovableHints(QWidget *) {}
#endif

// Writes the hints each time the window is shown: created and not yet mapped, the window manager
// reads them when it maps it.
class NotMovableHints : public QObject {
public:
    explicit NotMovableHints(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && QGuiApplication::platformName() == QLatin1String("xcb"))
            writeNotMovableHints(m_window);
        return false;
    }

private:
    QWidget *m_window;
};
}

namespace FixedWindow {
void apply(QWidget *window, Moving moving)
{
    window->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (QLayout *layout = window->layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    if (moving == NotMovable)
        new NotMovableHints(window);
}
}
