// A database as the converter leaves it (copied without its references checked): alarm-list rows
// of a group that does not exist, and assignments that differ only in letter case, saved through
// the alarm groups window and the assignment window. Nothing the windows could not load is lost,
// each window tells once what it kept, and only what the user removed goes.
#include "EmailGroupsFixture.h"
#include "EmailTreeDump.h"
#include "MailerWorld.h"
#include "frmAlarmGroups.h"
#include "frmAssignment.h"
#include <QAction>
#include <QCoreApplication>
#include <QPushButton>

namespace {
constexpr int kYes = 6;
}

class ConvertedSetup : public EmailTest {
protected:
    void SetUp() override
    {
        EmailTest::SetUp();
        if (IsSkipped())
            return;
        EmailOverviewLink::setOverview(&overview);
        connectSender();
        using namespace MailerWorld;
        exec("INSERT INTO [Group Setup Information] ([Group ID], [Label]) VALUES (10, 'North')");
        ASSERT_TRUE(addGroup(10, 2) && addSite(100, 10, "Zeta"));
        ASSERT_TRUE(addAlarmType({"02", "05"}, "High Water") && addAlarmType({"02", "01"}, "Low Product"));
        ASSERT_TRUE(addAlarmGroup("Tanks", {{"02", "05"}}) && addEmailGroup("Ops", {{"bob@example.test", "Bob"}}));
        ASSERT_TRUE(exec("PRAGMA foreign_keys = OFF"));
        ASSERT_TRUE(exec("INSERT INTO UserDefinedAlarmList (AlarmGroup, AlarmCategory, AlarmType) VALUES"
                         " ('Pumps', '02', '01'), ('tanks', '02', '01')"));
        ASSERT_TRUE(exec("PRAGMA foreign_keys = ON"));
        for (const char *group : {"Tanks", "tanks", "Pumps"})
            ASSERT_TRUE(pair('S', 100, group, "Ops"));
        ASSERT_TRUE(pair('S', 100, "Tanks", "Ops")); // the same pair twice
        ASSERT_TRUE(pair('G', 2, "Tanks", "Ops"));
    }
    void TearDown() override
    {
        EmailOverviewLink::setOverview(nullptr);
        EmailTest::TearDown();
    }
    QStringList listRows() { return rows("SELECT AlarmGroup, AlarmCategory, AlarmType FROM UserDefinedAlarmList"); }
    QStringList assignRows()
    {
        return rows("SELECT SiteOrGroupType, SiteOrGroupID, AlarmGroup, EmailGroup FROM "
                    "SiteToAlarmGroupToEmailGroupAssociation");
    }
    // The window's own notices (not the access layer's reports) since the last clear.
    QStringList notices() { return env().prompts.filter("could not be loaded"); }
    void select(QTreeWidget *tree, QTreeWidgetItem *node)
    {
        ASSERT_NE(node, nullptr);
        tree->setCurrentItem(node);
    }
    RecordingOverview overview;
};

TEST_F(ConvertedSetup, BothWindowsKeepWhatTheyCouldNotLoadAndDropOnlyWhatWasRemoved)
{
    const QStringList allPairs{"G|2|Tanks|Ops", "S|100|Pumps|Ops", "S|100|Tanks|Ops", "S|100|Tanks|Ops", "S|100|tanks|Ops"};
    {
        // The alarm groups window: Pumps' row has no group and is neither shown nor saved; tanks' row
        // is an alarm of Tanks. Removing High Water from Tanks leaves everything else as it was.
        frmAlarmGroups w;
        w.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(notices().size(), 1);
        EXPECT_TRUE(notices()[0].startsWith("1 stored row(s)")) << notices()[0].toStdString();
        EXPECT_TRUE(notices()[0].contains("UserDefinedAlarmList (Pumps, 02, 01): its group does not exist"));
        EXPECT_TRUE(notices()[0].contains("Save leaves them as they are; only removing, in this window, the group or contact"));
        EXPECT_TRUE(w.cmdSave->toolTip().isEmpty());
        QTreeWidgetItem *tanks = nodeByText(w.trvUserAlarmGroups, "Tanks");
        ASSERT_NE(tanks, nullptr);
        ASSERT_EQ(tanks->childCount(), 2);
        select(w.trvUserAlarmGroups, nodeByText(w.trvUserAlarmGroups, "High Water"));
        env().answer = [](const QString &, int) { return kYes; };
        w.cmdAlarmRemove->click();
        w.cmdSave->click();
        EXPECT_FALSE(w.groupsChanged());
        EXPECT_EQ(listRows(), QStringList({"Pumps|02|01", "tanks|02|01"}));
        EXPECT_EQ(rows("SELECT AlarmGroup FROM UserDefinedAlarmGroups"), QStringList{"Tanks"});
        EXPECT_EQ(assignRows(), allPairs);
        // Told once: a second save says nothing more.
        w.cmdGroupAdd->click();
        w.cmdSave->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(notices().size(), 1);
        EXPECT_EQ(rows("SELECT AlarmGroup FROM UserDefinedAlarmGroups").size(), 2);
        EXPECT_EQ(listRows(), QStringList({"Pumps|02|01", "tanks|02|01"}));
        EXPECT_EQ(assignRows(), allPairs);
    }
    {
        // The assignment window: "Tanks" and "tanks" are two pairs under the site. Removing the
        // "tanks" pair removes that row alone; the twice-stored pair and the others stay.
        env().prompts.clear();
        frmAssignment w;
        w.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(notices().isEmpty()) << env().prompts.join('\n').toStdString();
        QStringList site;
        for (const QString &line : dumpTree(w.trvSiteCopy))
            if (line.startsWith("      A") || line.startsWith("        E"))
                site << line.simplified().section(' ', 1);
        EXPECT_EQ(site, QStringList({"Pumps", "Ops", "Tanks", "Ops", "tanks", "Ops"}));
        QTreeWidgetItem *twin = nullptr;
        for (QTreeWidgetItemIterator it(w.trvSiteCopy); *it; ++it)
            if ((*it)->text(0) == "tanks")
                twin = (*it)->child(0);
        select(w.trvSiteCopy, twin);
        w.mnuAlarmEmailRemove->trigger();
        w.cmdSave->click();
        EXPECT_FALSE(w.changed());
        const QStringList kept{"G|2|Tanks|Ops", "S|100|Pumps|Ops", "S|100|Tanks|Ops", "S|100|Tanks|Ops"};
        EXPECT_EQ(assignRows(), kept);
        EXPECT_NE(nodeByText(w.trvSiteCopy, "Tanks"), nullptr);
        // Binding Tanks and Ops to all sites again, which they are, and saving changes nothing.
        select(w.trvSiteCopy, nodeByKey(w.trvSiteCopy, "G2"));
        select(w.trvUserAlarmGroups, nodeByText(w.trvUserAlarmGroups, "Tanks"));
        select(w.trvUserEmailGroup, nodeByText(w.trvUserEmailGroup, "Ops"));
        w.cmdAdd->click();
        ASSERT_TRUE(w.cmdSave->isEnabled());
        w.cmdSave->click();
        EXPECT_EQ(assignRows(), kept);
        w.close();
    }
    EXPECT_EQ(listRows(), QStringList({"Pumps|02|01", "tanks|02|01"}));
}
