#include "WindowPlacement.h"
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QVariant>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#ifdef OMBRIX_HAVE_XCB
#include <xcb/xcb.h>
#include <cstdlib>
#endif

namespace {
// The client area moved (and first made smaller) so that it stays, with its frame, in `free`.
QRect bounded(QRect client, const QMargins &frame, const QRect &free)
{
    const QSize room = free.size().shrunkBy(frame);
    client.setSize(client.size().boundedTo(room).expandedTo(QSize(1, 1)));
    const QRect outer = client.marginsAdded(frame);
    const int dx = qBound(free.left(), outer.left(), free.right() + 1 - outer.width()) - outer.left();
    const int dy = qBound(free.top(), outer.top(), free.bottom() + 1 - outer.height()) - outer.top();
    return client.translated(dx, dy);
}

QMargins frameOf(const QWidget *window)
{
    const QWindow *w = window->windowHandle();
    return w ? w->frameMargins() : QMargins();
}

// Where the window's frame stands on the screen as the window system has it: the program's own idea
// (frameGeometry) can lag behind the window manager's placement, on a loaded machine for long.
QPoint frameTopLeft(const QWidget *window)
{
#ifdef OMBRIX_HAVE_XCB
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection() && window->windowHandle() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        xcb_connection_t *c = x11->connection();
        const xcb_window_t id = xcb_window_t(window->winId());
        if (const xcb_setup_t *setup = xcb_get_setup(c)) {
            const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
            xcb_translate_coordinates_reply_t *t =
                xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
            if (t) {
                const QMargins m = frameOf(window);
                const QPoint at(t->dst_x - m.left(), t->dst_y - m.top());
                std::free(t);
                return at;
            }
        }
    }
#endif
    return window->frameGeometry().topLeft();
}

void keep(QWidget *window, const QRect &client)
{
    const QScreen *s = window->screen();
    if (!s || window->isMaximized() || window->isFullScreen())
        return;
    const QRect r = bounded(client, frameOf(window), s->availableGeometry());
    if (r != window->geometry())
        window->setGeometry(r);
}

// Once the window is first exposed the window manager has framed it: the placement asked for is
// kept on the screen with the frame it got.
class OnFirstExpose : public QObject {
public:
    OnFirstExpose(QWidget *window, const QRect &client)
        : QObject(window)
        , m_window(window)
        , m_client(client)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Its native window is the one it is shown in (a child such as a web view may have made
        // it anew before).
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            if (QWindow *w = m_window->windowHandle())
                w->installEventFilter(this);
            return false;
        }
        if (event->type() == QEvent::Expose && m_window->windowHandle() == watched && m_window->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            QPointer<QWidget> w = m_window;
            const QRect client = m_client;
            QTimer::singleShot(0, m_window, [w, client] {
                if (w && w->geometry().size() == client.size())
                    keep(w, client);
            });
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window;
    QRect m_client;
};

// Every shown window of the program: onto the screen once framed, and back at its place when shown
// again after a hide.
class AllWindows : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Hide:
            // Its frame's last place while it was mapped: once unmapped the window manager may have
            // handed it back to the root window already, at a place that depends on its gravity.
            if (QWidget *w = window(watched, event); w && w->property(kFramed).toBool()) {
                w->setProperty(kHiddenAt, w->property(kFrameAt));
                w->setProperty(kHiddenPos, w->pos());
            }
            break;
        case QEvent::Show:
            if (QWidget *w = window(watched, event)) {
                w->setProperty(kPending, true);
                // At the place the program gave it before it was framed; else back where it was
                // hidden, unless the program placed it anew meanwhile.
                const QVariant at = w->property(kHiddenAt), hiddenPos = w->property(kHiddenPos), placed = w->property(kPlaceAt);
                w->setProperty(kHiddenAt, QVariant());
                w->setProperty(kHiddenPos, QVariant());
                w->setProperty(kPlaceAt, QVariant());
                if (placed.isValid() && w->pos() == placed.toPoint())
                    w->setProperty(kReturnTo, placed);
                else
                    w->setProperty(kReturnTo, at.isValid() && w->pos() == hiddenPos.toPoint() ? at : QVariant());
            }
            break;
        case QEvent::Move:
            // Moved by the window manager or a person's drag too.
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->isWindow() && w->isVisible()
                                                            && w->property(kFramed).toBool() && !w->property(kPending).toBool())
                remember(w, frameTopLeft(w));
            [[fallthrough]];
        case QEvent::Resize:
            // The program moved or resized a framed window: whole on the screen again.
            if (QWidget *w = window(watched, event); w && w->isVisible() && w->property(kFramed).toBool()
                                                     && !w->property(kPending).toBool()) {
                w->setProperty(kPending, true);
                settle(w, 1, true);
            }
            break;
        case QEvent::Expose:
            if (auto *handle = qobject_cast<QWindow *>(watched); handle && handle->isExposed())
                framed(handle);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static constexpr const char *kFramed = "ombrixFramed", *kHiddenAt = "ombrixHiddenAt", *kPending = "ombrixPending",
                                *kReturnTo = "ombrixReturnTo", *kHiddenPos = "ombrixHiddenPos", *kFrameAt = "ombrixFrameAt";

    // Where the frame of a shown, framed window stands (or was just sent).
    static void remember(QWidget *w, const QPoint &at) { w->setProperty(kFrameAt, at); }

