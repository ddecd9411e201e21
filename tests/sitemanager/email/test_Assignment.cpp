// The assignment window driven through its trees and buttons on a real database, its save taking
// the configuration lock of the real ombrix_eMS.
#include "EmailFixture.h"
#include "EmailTreeDump.h"
#include "MailerWorld.h"
#include "StringTable.h"
#include "frmAssignment.h"
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {
constexpr int kOK = 1, kCancel = 2, kYes = 6, kNo = 7;
}

// Group 10 "North" with the sites 100 "Zeta" and 70000 "Pier", two alarm groups and two e-mail
// groups with their members.
class Assignment : public EmailTest {
protected:
    void SetUp() override
    {
        EmailTest::SetUp();
        if (IsSkipped())
            return;
        saveServer("127.0.0.1", 9); // mail on; nobody answers there
        connectSender();
        using namespace MailerWorld;
        exec("INSERT INTO [Group Setup Information] ([Group ID], [Label]) VALUES (10, 'North')");
        ASSERT_TRUE(addGroup(10, 2) && addSite(100, 10, "Zeta") && addSite(70000, 10, "Pier"));
        ASSERT_TRUE(addAlarmType({"02", "05"}, "High Water") && addAlarmType({"03", "02"}, "Sensor Water")
                    && addAlarmType({"02", "01"}, "Low Product"));
        ASSERT_TRUE(addAlarmGroup("Tanks", {{"02", "05"}, {"02", "01"}}) && addAlarmGroup("Sensors", {{"03", "02"}}));
        ASSERT_TRUE(addEmailGroup("Ops", {{"bob@example.test", "Bob"}, {"ann@example.test", "Ann"}})
                    && addEmailGroup("Audit", {{"cy@example.test", "Cy"}}));
    }
    void TearDown() override
    {
        window.reset();
        EmailTest::TearDown();
    }
    frmAssignment &open()
    {
        window = std::make_unique<frmAssignment>();
        window->show();
        return *window;
    }
    QStringList table()
    {
        return rows("SELECT SiteOrGroupType, SiteOrGroupID, AlarmGroup, EmailGroup FROM "
                    "SiteToAlarmGroupToEmailGroupAssociation");
    }
    QStringList set() const
    {
        QStringList out;
        for (const clsSiteAlarmEmailAssociation &a : window->assignments().items())
            out << QString("%1|%2|%3|%4").arg(a.SiteOrGroupType).arg(a.SiteOrGroupID).arg(a.AlarmGroup, a.EmailGroup);
        out.sort();
        return out;
    }
    void click(QTreeWidget *tree, QTreeWidgetItem *node)
    {
        ASSERT_NE(node, nullptr);
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        ASSERT_EQ(tree->currentItem(), node);
    }
    void answer(int button) { env().answer = [button](const QString &, int) { return button; }; }
    std::unique_ptr<frmAssignment> window;
};

