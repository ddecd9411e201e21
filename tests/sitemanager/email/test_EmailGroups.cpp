// The e-mail groups window driven through its controls on a real database, saved under the real
// ombrix_eMS's configuration lock; the address book opened from it.
#include "EmailGroupsFixture.h"
#include "StringTable.h"
#include "frmAddressBook.h"
#include "frmEmailGroups.h"
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {
QStringList texts(const QTreeWidgetItem *n)
{
    QStringList out;
    for (int i = 0; i < n->childCount(); ++i)
        out << n->child(i)->text(0);
    return out;
}

QStringList roots(const QTreeWidget *t)
{
    QStringList out;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        out << t->topLevelItem(i)->text(0);
    return out;
}

QString key(const QTreeWidgetItem *n) { return n->data(0, EmailGroupNodes::KeyRole).toString(); }
}

class EmailGroups : public EmailGroupsTest {
protected:
    frmEmailGroups &open()
    {
        window = frmEmailGroups::Open(nullptr);
        return *window;
    }
    QTreeWidgetItem *node(const QString &text)
    {
        auto found = window->trvEmailGroup->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void click(QTreeWidgetItem *n) { n->treeWidget()->setCurrentItem(n); }
    // Selects exactly these contacts (by name) in the contact list.
    void selectContacts(const QStringList &names)
    {
        QTreeWidget *list = window->lvwContacts;
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (names.contains(list->topLevelItem(i)->text(0)))
                list->topLevelItem(i)->setSelected(true);
    }
    QStringList selectedContacts()
    {
        QStringList out;
        for (QTreeWidgetItem *i : window->lvwContacts->selectedItems())
            out << i->text(0);
        return out;
    }
    QLineEdit *openEditor()
    {
        for (QLineEdit *e : window->trvEmailGroup->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // Types a group's label into the tree's editor and presses Enter.
    void typeLabel(QTreeWidgetItem *n, const QString &text)
    {
        QTreeWidget *t = window->trvEmailGroup;
        QLineEdit *editor = openEditor();
        if (editor && t->currentItem() != n) {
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
        QCoreApplication::processEvents();
    }
    // Ann and Bob in Drivers, Ann in Office, Cid in no group; assignments of both groups.
    void world()
    {
        contact("Ann", "ann@example.test");
        contact("Bob", "bob@example.test");
        contact("Cid", "cid@example.test");
        group("Office", {{"Ann", "ann@example.test"}});
        group("Drivers", {{"Bob", "bob@example.test"}, {"Ann", "ann@example.test"}});
        assign("S", 70000, "Tanks", "Drivers");
        assign("G", 2, "Tanks", "Office");
        assign("S", 3, "Lines", "Office");
    }

    frmEmailGroups *window = nullptr;
};

// The tree and the contact list from the tables; rows that break the working set are skipped,
// not shown, and reported; the first contact and the first group are selected.
TEST_F(EmailGroups, LoadsTreeContactsAndWorkingSets)
{
    world();
    group("Empty");
    exec("PRAGMA foreign_keys = OFF");
    exec("INSERT INTO UserDefinedEmailList (EmailAddress, ContactName, EmailGroup) VALUES ('x@example.test', 'X', 'Office')");
    exec("PRAGMA foreign_keys = ON");
    frmEmailGroups &w = open();
    EXPECT_EQ(w.windowTitle(), StringTable::text(2613));
    EXPECT_EQ(roots(w.trvEmailGroup), QStringList({"Drivers", "Empty", "Office"}));
    EXPECT_EQ(texts(node("Drivers")), QStringList({"Ann", "Bob"}));
    EXPECT_EQ(texts(node("Office")), QStringList({"Ann"}));
    EXPECT_EQ(key(node("Drivers")), "GDrivers");
    EXPECT_EQ(key(node("Drivers")->child(0)), "GDriversann@example.testAnn");
    EXPECT_EQ(node("Drivers")->child(0)->data(0, EmailGroupNodes::TagRole).toString(), "ann@example.testAnn");
    EXPECT_EQ(w.lvwContacts->topLevelItemCount(), 3);
    EXPECT_EQ(w.lvwContacts->topLevelItem(1)->text(1), "bob@example.test");
    EXPECT_EQ(w.workingSets().groups.size(), 3 + 3);
    EXPECT_EQ(w.workingSets().associations.size(), 3);
    ASSERT_EQ(w.workingSets().skipped.size(), 1);
    EXPECT_TRUE(w.workingSets().skipped[0].contains("x@example.test"));

    EXPECT_EQ(selectedContacts(), QStringList({"Ann"}));
    EXPECT_EQ(w.trvEmailGroup->currentItem(), node("Drivers"));
    EXPECT_TRUE(w.cmdEmailAdd->isEnabled());
    EXPECT_TRUE(w.cmdGroupRemove->isEnabled());
    EXPECT_FALSE(w.cmdEmailRemove->isEnabled());
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.groupsChanged());
    click(node("Drivers")->child(1));
    EXPECT_TRUE(w.cmdEmailRemove->isEnabled());
    EXPECT_FALSE(w.cmdEmailAdd->isEnabled());
    EXPECT_FALSE(w.cmdGroupRemove->isEnabled());
    selectContacts({"Cid"});
    EXPECT_FALSE(w.cmdEmailAdd->isEnabled()); // a member is selected
    click(node("Empty"));
    EXPECT_TRUE(w.cmdEmailAdd->isEnabled());
    EXPECT_TRUE(w.cmdGroupRemove->isEnabled());
}

// Five contacts for a group of 98: two join, then 2609 and Add is disabled. A member already
// there is passed over silently; a contact without a name never joins.
TEST_F(EmailGroups, AddsSelectedContactsUpToAHundred)
{
    QList<QStringList> members;
    for (int i = 0; i < 98; ++i) {
        const QString name = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'));
        contact(name, name + "@example.test");
        members << QStringList{name, name + "@example.test"};
    }
    group("Big", members);
    group("Small", {{"M000", "M000@example.test"}});
    const QStringList fresh = {"N1", "N2", "N3", "N4", "N5"};
    for (const QString &n : fresh)
        contact(n, n + "@example.test");
    contact("", "blank@example.test");
    frmEmailGroups &w = open();

    click(node("Small"));
    selectContacts({"", "M000", "N1"});
    w.cmdEmailAdd->click();
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_EQ(texts(node("Small")), QStringList({"M000", "N1"}));
    EXPECT_TRUE(w.groupsChanged());

    click(node("Big"));
    selectContacts(fresh);
    ASSERT_TRUE(w.cmdEmailAdd->isEnabled());
    w.cmdEmailAdd->click();
    EXPECT_EQ(env().prompts, QStringList{StringTable::text(2609)});
    EXPECT_EQ(node("Big")->childCount(), 100);
    EXPECT_EQ(texts(node("Big")).mid(98), QStringList({"N1", "N2"}));
    EXPECT_FALSE(w.cmdEmailAdd->isEnabled());

    connectSender();
    w.cmdSave->click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM UserDefinedEmailList WHERE EmailGroup = 'Big'").toInt(), 100);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM UserDefinedEmailList WHERE EmailGroup = 'Small'").toInt(), 2);
    EXPECT_FALSE(w.cmdSave->isEnabled());
}

// A renamed group keeps its members (their nodes re-keyed) and assignments under the new name; a
// removed one loses its members and assignments; the save writes exactly that.
TEST_F(EmailGroups, RenamedAndRemovedGroupsCarryTheirAssignments)
{
    world();
    connectSender();
    frmEmailGroups &w = open();
    typeLabel(node("Drivers"), "  Fleet ");
    ASSERT_NE(node("Fleet"), nullptr);
    EXPECT_EQ(key(node("Fleet")), "GFleet");
    EXPECT_EQ(key(node("Fleet")->child(1)), "GFleetbob@example.testBob");
    EXPECT_TRUE(w.cmdSave->isEnabled());

    click(node("Fleet")->child(1)); // Bob, found under the new name
    answerAll(kYes);
    w.cmdEmailRemove->click();
    EXPECT_EQ(env().prompts, QStringList{StringTable::text(2579)});
    EXPECT_EQ(texts(node("Fleet")), QStringList({"Ann"}));
    EXPECT_EQ(w.trvEmailGroup->currentItem()->text(0), "Ann"); // the new last one

    env().prompts.clear();
    click(node("Office"));
    w.cmdGroupRemove->click();
    EXPECT_EQ(env().prompts, QStringList{StringTable::text(2580)});
    EXPECT_EQ(roots(w.trvEmailGroup), QStringList({"Fleet"}));
    EXPECT_EQ(w.trvEmailGroup->currentItem(), node("Fleet"));

    w.cmdSave->click();
    EXPECT_FALSE(w.groupsChanged());
    EXPECT_EQ(groupRows(), QStringList({"Fleet"}));
    EXPECT_EQ(memberRows(), QStringList({"Fleet|Ann|ann@example.test"}));
    EXPECT_EQ(assignRows(), QStringList({"S|70000|Tanks|Fleet"}));
    EXPECT_EQ(contactRows().size(), 3);
    expectLockFree();
}

// New groups' names, and names typed into a group's label.
TEST_F(EmailGroups, NamesNewGroupsAndChecksRenames)
{
    contact("Ann", "ann@example.test");
    frmEmailGroups &w = open();
    EXPECT_FALSE(w.cmdEmailAdd->isEnabled()); // no group
    const QString name = StringTable::text(223);
    w.cmdGroupAdd->click();
    EXPECT_NE(openEditor(), nullptr); // in edit at once
    typeLabel(node(name), "   ");
    EXPECT_EQ(env().prompts, QStringList{StringTable::text(221)});
    EXPECT_EQ(roots(w.trvEmailGroup), QStringList({name}));
    w.mnuGroupAddGroup->trigger();
    typeLabel(node(name + "2"), "Beta");
    EXPECT_EQ(roots(w.trvEmailGroup), QStringList({"Beta", name}));
    EXPECT_TRUE(w.cmdEmailAdd->isEnabled());

    const QString long60 = QString(60, 'x');
    const struct {
        QString typed;
        int message; // 0: none
        QString after; // the group's name afterwards
    } cases[] = {
        {name.toLower(), 4673, "Beta"},
        {"BETA", 4673, "Beta"},
        {" Beta ", 0, "Beta"},
        {long60, 0, QString(50, 'x')},
    };
    for (const auto &c : cases) {
        env().prompts.clear();
        QTreeWidgetItem *beta = nullptr;
        for (QTreeWidgetItem *n : {node("Beta"), node(QString(50, 'x'))})
            beta = beta ? beta : n;
        typeLabel(beta, c.typed);
        EXPECT_EQ(env().prompts, c.message ? QStringList{StringTable::text(c.message)} : QStringList())
            << c.typed.toStdString();
        EXPECT_NE(node(c.after), nullptr) << c.typed.toStdString();
        EXPECT_TRUE(w.workingSets().groups.contains(clsUserDefinedEmailList::groupKey(c.after)));
        if (c.message == 4673) { // the edit opens again
            QTest::qWait(0);
            EXPECT_NE(openEditor(), nullptr);
        }
    }
    EXPECT_FALSE(w.workingSets().groups.contains(clsUserDefinedEmailList::groupKey("Beta")));
}

// Removing members: the only one of a group, and one in the middle; No changes nothing.
TEST_F(EmailGroups, RemovesMembersAndMovesTheSelection)
{
    world();
    frmEmailGroups &w = open();
    click(node("Office")->child(0));
    answerAll(kNo);
    w.mnuEmailsRemoveEmail->trigger();
    EXPECT_EQ(env().prompts, QStringList{StringTable::text(2577)});
    EXPECT_EQ(node("Office")->childCount(), 1);
    EXPECT_FALSE(w.groupsChanged());
    answerAll(kYes);
    w.cmdEmailRemove->click();
    EXPECT_EQ(node("Office")->childCount(), 0);
    EXPECT_EQ(w.trvEmailGroup->currentItem(), node("Office"));
    EXPECT_FALSE(w.cmdEmailRemove->isEnabled());
    EXPECT_TRUE(w.cmdGroupRemove->isEnabled());
    EXPECT_TRUE(w.cmdEmailAdd->isEnabled());
    click(node("Drivers")->child(0));
    w.cmdEmailRemove->click();
    EXPECT_EQ(w.trvEmailGroup->currentItem()->text(0), "Bob"); // the next one
    EXPECT_EQ(w.workingSets().groups.size(), 2 + 1);
}

// The pop-up menus follow the selected node; Collapse All selects the first contact alone again.
TEST_F(EmailGroups, PopUpMenusFollowTheSelectedNode)
{
    world();
    frmEmailGroups &w = open();
    QWidget *viewport = w.trvEmailGroup->viewport();
    auto releaseAt = [&](QPoint at, Qt::MouseButton button) { QTest::mouseRelease(viewport, button, {}, at); };
    auto over = [&](QTreeWidgetItem *n) { return w.trvEmailGroup->visualItemRect(n).center(); };
    click(node("Office"));
    releaseAt(over(node("Drivers")->child(0)), Qt::RightButton);
    EXPECT_TRUE(w.mnuGroup->isVisible());
    EXPECT_EQ(w.mnuGroupAddEmail->text(), StringTable::text(2584));
    w.mnuGroup->hide();
    releaseAt(QPoint(5, viewport->height() - 5), Qt::RightButton); // empty space
    EXPECT_FALSE(w.mnuGroup->isVisible());
    click(node("Drivers")->child(0));
    releaseAt(over(node("Office")), Qt::RightButton);
    EXPECT_TRUE(w.mnuEmails->isVisible());
    EXPECT_EQ(w.mnuEmailsRemoveEmail->text(), StringTable::text(2578));
    w.mnuEmails->hide();

    selectContacts({"Bob", "Cid"});
    w.mnuEmailsCollapseAll->trigger();
    EXPECT_EQ(selectedContacts(), QStringList({"Ann"}));
    EXPECT_EQ(w.trvEmailGroup->currentItem(), node("Drivers"));
    EXPECT_FALSE(node("Drivers")->isExpanded());
    w.mnuGroupExpandAll->trigger();
    EXPECT_TRUE(node("Drivers")->isExpanded());
}

// The address book opened from here: unsaved group edits answered No are gone; the book's saved
// contacts show when it closes, its unsaved ones do not; the window comes back reloaded.
TEST_F(EmailGroups, TheAddressBookReloadsTheWindowWhenItCloses)
{
    world();
    connectSender();
    frmEmailGroups &w = open();
    w.cmdGroupAdd->click();
    ASSERT_TRUE(w.groupsChanged());
    answerAll(kNo);
    w.cmdAddressBook->click();
    EXPECT_EQ(env().prompts, QStringList{StringTable::text(849)});
    frmAddressBook *book = shown<frmAddressBook>();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->FormName, "frmEmailGroups");
    EXPECT_FALSE(w.isVisible());

