// The site manager's queue window as the program assembles it, on a real X server with a window
// manager: opened by View Queue at the main window's place, it cannot be moved.
#include "SiteManagerOnADisplay.h"
#include "frmPollingQueue.h"
#include <QPushButton>

class QueueWindowOnADisplay : public SiteManagerOnADisplay {
protected:
    void SetUp() override
    {
        SiteManagerOnADisplay::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        program->window.enableStartupButtons(); // as the start-up does once it is done
    }
};

// View Queue: the queue window's frame at the main window's, offering minimising but no moving; a
// title-bar drag leaves it there.
TEST_F(QueueWindowOnADisplay, TheQueueWindowOpensAtTheMainWindowsPlaceAndCannotBeMoved)
{
    const QRect main = RealDisplay::placed(&program->window);
    EXPECT_TRUE(RealDisplay::click(program->window.cmdViewQueue));
    frmPollingQueue *queue = program->queueWindow.get();
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return queue->isVisible() && RealDisplay::shown(queue); }, 20000))
        << RealDisplay::screenshot(QStringLiteral("queue-window-not-opened")).toStdString();
    EXPECT_EQ(RealDisplay::placed(queue).topLeft(), main.topLeft())
        << RealDisplay::rectText(RealDisplay::frame(queue)).toStdString() << " main " << RealDisplay::rectText(main).toStdString();
    RealDisplay::expectFixed(queue, true, QStringLiteral("queue-window-dragged"));
    queue->close();
}
