#include "WindowPlacement.h"
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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
}

namespace WindowPlacement {
void place(QWidget *window, const QRect &client)
{
    window->setGeometry(client);
    keepOnScreen(window);
    if (!window->isVisible())
        new OnFirstExpose(window, window->geometry());
}

void keepOnScreen(QWidget *window) { keep(window, window->geometry()); }
}