// The trees and the set from the tables (a pair of a site not in the tree kept, a 32-bit id
// shown); Add at the root stores "G" and 2, Add from pair and member nodes binds their owners;
// Save with the lock held elsewhere and Cancel writes nothing, then Save writes the whole set.
TEST_F(Assignment, AddsPairsAndSavesThemUnderTheLock)
{
    MailerWorld::pair('S', 100, "Tanks", "Ops");
    MailerWorld::pair('S', 999, "Tanks", "Ops");
    MailerWorld::pair('S', 70000, "Sensors", "Audit");
    frmAssignment &w = open();
    EXPECT_EQ(w.windowTitle(), StringTable::text(2536));
    EXPECT_EQ(dumpTree(w.trvSiteCopy), QStringList({"G2 " + StringTable::text(225), "  G10 North", "    S100 Zeta",
                                                    "      A1 Tanks", "        E1 Ops", "    S70000 Pier",
                                                    "      A2 Sensors", "        E2 Audit"}));
    EXPECT_EQ(dumpTree(w.trvUserAlarmGroups), QStringList({"GSensors Sensors", "  - Sensor Water", "GTanks Tanks",
                                                           "  - High Water", "  - Low Product"}));
    EXPECT_EQ(dumpTree(w.trvUserEmailGroup), QStringList({"GAudit Audit", "  - Cy", "GOps Ops", "  - Ann", "  - Bob"}));
    EXPECT_EQ(set(), QStringList({"S|100|Tanks|Ops", "S|70000|Sensors|Audit", "S|999|Tanks|Ops"}));
    EXPECT_TRUE(w.cmdAdd->isEnabled());
    EXPECT_FALSE(w.cmdSave->isEnabled());

    // The root, an alarm of Tanks and a member of Ops.
    click(w.trvUserAlarmGroups, nodeByText(w.trvUserAlarmGroups, "Low Product"));
    click(w.trvUserEmailGroup, nodeByText(w.trvUserEmailGroup, "Bob"));
    w.cmdAdd->click();
    EXPECT_EQ(w.trvUserAlarmGroups->currentItem()->text(0), "Tanks");
    EXPECT_EQ(w.trvUserEmailGroup->currentItem()->text(0), "Ops");
    EXPECT_TRUE(set().contains("G|2|Tanks|Ops"));
    EXPECT_TRUE(w.changed() && w.cmdSave->isEnabled());
    EXPECT_FALSE(w.cmdRemove->isEnabled());
    const QStringList once = dumpTree(w.trvSiteCopy);
    EXPECT_EQ(once.mid(8), QStringList({"  A3 Tanks", "    E3 Ops"}));
    w.cmdAdd->click(); // already there: nothing changes
    EXPECT_EQ(dumpTree(w.trvSiteCopy), once);
    EXPECT_EQ(set().size(), 4);

    // An e-mail-group node selected: the pair goes to its site, the new e-mail group sorted in.
    click(w.trvSiteCopy, nodeByKey(w.trvSiteCopy, "E1"));
    EXPECT_TRUE(w.cmdRemove->isEnabled());
    click(w.trvUserEmailGroup, nodeByText(w.trvUserEmailGroup, "Audit"));
    w.cmdAdd->click();
    EXPECT_EQ(EmailSiteTree::keyOf(w.trvSiteCopy->currentItem()), "S100");
    EXPECT_EQ(dumpTree(w.trvSiteCopy).mid(2, 4),
              QStringList({"    S100 Zeta", "      A1 Tanks", "        E4 Audit", "        E1 Ops"}));

    // Another window holds the lock: the prompt, Cancel, nothing written, no lock left taken.
    ASSERT_EQ(EmailEngine::object()->ConfigLock().value, EmailEngine::EmailRetStatOK());
    answer(kCancel);
    env().prompts.clear();
    w.cmdSave->click();
    EXPECT_EQ(env().prompts, QStringList{StringTable::text(2598)});
    EXPECT_EQ(table(), QStringList({"S|100|Tanks|Ops", "S|70000|Sensors|Audit", "S|999|Tanks|Ops"}));
    EXPECT_TRUE(w.changed() && w.cmdSave->isEnabled());
    ASSERT_EQ(EmailEngine::object()->ConfigRelease().value, EmailEngine::EmailRetStatOK());

    answer(kOK);
    env().prompts.clear();
    w.cmdSave->click();
    EXPECT_TRUE(env().prompts.isEmpty()) << env().prompts.join('\n').toStdString();
    EXPECT_EQ(table(), QStringList({"G|2|Tanks|Ops", "S|100|Tanks|Audit", "S|100|Tanks|Ops", "S|70000|Sensors|Audit",
                                    "S|999|Tanks|Ops"}));
    EXPECT_FALSE(w.changed() || w.cmdSave->isEnabled());
    // The lock was given back: another taker gets it.
    EXPECT_EQ(EmailEngine::object()->ConfigLock().value, EmailEngine::EmailRetStatOK());
    EmailEngine::object()->ConfigRelease();

    // The sender's packaging reads the saved rows: an alarm of site 70000 reaches both its own
    // pair and the pair bound at the root.
    ASSERT_EQ(EmailEngine::object()->PushAlarm(MailerWorld::document(MailerWorld::alarms(70000, 10, 1, {"02", "05"}))).value,
              EmailEngine::EmailRetStatOK());
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("AuditTrail") > 0; }, 20000));
    EXPECT_EQ(rows("SELECT SiteID, AlarmGroup, EmailGroup FROM AuditTrail"), QStringList{"70000|Tanks|Ops"});
}

