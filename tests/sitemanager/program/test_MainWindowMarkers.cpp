#include "MarkersFixture.h"
#include "SiteManagerAssembly.h"
#include "SiteManagerController.h"
#include "frmAlarms.h"
#include "frmSiteSelection.h"
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

// The main window of the assembled program shows the markers of a pass that its controller runs,
// and its buttons open the unviewed-alarms window in its place.
TEST_F(TreeMarkersTest, TheMainWindowShowsThePassAndOpensTheAlarmsWindow)
{
    SiteManagerAssembly program;
    frmSiteSelection &window = program.window;
    SiteManagerController &controller = *program.controller;
    alarm(12, "02", "05");
    controller.RebuildTree();
    controller.CheckForAlarmsAndWarnings();
    const int deep = [&] {
        for (int i = 1; i <= controller.tree.nodeCount(); ++i)
            if (controller.tree.node(i).tag == "S12")
                return i;
        return 0;
    }();
    ASSERT_GT(deep, 0);
    EXPECT_EQ(window.nodeItem(deep)->icon(0).cacheKey() != 0, true);
    EXPECT_EQ(window.nodeItem(deep)->data(0, Qt::UserRole + 1).toInt(), 6);
    EXPECT_EQ(window.nodeItem(2)->data(0, Qt::UserRole + 1).toInt(), 3);
    EXPECT_EQ(window.nodeItem(1)->data(0, Qt::UserRole + 1).toInt(), 4);

    window.show();
    window.cmdViewErrors->setEnabled(true);
    window.cmdViewErrors->click();
    frmAlarms *alarms = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *a = qobject_cast<frmAlarms *>(w); a && a->isVisible())
            alarms = a;
    ASSERT_NE(alarms, nullptr);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(alarms->trvAlarms->topLevelItemCount(), 1);
    alarms->chkAlarms->setChecked(true);
    alarms->cmdClose->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.nodeItem(deep)->data(0, Qt::UserRole + 1).toInt(), 4);
    EXPECT_TRUE(window.cmdSettings->menu() != nullptr);
}
