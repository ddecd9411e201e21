// The site manager opens the site properties dialog for a site of its tree: the main window
// hidden meanwhile and shown again, a saved rename handed to the tree's next tick.
#include "OmbrixFixture.h"
#include "SiteManagerController.h"
#include "SiteManagerPropertiesOpener.h"
#include "VornListener.h"
#include "frmSiteSelection.h"
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {
class SiteManagerProperties : public OmbrixTest {
protected:
    VornListener wskVorn;
    frmSiteSelection main;
    SiteManagerController controller{main, wskVorn};
};
}

TEST_F(SiteManagerProperties, ARenameSavedInTheDialogRenamesTheTreeNode)
{
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [DispType], [Site Set Up Collected], [Connection Type])"
                     " VALUES (5, 'Depot', '4', '0', -1, '1')"));
    ASSERT_TRUE(exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (2, 2, 5)"));
    controller.state.bVornReady = true;
    controller.state.SecondsUntilRefreshQueue = 100;
    main.setController(&controller);
    controller.RebuildTree();
    QTreeWidgetItem *node = nullptr;
    for (int i = 1; i < 10 && !node; ++i)
        if (main.nodeItem(i) && main.nodeItem(i)->data(0, Qt::UserRole).toString() == "S5") node = main.nodeItem(i);
    ASSERT_NE(node, nullptr);
    main.trvSite->setCurrentItem(node);
    main.show();

    SiteManagerPropertiesOpener opener(controller.state, &main);
    opener.bSiteSettingsSaved = true;
    frmProperties *dlg = OpenSiteProperties(opener, 5);
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([dlg] { return dlg->dialogFilled(); }, 20000));
    EXPECT_FALSE(opener.bSiteSettingsSaved) << "cleared when the dialog loads";
    EXPECT_FALSE(dlg->bConnectedNow());
    EXPECT_EQ(dlg->nCurrentSiteId, 5);
    EXPECT_FALSE(main.isVisible());

    dlg->findChild<QLineEdit *>("txtName")->setText("Depot North");
    dlg->findChild<QPushButton *>("cmdSave")->click();
    EXPECT_TRUE(opener.bSiteSettingsSaved);
    EXPECT_TRUE(controller.state.bSiteSettingsChanged);
    EXPECT_EQ(controller.state.NewSiteLabel, "Depot North");
    dlg->close();
    EXPECT_EQ(opener.dialog(), nullptr);
    EXPECT_TRUE(main.isVisible());

    controller.onTick();
    EXPECT_FALSE(controller.state.bSiteSettingsChanged);
    EXPECT_EQ(node->text(0), "Depot North");
}

// A dialog closed in the same turn as it opened still has its queued start-up work; it goes with
// its opener, so that work never reaches an opener that is gone.
TEST_F(SiteManagerProperties, AClosedDialogGoesWithItsOpener)
{
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [DispType], [Site Set Up Collected], [Connection Type])"
                     " VALUES (5, 'Depot', '4', '0', -1, '1')"));
    main.show();
    QPointer<frmProperties> dlg;
    {
        SiteManagerPropertiesOpener opener(controller.state, &main);
        dlg = OpenSiteProperties(opener, 5);
        ASSERT_FALSE(dlg.isNull());
        dlg->close();
        EXPECT_EQ(opener.dialog(), nullptr);
        EXPECT_FALSE(dlg.isNull()); // its deletion waits for the event loop
    }
    EXPECT_TRUE(dlg.isNull());
    QTest::qWait(50);
}