    auto add = [&](const QString &address, const QString &name) {
        book->txtEmailAddress->setText(address);
        book->txtName->setText(name);
        book->cmdAddorUpdate->click();
    };
    add("dee@example.test", "Dee");
    book->cmdSave->click();
    add("eve@example.test", "Eve");
    env().prompts.clear();
    book->cmdClose->click(); // No: Eve is not saved
    EXPECT_EQ(env().prompts, QStringList{StringTable::text(4818)});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(overview.calls.isEmpty());
    EXPECT_FALSE(w.groupsChanged());
    EXPECT_EQ(roots(w.trvEmailGroup), QStringList({"Drivers", "Office"}));
    QStringList names;
    for (int i = 0; i < w.lvwContacts->topLevelItemCount(); ++i)
        names << w.lvwContacts->topLevelItem(i)->text(0);
    EXPECT_EQ(names, QStringList({"Ann", "Bob", "Cid", "Dee"}));
    EXPECT_EQ(memberRows().size(), 3); // the book's save kept the memberships
}

// A failed save step leaves every table as before and the window changed; Cancel at the lock
// prompt writes nothing and holds no lock; closing asks 849 and shows the overview.
TEST_F(EmailGroups, AFailedStepOrACancelWritesNothing)
{
    world();
    connectSender();
    frmEmailGroups &w = open();
    click(node("Office"));
    answerAll(kYes);
    w.cmdGroupRemove->click();
    const QStringList before = tables();

    // The groups are written after every deletion: a failure there must undo those too.
    exec("CREATE TRIGGER fail_groups BEFORE INSERT ON UserDefinedEmailGroups "
         "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    env().prompts.clear();
    w.cmdSave->click();
    EXPECT_EQ(tables(), before);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("injected"));
    EXPECT_TRUE(w.groupsChanged());
    EXPECT_TRUE(w.cmdSave->isEnabled());
    exec("DROP TRIGGER fail_groups");

    ASSERT_EQ(EmailEngine::object()->ConfigLock().value, 1); // another holder
    env().prompts.clear();
    answerAll(kCancel);
    w.cmdSave->click();
    EXPECT_EQ(env().prompts, QStringList{StringTable::text(2598)});
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(EmailEngine::object()->ConfigRelease().value, 1);
    EXPECT_EQ(EmailEngine::object()->ConfigRelease().value, 0);

    env().prompts.clear();
    answerAll(kYes);
    w.cmdClose->click();
    EXPECT_EQ(env().prompts, QStringList{StringTable::text(849)});
    EXPECT_EQ(groupRows(), QStringList({"Drivers"}));
    EXPECT_EQ(assignRows(), QStringList({"S|70000|Tanks|Drivers"}));
    EXPECT_EQ(overview.calls, QStringList({"GetSiteAlarmEmailData", "Show"}));
}
