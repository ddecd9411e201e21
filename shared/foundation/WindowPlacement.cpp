#include "WindowPlacement.h"
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
// Keeps the window on the screen once, when it is first exposed: the window manager has framed it.
class OnFirstExpose : public QObject {
public:
    explicit OnFirstExpose(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->winId();
        if (QWindow *w = window->windowHandle())
            w->installEventFilter(this);
        else
            deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_window->windowHandle() == watched && m_window->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            QPointer<QWidget> w = m_window;
            QTimer::singleShot(0, m_window, [w] {
                if (w)
                    WindowPlacement::keepOnScreen(w);
            });
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window;
};
}

namespace WindowPlacement {
void place(QWidget *window, const QRect &client)
{
    window->setGeometry(client);
    keepOnScreen(window);
    if (!window->isVisible())
        new OnFirstExpose(window);
}

void keepOnScreen(QWidget *window)
{
    if (window->isMaximized() || window->isFullScreen())
        return;
    const QScreen *s = window->screen();
    if (!s)
        return;
    const QRect free = s->availableGeometry();
    const QSize frame = window->frameGeometry().size() - window->size();
    const QSize outer = window->frameGeometry().size().boundedTo(free.size());
    if (outer != window->frameGeometry().size())
        window->resize(outer - frame);
    QRect f = window->frameGeometry();
    f.moveLeft(qBound(free.left(), f.left(), free.right() + 1 - f.width()));
    f.moveTop(qBound(free.top(), f.top(), free.bottom() + 1 - f.height()));
    if (f.topLeft() != window->frameGeometry().topLeft())
        window->move(f.topLeft());
}
}
