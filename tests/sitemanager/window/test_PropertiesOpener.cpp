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
    void addDepot()
    {
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [DispType], [Site Set Up Collected], [Connection Type])"
                         " VALUES (5, 'Depot', '4', '0', -1, '1')"));
    }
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

// Esc in the dialog closes it as Close does: the hidden main window comes back and a new opening
// makes a new dialog.
TEST_F(SiteManagerProperties, EscBringsTheMainWindowBack)
{
    addDepot();
    main.show();
    SiteManagerPropertiesOpener opener(controller.state, &main);
    QPointer<frmProperties> dlg = OpenSiteProperties(opener, 5);
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg && dlg->dialogFilled(); }, 20000));
    ASSERT_FALSE(main.isVisible());
    QTest::keyClick(dlg.data(), Qt::Key_Escape);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(opener.dialog(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.isNull(); }, 5000)) << "deleted once closed";
    frmProperties *again = OpenSiteProperties(opener, 5);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(main.isVisible());
}

// A dialog closed before its queued first activation ran goes with its opener: nothing of it is
// left to call an opener that is gone.
TEST_F(SiteManagerProperties, AClosedDialogDoesNotOutliveItsOpener)
{
    addDepot();
    main.show();
    QPointer<frmProperties> dlg;
    {
        SiteManagerPropertiesOpener opener(controller.state, &main);
        dlg = OpenSiteProperties(opener, 5);
        ASSERT_NE(dlg, nullptr);
        dlg->close();
        EXPECT_TRUE(main.isVisible());
    }
    EXPECT_TRUE(dlg.isNull());
    delete dlg.data(); // before the mend: keep the rest of the binary alive
    QTest::qWait(20);
}