public:
    static constexpr const char *kPlaceAt = "ombrixPlaceAt", *kCheckAgain = "ombrixCheckAgain";
    static bool settling(const QWidget *w)
    {
        return w->isVisible() && (!w->property(kFramed).toBool() || w->property(kPending).toBool() || w->property(kCheckAgain).toBool());
    }
    static inline bool watching = false;

private:

    // A top-level window or dialog shown or hidden by the program (not by the window manager).
    static QWidget *window(QObject *watched, QEvent *event)
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !w->isWindow() || event->spontaneous())
            return nullptr;
        const Qt::WindowType type = w->windowType();
        return type == Qt::Window || type == Qt::Dialog ? w : nullptr;
    }

    static void framed(QWindow *handle)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->windowHandle() != handle || !w->property(kPending).toBool())
                continue;
            w->setProperty(kPending, false);
            settle(w, 0, false);
        }
    }

    // The frame from `from` (its top left) whole on the screen's free area, set through the native
    // window where the window system has it elsewhere.
    static void placeFrame(QWidget *p, const QPoint &from)
    {
        const QScreen *screen = p->screen();
        if (!screen || p->isMaximized() || p->isFullScreen() || !p->windowHandle()) {
            remember(p, frameTopLeft(p));
            return;
        }
        const QMargins m = frameOf(p);
        const QRect client = bounded(QRect(from + QPoint(m.left(), m.top()), p->size()), m, screen->availableGeometry());
        if (client.size() != p->size())
            p->resize(client.size());
        const QPoint to = client.topLeft() - QPoint(m.left(), m.top());
        if (frameTopLeft(p) != to)
            p->windowHandle()->setFramePosition(to);
        remember(p, to);
    }

    // Once the window manager has framed the window (its frame is known, or it gives none after a
    // while): at the place asked for (or where the program moved it, or where the window system put
    // it), whole on the screen. The program's own idea of the place serves only for its own moves: it
    // can lag behind the window system's.
    static void settle(QWidget *w, int tries, bool programMoved)
    {
        QPointer<QWidget> p = w;
        QTimer::singleShot(tries == 0 ? 0 : 50, w, [p, tries, programMoved] {
            if (!p)
                return;
            if (!p->isVisible()) {
                p->setProperty(kPending, false);
                return;
            }
            if (frameOf(p).isNull() && tries < 10) {
                settle(p, tries + 1, programMoved);
                return;
            }
            const QVariant back = p->property(kReturnTo);
            p->setProperty(kReturnTo, QVariant());
            placeFrame(p, back.isValid() ? back.toPoint() : programMoved ? p->frameGeometry().topLeft() : frameTopLeft(p));
            p->setProperty(kFramed, true);
            p->setProperty(kPending, false);
            // The window manager may still place it after it was framed: once more a little later.
            p->setProperty(kCheckAgain, true);
            QTimer::singleShot(300, p, [p] {
                if (!p)
                    return;
                if (p->isVisible())
                    placeFrame(p, frameTopLeft(p));
                p->setProperty(kCheckAgain, false);
            });
        });
    }
};
}

namespace WindowPlacement {
void moveTo(QWidget *window, const QPoint &framePos)
{
    window->move(framePos);
    keepOnScreen(window);
    if (window->isVisible())
        return;
    // Its frame is known only once it is framed: then its frame goes to the place asked for, whole on
    // the screen.
    if (AllWindows::watching)
        window->setProperty(AllWindows::kPlaceAt, window->pos());
    else
        new OnFirstExpose(window, window->geometry());
}

void watchAll()
{
    if (!qApp || QGuiApplication::platformName() == QLatin1String("offscreen") || QGuiApplication::platformName() == QLatin1String("minimal"))
        return;
    static AllWindows *watcher = nullptr;
    if (watcher)
        return;
    watcher = new AllWindows(qApp);
    qApp->installEventFilter(watcher);
    AllWindows::watching = true;
}

void place(QWidget *window, const QRect &client)
{
    window->setGeometry(client);
    keepOnScreen(window);
    if (!window->isVisible())
        new OnFirstExpose(window, window->geometry());
}

void keepOnScreen(QWidget *window) { keep(window, window->geometry()); }

QPoint framePosition(const QWidget *window) { return frameTopLeft(window); }

bool settling(const QWidget *window) { return AllWindows::watching && AllWindows::settling(window); }
}