// Remove of an e-mail-group node (its alarm-group node goes with the last one) and of an
// alarm-group node (all its pairs), also from the pair menu; No keeps everything; closing with
// changes and Yes saves.
TEST_F(Assignment, RemovesPairsWithTheirNodes)
{
    MailerWorld::pair('S', 100, "Tanks", "Ops");
    MailerWorld::pair('S', 100, "Tanks", "Audit");
    MailerWorld::pair('S', 100, "Sensors", "Ops");
    frmAssignment &w = open();
    EXPECT_EQ(dumpTree(w.trvSiteCopy).mid(2), QStringList({"    S100 Zeta", "      A2 Sensors", "        E3 Ops",
                                                           "      A1 Tanks", "        E2 Audit", "        E1 Ops",
                                                           "    S70000 Pier"}));
    click(w.trvSiteCopy, nodeByKey(w.trvSiteCopy, "E2"));
    // A right click opens the menu of the selected node, without selecting the one below it.
    QTreeWidgetItem *zeta = nodeByKey(w.trvSiteCopy, "S100");
    QTest::mouseClick(w.trvSiteCopy->viewport(), Qt::RightButton, {}, w.trvSiteCopy->visualItemRect(zeta).center());
    EXPECT_TRUE(w.mnuAlarmEmail->isVisible());
    EXPECT_EQ(EmailSiteTree::keyOf(w.trvSiteCopy->currentItem()), "E2");
    EXPECT_EQ(w.mnuAlarmEmailRemove->text(), StringTable::text(1008));
    w.mnuAlarmEmail->hide();
    answer(kNo);
    w.cmdRemove->click();
    EXPECT_EQ(set().size(), 3);
    EXPECT_FALSE(w.changed());

    answer(kYes);
    w.cmdRemove->click(); // Audit, not the last child: its alarm-group node stays selected
    EXPECT_EQ(EmailSiteTree::keyOf(w.trvSiteCopy->currentItem()), "A1");
    EXPECT_EQ(set(), QStringList({"S|100|Sensors|Ops", "S|100|Tanks|Ops"}));
    click(w.trvSiteCopy, nodeByKey(w.trvSiteCopy, "E1"));
    w.cmdRemove->click(); // the last e-mail group: the alarm-group node goes too
    EXPECT_EQ(nodeByKey(w.trvSiteCopy, "A1"), nullptr);
    click(w.trvSiteCopy, nodeByKey(w.trvSiteCopy, "A2"));
    w.mnuAlarmEmailRemove->trigger();
    EXPECT_TRUE(set().isEmpty());
    EXPECT_EQ(nodeByKey(w.trvSiteCopy, "S100")->childCount(), 0);
    EXPECT_TRUE(w.changed() && w.cmdSave->isEnabled());

    env().prompts.clear();
    w.close();
    EXPECT_EQ(env().prompts.value(0), StringTable::text(849));
    EXPECT_TRUE(table().isEmpty());
}

// A window whose set could not be read never writes it over the table's pairs: it says so once
// when it comes up, and Save stays off with the reason as its tool tip, after Add too; closing
// asks nothing. An Add with a tree lacking a selection is refused.
TEST_F(Assignment, AWindowThatCouldNotReadThePairsNeverSaves)
{
    MailerWorld::pair('S', 100, "Tanks", "Ops");
    ASSERT_TRUE(exec("ALTER TABLE SiteToAlarmGroupToEmailGroupAssociation RENAME TO Hidden"));
    frmAssignment &w = open();
    ASSERT_TRUE(exec("ALTER TABLE Hidden RENAME TO SiteToAlarmGroupToEmailGroupAssociation"));
    QCoreApplication::processEvents();
    ASSERT_GE(env().prompts.size(), 2); // the access layer reported the failed reads, then the window
    EXPECT_TRUE(env().prompts.last().contains("Save is off")) << env().prompts.last().toStdString();
    EXPECT_EQ(env().prompts.filter("Save is off").size(), 1);
    EXPECT_TRUE(set().isEmpty());
    EXPECT_TRUE(w.cmdSave->toolTip().contains("could not be read"));
    // No e-mail group selected: text 2556, nothing added.
    w.trvUserEmailGroup->setCurrentItem(nullptr);
    env().prompts.clear();
    w.mnuGroupSiteAdd->trigger();
    EXPECT_EQ(env().prompts, QStringList{StringTable::text(2556)});
    EXPECT_TRUE(set().isEmpty());
    w.trvUserEmailGroup->setCurrentItem(w.trvUserEmailGroup->topLevelItem(0));
    w.cmdAdd->click();
    ASSERT_EQ(set().size(), 1);
    EXPECT_TRUE(w.changed());
    EXPECT_FALSE(w.cmdSave->isEnabled());
    env().prompts.clear();
    w.close();
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_EQ(table(), QStringList{"S|100|Tanks|Ops"});
}
