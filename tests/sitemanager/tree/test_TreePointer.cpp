// The main window's hourglass is its own: a tree rebuild on the tick ends it and leaves the busy
// pointer of another window (a properties save under way) in place.
#include "SiteManagerController.h"
#include "TreeCommandsFixture.h"
#include <QApplication>
#include <QTreeWidget>

TEST_F(TreeCommandsTest, ARebuildOnTheTickEndsOnlyTheMainWindowsHourglass)
{
    QApplication::setOverrideCursor(Qt::WaitCursor); // another window is busy
    window.setBusy(true);
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
    controller->state.bTreeRebuildPending = true;
    controller->onTick();
    EXPECT_FALSE(controller->state.bTreeRebuildPending);
    EXPECT_NE(window.cursor().shape(), Qt::WaitCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
