// The alarm groups window driven through its controls, on a real database, with the e-mail
// sender's configuration lock taken from the real ombrix_eMS.
#include "EmailFixture.h"
#include "EmailOverviewLink.h"
#include "OmbrixADODB.h"
#include "StringTable.h"
#include "frmAlarmGroups.h"
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {
class RecordingOverview : public IEmailOverview {
public:
    QStringList calls;
    void GetSiteAlarmEmailData() override { calls << "GetSiteAlarmEmailData"; }
    void Show() override { calls << "Show"; }
};

constexpr int kYes = 6, kNo = 7, kOK = 1, kCancel = 2;

QString tag(const QTreeWidgetItem *n) { return n->data(0, frmAlarmGroups::TagRole).toString(); }

// "text[tag]" of each child.
QStringList children(const QTreeWidgetItem *n)
{
    QStringList out;
    for (int i = 0; i < n->childCount(); ++i)
        out << n->child(i)->text(0) + "[" + tag(n->child(i)) + "]";
    return out;
}

QStringList roots(const QTreeWidget *t)
{
    QStringList out;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        out << t->topLevelItem(i)->text(0);
    return out;
}
}

class AlarmGroups : public EmailTest {
protected:
    void SetUp() override
    {
        EmailTest::SetUp();
        if (IsSkipped())
            return;
        EmailOverviewLink::setOverview(&overview);
        exec("DELETE FROM [Alarm Type Information]");
        const QList<QStringList> kinds = {{"02", "01", "Low Product"}, {"02", "05", "High Water"},
                                          {"02", "03", "Overfill"},    {"03", "01", "Sensor Fuel"},
                                          {"03", "02", "Sensor Water"}, {"04", "01", ""}};
        for (const QStringList &k : kinds)
            exec("INSERT INTO [Alarm Type Information] ([Alarm Category], [Alarm Type], [Alarm Type Text]) "
                 "VALUES (?, ?, ?)", {k[0], k[1], k[2]});
        exec("DELETE FROM MasterAlarmList");
        // Rows of one master group arrive between rows of the other.
        const QList<QStringList> master = {{"Tank", "02", "05"}, {"Sensor", "03", "02"}, {"Tank", "02", "01"},
                                           {"Sensor", "03", "01"}, {"Tank", "02", "03"}};
        for (const QStringList &m : master)
            exec("INSERT INTO MasterAlarmList (MasterGroup, AlarmCategory, AlarmType) VALUES (?, ?, ?)",
                 {m[0], m[1], m[2]});
    }
    void TearDown() override
    {
        window.reset();
        EmailOverviewLink::setOverview(nullptr);
        EmailTest::TearDown();
    }
    void group(const QString &name, const QStringList &kinds = {})
    {
        exec("INSERT INTO UserDefinedAlarmGroups (AlarmGroup) VALUES (?)", {name});
        for (const QString &k : kinds)
            exec("INSERT INTO UserDefinedAlarmList (AlarmGroup, AlarmCategory, AlarmType) VALUES (?, ?, ?)",
                 {name, k.left(2), k.mid(2)});
    }
    void assign(const QString &type, qint64 id, const QString &alarmGroup, const QString &emailGroup)
    {
        exec("INSERT INTO SiteToAlarmGroupToEmailGroupAssociation (SiteOrGroupType, SiteOrGroupID, AlarmGroup, "
             "EmailGroup) VALUES (?, ?, ?, ?)", {type, id, alarmGroup, emailGroup});
    }
    frmAlarmGroups &open()
    {
        window = std::make_unique<frmAlarmGroups>();
        window->show();
        return *window;
    }
    QStringList groupRows() { return rows("SELECT AlarmGroup FROM UserDefinedAlarmGroups"); }
    QStringList listRows() { return rows("SELECT AlarmGroup, AlarmCategory, AlarmType FROM UserDefinedAlarmList"); }
    QStringList assignRows()
    {
        return rows("SELECT SiteOrGroupType, SiteOrGroupID, AlarmGroup, EmailGroup FROM "
                    "SiteToAlarmGroupToEmailGroupAssociation");
    }
    QTreeWidgetItem *master(const QString &text)
    {
        auto found = window->trvMasterAlarmGroups->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    QTreeWidgetItem *user(const QString &text)
    {
        auto found = window->trvUserAlarmGroups->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void check(const QString &text, bool on) { master(text)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
    void click(QTreeWidgetItem *n) { n->treeWidget()->setCurrentItem(n); }
    // The label editor open on the user tree, if any.
    QLineEdit *openEditor()
    {
        for (QLineEdit *e : window->trvUserAlarmGroups->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // Types a label into the tree's editor (opened on `n` unless it is open there) and presses Enter.
    void typeLabel(QTreeWidgetItem *n, const QString &text)
    {
        QTreeWidget *t = window->trvUserAlarmGroups;
        QLineEdit *editor = openEditor();
        if (editor && t->currentItem() != n) { // another node's edit: left as it was
            QTest::keyClick(editor, Qt::Key_Escape);
            QCoreApplication::processEvents();
            editor = nullptr;
        }
        if (!editor) {
            t->setCurrentItem(n);
            t->editItem(n);
            editor = openEditor();
        }
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits on its next turn
    }
    void answerAll(int button)
    {
        env().answer = [button](const QString &, int) { return button; };
    }

    RecordingOverview overview;
    std::unique_ptr<frmAlarmGroups> window;
};

// The trees and the working sets from the tables, the rows the tree cannot show kept in the
// working set, and rows that break it skipped instead of ending the load.
TEST_F(AlarmGroups, LoadsTreesAndWorkingSetsAndSkipsRowsThatBreakThem)
{
    group("Beta", {"0205", "0201", "0999", "0401"}); // 0999: no text row; 0401: an empty text
    group("Alpha");
    group("Foo", {"0201"});
    group("0201Foo"); // its key must not clash with Foo's alarm 0201
    exec("PRAGMA foreign_keys = OFF"); // a row left by a tool that did not keep the reference
    exec("INSERT INTO UserDefinedAlarmList (AlarmGroup, AlarmCategory, AlarmType) VALUES ('Gone', '02', '01')");
    exec("PRAGMA foreign_keys = ON");
    assign("S", 70000, "Beta", "Office");
    assign("G", 2, "Alpha", "Drivers");
    frmAlarmGroups &w = open();

    EXPECT_EQ(roots(w.trvMasterAlarmGroups), QStringList({"Sensor", "Tank"}));
    EXPECT_EQ(children(master("Tank")), QStringList({"High Water[0205]", "Low Product[0201]", "Overfill[0203]"}));
    EXPECT_EQ(children(master("Sensor")), QStringList({"Sensor Fuel[0301]", "Sensor Water[0302]"}));
    EXPECT_EQ(tag(master("Tank")), "G");
    EXPECT_EQ(roots(w.trvUserAlarmGroups), QStringList({"0201Foo", "Alpha", "Beta", "Foo"}));
    EXPECT_EQ(children(user("Beta")), QStringList({"High Water[0205]", "Low Product[0201]"}));

    const auto &sets = w.workingSets();
    EXPECT_EQ(sets.groups.size(), 4 + 5); // four groups, five alarms (the hidden two included)
    EXPECT_EQ(sets.associations.size(), 2);
    ASSERT_EQ(sets.skipped.size(), 1);
    EXPECT_TRUE(sets.skipped[0].contains("Gone"));
    EXPECT_FALSE(w.groupsChanged());
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.cmdAlarmAdd->isEnabled());
    EXPECT_TRUE(w.cmdGroupRemove->isEnabled());
    EXPECT_EQ(w.trvUserAlarmGroups->currentItem()->text(0), "0201Foo");

    // A save keeps what was read, the hidden rows and a 32-bit id included, and the orphan it could
    // not load.
    connectSender();
    w.cmdGroupAdd->click();
    w.cmdSave->click();
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_EQ(groupRows(), QStringList({"0201Foo", "Alpha", "Beta", "Foo", StringTable::text(223)}));
    EXPECT_EQ(listRows(),
              QStringList({"Beta|02|01", "Beta|02|05", "Beta|04|01", "Beta|09|99", "Foo|02|01", "Gone|02|01"}));
    EXPECT_EQ(assignRows(), QStringList({"G|2|Alpha|Drivers", "S|70000|Beta|Office"}));
}

// Checking a master group checks its alarms; unchecking one unchecks the group only; Add is
// enabled while a group is selected and a box is checked.
TEST_F(AlarmGroups, CheckBoxesPropagateAndEnableAdd)
{
    group("Alpha");
    frmAlarmGroups &w = open();
    EXPECT_FALSE(w.cmdAlarmAdd->isEnabled());
    check("Tank", true);
    EXPECT_EQ(w.trvMasterAlarmGroups->currentItem(), master("Tank"));
    for (const char *a : {"High Water", "Low Product", "Overfill"})
        EXPECT_EQ(master(a)->checkState(0), Qt::Checked) << a;
    EXPECT_TRUE(w.cmdAlarmAdd->isEnabled());
    check("Overfill", false);
    EXPECT_EQ(master("Tank")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(master("Low Product")->checkState(0), Qt::Checked);
    check("Overfill", true);
    EXPECT_EQ(master("Tank")->checkState(0), Qt::Unchecked); // the last one does not check the group
    check("Tank", true);
    check("Tank", false);
    EXPECT_EQ(master("Low Product")->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(w.cmdAlarmAdd->isEnabled());
    check("Sensor Fuel", true);
    EXPECT_TRUE(w.cmdAlarmAdd->isEnabled());
}

// The whole road: new groups filled from checked alarms, one group renamed and one removed, then
// the tables hold exactly the working sets, the assignments following the groups.
TEST_F(AlarmGroups, BuildsRenamesRemovesAndSavesUnderTheLock)
{
    group("Beta", {"0201"});
    group("Alpha", {"0301", "0999"});
    assign("S", 7, "Beta", "Office");
    assign("G", 3, "Beta", "Drivers");
    assign("S", 7, "Alpha", "Office");
    assign("S", 8, "Other", "Office");
    connectSender();
    frmAlarmGroups &w = open();
    const QString name = StringTable::text(223);

    check("Tank", true);
    w.cmdGroupAdd->click();
    typeLabel(user(name), name); // the edit the add opened, left as it was
    EXPECT_EQ(w.trvUserAlarmGroups->topLevelItem(w.trvUserAlarmGroups->topLevelItemCount() - 1)->text(0), name);
    w.cmdAlarmAdd->click();
    EXPECT_EQ(children(user(name)), QStringList({"High Water[0205]", "Low Product[0201]", "Overfill[0203]"}));
    check("Tank", false);
    check("Sensor Water", true);
    check("Low Product", true);
    w.mnuGroupAddAlarmGroup->trigger();
    EXPECT_NE(user(name + "2"), nullptr);
    w.cmdAlarmAdd->click();
    EXPECT_EQ(children(user(name + "2")), QStringList({"Low Product[0201]", "Sensor Water[0302]"}));
    click(user(name + "2")->child(0));
    EXPECT_FALSE(w.cmdAlarmAdd->isEnabled()); // an alarm selected
    EXPECT_TRUE(w.cmdAlarmRemove->isEnabled());
    click(user("Beta"));
    w.cmdAlarmAdd->click(); // Low Product is in Beta already: only Sensor Water joins
    EXPECT_EQ(children(user("Beta")), QStringList({"Low Product[0201]", "Sensor Water[0302]"}));
    EXPECT_TRUE(env().prompts.isEmpty());

    typeLabel(user("Beta"), "  Gamma  ");
    EXPECT_EQ(user("Gamma")->data(0, frmAlarmGroups::KeyRole).toString(), "GGamma");
    click(user("Alpha"));
    answerAll(kYes);
    w.cmdGroupRemove->click();
    EXPECT_EQ(env().prompts, QStringList({StringTable::text(2564)}));
    EXPECT_EQ(user("Alpha"), nullptr);
    EXPECT_TRUE(w.cmdSave->isEnabled());

    w.cmdSave->click();
    EXPECT_FALSE(w.groupsChanged());
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_EQ(groupRows(), QStringList({"Gamma", name, name + "2"}));
    EXPECT_EQ(listRows(), QStringList({"Gamma|02|01", "Gamma|03|02", name + "2|02|01", name + "2|03|02",
                                       name + "|02|01", name + "|02|03", name + "|02|05"}));
    EXPECT_EQ(assignRows(), QStringList({"G|3|Gamma|Drivers", "S|7|Gamma|Office", "S|8|Other|Office"}));
    EXPECT_EQ(EmailEngine::object()->ConfigLock().value, 1); // given back
    EXPECT_EQ(EmailEngine::object()->ConfigRelease().value, 1);
}

// Names typed into a group's label.
TEST_F(AlarmGroups, RenamesAreCheckedAndCut)
{
    group("Alpha");
    group("Beta");
    const QString long60 = QString(60, 'x');
    struct Case {
        QString typed;
        int message; // 0: none
        QString shown;
        bool renamed;
    } cases[] = {
        {"   ", 221, "Alpha", false},
        {"beta", 4673, "Alpha", false},
        {"ALPHA", 4673, "Alpha", false},
        {" Alpha ", 0, "Alpha", false},
        {long60, 0, QString(50, 'x'), true},
    };
    for (const Case &c : cases) {
        env().prompts.clear();
        frmAlarmGroups &w = open();
        typeLabel(user("Alpha"), c.typed);
        QTreeWidgetItem *first = nullptr;
        for (int i = 0; i < w.trvUserAlarmGroups->topLevelItemCount(); ++i)
            if (w.trvUserAlarmGroups->topLevelItem(i)->text(0) == c.shown)
                first = w.trvUserAlarmGroups->topLevelItem(i);
        ASSERT_NE(first, nullptr) << c.typed.toStdString();
        EXPECT_EQ(env().prompts, c.message ? QStringList({StringTable::text(c.message)}) : QStringList()) << c.typed.toStdString();
        EXPECT_EQ(w.groupsChanged(), c.renamed) << c.typed.toStdString();
        if (c.message == 4673) { // the edit opens again on the same node
            QTest::qWait(0);
            EXPECT_NE(openEditor(), nullptr) << c.typed.toStdString();
            EXPECT_EQ(w.trvUserAlarmGroups->currentItem(), first);
        }
        EXPECT_EQ(w.workingSets().groups.contains(clsUserDefinedAlarmGroups::groupKey(c.shown)), true) << c.typed.toStdString();
    }
    // An alarm's label cannot be edited.
    group("Gamma", {"0201"});
    frmAlarmGroups &w = open();
    EXPECT_FALSE(user("Low Product")->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(w.groupsChanged());
}

// Removing alarms: the only one of a group, the one shown last, and a No.
TEST_F(AlarmGroups, RemovesAlarmsAndKeepsTheSelectionOnTheGroup)
{
    group("Alpha", {"0201"});
    group("Beta", {"0201", "0205", "0203"});
    frmAlarmGroups &w = open();
    click(user("Beta")->child(2)); // Overfill, shown last
    EXPECT_TRUE(w.cmdAlarmRemove->isEnabled());
    EXPECT_FALSE(w.cmdGroupRemove->isEnabled());
    answerAll(kNo);
    w.cmdAlarmRemove->click();
    EXPECT_EQ(user("Beta")->childCount(), 3);
    EXPECT_FALSE(w.groupsChanged());
    answerAll(kYes);
    w.mnuAlarmsRemoveAlarm->trigger();
    EXPECT_EQ(env().prompts, QStringList(2, StringTable::text(2559)));
    EXPECT_EQ(w.trvUserAlarmGroups->currentItem()->text(0), "Low Product"); // the new last one
    EXPECT_FALSE(w.workingSets().groups.contains(clsUserDefinedAlarmGroups::alarmKey("0203", "Beta")));

    env().prompts.clear();
    click(user("Alpha")->child(0));
    w.cmdAlarmRemove->click();
    EXPECT_EQ(env().prompts, QStringList({StringTable::text(2557)}));
    EXPECT_EQ(w.trvUserAlarmGroups->currentItem(), user("Alpha"));
    EXPECT_EQ(user("Alpha")->childCount(), 0);
    EXPECT_FALSE(w.cmdAlarmRemove->isEnabled());
    EXPECT_TRUE(w.cmdGroupRemove->isEnabled());
    EXPECT_TRUE(w.mnuGroupRemoveAlarmGroup->isEnabled());
    EXPECT_TRUE(w.cmdSave->isEnabled());

    // With nothing selected in the master tree, Add reports 2556.
    env().prompts.clear();
    check("Overfill", true);
    ASSERT_TRUE(w.cmdAlarmAdd->isEnabled());
    w.trvMasterAlarmGroups->setCurrentItem(nullptr);
    w.cmdAlarmAdd->click();
    EXPECT_EQ(env().prompts, QStringList({StringTable::text(2556)}));
}

// The pop-up menus follow the selected node; Collapse All selects the first nodes again.
TEST_F(AlarmGroups, PopUpMenusFollowTheSelectedNode)
{
    group("Alpha", {"0201"});
    group("Beta");
    frmAlarmGroups &w = open();
    QWidget *viewport = w.trvUserAlarmGroups->viewport();
    auto releaseOver = [&](QTreeWidgetItem *n, Qt::MouseButton button) {
        QTest::mouseRelease(viewport, button, {}, w.trvUserAlarmGroups->visualItemRect(n).center());
    };
    click(user("Beta"));
    releaseOver(user("Low Product"), Qt::RightButton); // over an alarm, but a group is selected
    EXPECT_TRUE(w.mnuGroupAlarms->isVisible());
    EXPECT_EQ(w.mnuGroupAddAlarm->text(), StringTable::text(2563));
    w.mnuGroupAlarms->hide();
    click(user("Low Product"));
    releaseOver(user("Low Product"), Qt::LeftButton);
    EXPECT_FALSE(w.mnuAlarms->isVisible());
    releaseOver(user("Alpha"), Qt::RightButton);
    EXPECT_TRUE(w.mnuAlarms->isVisible());
    EXPECT_TRUE(w.mnuAlarmsRemoveAlarm->isEnabled());
    w.mnuAlarms->hide();

    check("Low Product", true);
    w.mnuAlarmsCollapseAll->trigger();
    EXPECT_EQ(w.trvUserAlarmGroups->currentItem(), user("Alpha"));
    EXPECT_EQ(w.trvMasterAlarmGroups->currentItem(), master("Sensor"));
    EXPECT_FALSE(w.mnuGroupAddAlarm->isEnabled());
    EXPECT_FALSE(user("Alpha")->isExpanded());
    w.mnuGroupExpandAll->trigger();
    EXPECT_TRUE(user("Alpha")->isExpanded());
}

// The lock: refused once then granted asks nothing; refused on, text 2598 until Cancel, which
// writes nothing and takes no lock; no sender object, nothing.
TEST_F(AlarmGroups, TheSaveWaitsForTheLockOrIsCancelled)
{
    group("Alpha", {"0201"});
    assign("S", 1, "Alpha", "Office");
    connectSender();
    frmAlarmGroups &w = open();
    w.cmdGroupAdd->click();

    ISenderApi *sender = EmailEngine::object();
    ASSERT_EQ(sender->ConfigLock().value, 1); // another holder
    answerAll(kCancel);
    w.cmdSave->click();
    EXPECT_EQ(env().prompts, QStringList({StringTable::text(2598)}));
    EXPECT_EQ(groupRows(), QStringList({"Alpha"}));
    EXPECT_TRUE(w.groupsChanged());
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_EQ(sender->ConfigRelease().value, 1); // the other holder's lock, untouched
    EXPECT_EQ(sender->ConfigRelease().value, 0); // and no lock of the save's

    // Refused once, then granted: no prompt.
    env().prompts.clear();
    auto scripted = std::make_unique<ScriptedSender>();
    ScriptedSender *s = scripted.get();
    int locks = 0;
    s->answer = [&](const QString &method, const QString &) {
        return ISenderApi::Answer{false, method == "ConfigLock" && ++locks == 1 ? 0 : 1, {}};
    };
    EmailEngine::setObject(std::move(scripted));
    w.cmdSave->click();
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_EQ(s->calls, QStringList({"ConfigLock", "ConfigLock", "ConfigRelease"}));
    EXPECT_EQ(groupRows(), QStringList({"Alpha", StringTable::text(223)}));
    EXPECT_FALSE(w.groupsChanged());

    // No sender object: nothing written, nothing shown.
    EmailEngine::Release();
    w.cmdGroupAdd->click();
    w.cmdSave->click();
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_EQ(groupRows().size(), 2);
    EXPECT_TRUE(w.groupsChanged());
}

// A step that fails rolls the whole rewrite back: the tables as they were, the failure reported,
// the window still changed and the lock given back.
TEST_F(AlarmGroups, AFailedStepLeavesTheTablesAsTheyWere)
{
    group("Alpha", {"0201"});
    group("Beta");
    assign("S", 1, "Alpha", "Office");
    assign("S", 2, "Beta", "Office");
    connectSender();
    frmAlarmGroups &w = open();
    click(user("Alpha"));
    answerAll(kYes);
    w.cmdGroupRemove->click();
    // The groups are written after every deletion: a failure there must undo those too.
    exec("CREATE TRIGGER fail_groups BEFORE INSERT ON UserDefinedAlarmGroups "
         "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    env().prompts.clear();
    w.cmdSave->click();
    EXPECT_EQ(groupRows(), QStringList({"Alpha", "Beta"}));
    EXPECT_EQ(listRows(), QStringList({"Alpha|02|01"}));
    EXPECT_EQ(assignRows(), QStringList({"S|1|Alpha|Office", "S|2|Beta|Office"}));
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("injected"));
    EXPECT_TRUE(w.groupsChanged());
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_EQ(EmailEngine::object()->ConfigLock().value, 1);
    EXPECT_EQ(EmailEngine::object()->ConfigRelease().value, 1);

    exec("DROP TRIGGER fail_groups");
    w.cmdSave->click();
    EXPECT_EQ(groupRows(), QStringList({"Beta"}));
    EXPECT_TRUE(listRows().isEmpty());
    EXPECT_EQ(assignRows(), QStringList({"S|2|Beta|Office"}));
}

// A table that could not be read when the window opened: the window says so once when it comes
// up, Save stays off with the reason as its tool tip, closing asks nothing, and the tables keep
// every row.
TEST_F(AlarmGroups, AFailedLoadKeepsSaveOff)
{
    group("Alpha", {"0201"});
    assign("S", 1, "Alpha", "Office");
    connectSender();
    ASSERT_TRUE(exec("ALTER TABLE UserDefinedAlarmList RENAME TO Hidden"));
    frmAlarmGroups &w = open();
    ASSERT_TRUE(exec("ALTER TABLE Hidden RENAME TO UserDefinedAlarmList"));
    QCoreApplication::processEvents();
    ASSERT_FALSE(env().prompts.isEmpty());
    EXPECT_EQ(env().prompts.filter("Save is off").size(), 1);
    EXPECT_TRUE(w.cmdSave->toolTip().contains("could not be read"));
    click(user("Alpha"));
    answerAll(kYes);
    w.cmdGroupRemove->click();
    EXPECT_TRUE(w.groupsChanged());
    EXPECT_FALSE(w.cmdSave->isEnabled());
    env().prompts.clear();
    w.close();
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_EQ(groupRows(), QStringList{"Alpha"});
    EXPECT_EQ(listRows(), QStringList{"Alpha|02|01"});
    EXPECT_EQ(assignRows(), QStringList{"S|1|Alpha|Office"});
}

// Closing: with changes it asks 849 (No discards, Yes saves); without, it asks nothing. The
// overview is rebuilt and shown each time.
TEST_F(AlarmGroups, ClosingAsksToSaveChangesAndShowsTheOverview)
{
    connectSender();
    const struct {
        bool change;
        int answer;
        int groupsAfter;
    } cases[] = {{false, kYes, 0}, {true, kNo, 0}, {true, kYes, 1}};
    for (const auto &c : cases) {
        env().prompts.clear();
        overview.calls.clear();
        frmAlarmGroups &w = open();
        if (c.change)
            w.cmdGroupAdd->click();
        answerAll(c.answer);
        w.cmdClose->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(env().prompts, c.change ? QStringList({StringTable::text(849)}) : QStringList());
        EXPECT_EQ(groupRows().size(), c.groupsAfter);
        EXPECT_EQ(overview.calls, QStringList({"GetSiteAlarmEmailData", "Show"}));
    }
}
