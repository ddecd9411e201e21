// Where a window comes back when shown again, on a real X server with a window manager.
#include "OmbrixFixture.h"
#include "RealDisplay.h"
#include "WindowPlacement.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

namespace {
std::string text(const QRect &r) { return RealDisplay::rectText(r).toStdString(); }
std::string text(const QPoint &p) { return text(QRect(p, QSize(0, 0))); }

// Holds the program at a window's hide until the window manager has let the window go: a loaded
// machine where the window manager is quicker than the program.
class SlowAtHide : public QObject {
public:
    explicit SlowAtHide(QWidget *window)
        : m_window(window)
    {
        qApp->installEventFilter(this); // the last filter installed runs first
    }
    ~SlowAtHide() override { qApp->removeEventFilter(this); }
    bool heldUntilLetGo = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Hide) {
            QElapsedTimer t;
            t.start();
            while (!RealDisplay::letGo(m_window) && t.elapsed() < 20000) {}
            heldUntilLetGo = RealDisplay::letGo(m_window);
        }
        return false;
    }

private:
    QWidget *m_window;
};
}

class WindowPlacementOnADisplay : public OmbrixTest {};

// Shown again, a window the program placed returns to its frame's place, also when the window
// manager let it go before the program saw its hide; each time, not drifting by its frame.
TEST_F(WindowPlacementOnADisplay, AWindowShownAgainReturnsWhereItsFrameWas)
{
    REQUIRE_REAL_DISPLAY();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Shown again"));
    window.resize(300, 200);
    WindowPlacement::moveTo(&window, QPoint(200, 150));
    window.show();
    const QRect first = RealDisplay::placed(&window);
    EXPECT_EQ(text(first.topLeft()), text(QPoint(200, 150)));
    SlowAtHide slow(&window);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        window.hide();
        EXPECT_TRUE(slow.heldUntilLetGo);
        window.show();
        EXPECT_EQ(text(RealDisplay::placed(&window)), text(first));
    }
    // A person's drag is where it comes back to next.
    const QPoint grip = RealDisplay::titleBar(&window);
    ASSERT_TRUE(RealDisplay::drag(grip, grip + QPoint(120, 80),
                                  [&] { return RealDisplay::frame(&window).topLeft() == first.topLeft() + QPoint(120, 80); }));
    const QRect dragged = RealDisplay::placed(&window);
    window.hide();
    window.show();
    EXPECT_EQ(text(RealDisplay::placed(&window)), text(dragged));
}
