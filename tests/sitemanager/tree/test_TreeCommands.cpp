#include "SettingsStore.h"
#include "SiteManagerFakes.h"
#include <QLabel>
#include <QLineEdit>
#include "StringTable.h"
#include "TreeCommandsFixture.h"
#include "Twips.h"
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace {
QString T(int n) { return StringTable::text(n); }
bool visibleEntry(QMenu *m, const char *name)
{
    auto *a = m->findChild<QAction *>(QString::fromLatin1(name));
    if (!a)
        if (auto *sub = m->findChild<QMenu *>(QString::fromLatin1(name)))
            a = sub->menuAction();
    return a && a->isVisible();
}
}

// Buttons, menus and reports entries by node kind; one query tells the root's box sites.
TEST_F(TreeCommandsTest, RightClickSelectsAndShowsTheMenuOfTheNodeKind)
{
    struct Case {
        const char *tag, *menu, *buttons; // buttons: AddGroup RemoveGroup AddSite RemoveSite Status Connect Properties Reports
        bool boxReports;
    };
    const Case cases[] = {{"D1", "mnuDefault", "00000010", false}, {"R2", "mnuRoot", "10100001", true},
                          {"G10", "mnuGroup", "11100001", false}, // its box site lies in a subgroup
                          {"G11", "mnuGroup", "11100001", true},  {"G12", "mnuGroup", "11100001", false},
                          {"S21", "mnuSite", "00011111", true},   {"S20", "mnuSite", "00011111", false}};
    for (const Case &c : cases) {
        rightClick(c.tag);
        EXPECT_EQ(window.selectedNodeTag(), c.tag);
        QMenu *m = openMenu();
        ASSERT_NE(m, nullptr) << c.tag;
        EXPECT_EQ(m->objectName(), c.menu) << c.tag;
        QString buttons;
        for (QPushButton *b : {window.cmdAddGroup, window.cmdRemoveGroup, window.cmdAddSite, window.cmdRemoveSite,
                               window.cmdStatus, window.cmdConnect, window.cmdProperties, window.cmdReports})
            buttons += b->isEnabled() ? '1' : '0';
        EXPECT_EQ(buttons, c.buttons) << c.tag;
        EXPECT_TRUE(window.cmdPrint->isEnabled());
        const QString kind = QString::fromLatin1(c.menu).mid(3);
        if (kind != "Default") {
            EXPECT_EQ(visibleEntry(m, qPrintable("mnu" + kind + "ReportsKelmo")), c.boxReports) << c.tag;
            EXPECT_EQ(visibleEntry(m, qPrintable("mnu" + kind + "Reports")), !c.boxReports) << c.tag;
        }
        EXPECT_EQ(m->title(), T(kind == "Site" ? 211 : kind == "Group" ? 231 : kind == "Root" ? 232 : 233));
        m->hide();
        EXPECT_TRUE(commands->strPressedTag.isEmpty());
    }
    // A root without sites has its Reports button off.
    exec("DELETE FROM [Group Data] WHERE [Site ID] <> 0");
    rebuild();
    EXPECT_FALSE(window.cmdReports->isEnabled());
    rightClick("R2");
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_TRUE(visibleEntry(openMenu(), "mnuRootReports"));
    openMenu()->hide();
}

TEST_F(TreeCommandsTest, RenamesFollowTheRulesOfEachNodeKind)
{
    startVorn();
    const auto label = [this](const char *table, const char *key, qint32 id) {
        return scalar(QStringLiteral("SELECT [Label] FROM [%1] WHERE [%2] = ?").arg(table, key), {id}).toString();
    };
    struct Case {
        const char *tag;
        QString typed;
        int message;   // 0: none
        QString shown; // the node's text afterwards
        QString stored; // the row's label afterwards (none for the two top nodes)
    };
    const QString seventy(70, QLatin1Char('x'));
    const Case cases[] = {
        {"S20", "  ", 221, "Top", "Top"},
        {"S20", " north ", 4672, "Top", "Top"},     // a group's text, case and blanks ignored
        {"S20", "deep", 4672, "Top", "Top"},        // another site
        {"S20", "TOP", 0, "TOP", "TOP"},            // its own text in other case
        {"S20", seventy, 0, seventy, seventy.left(60)},
        {"G12", "CORE", 0, "CORE", "Core"},         // case alone: nothing stored
        {"G12", "Core Two", 0, "Core Two", "Core Two"},
        {"D1", "Other", 0, T(224), ""},
        {"R2", "Other", 0, T(225), ""},
    };
    for (const Case &c : cases) {
        window.trvSite->setCurrentItem(item(c.tag));
        const qsizetype before = env().prompts.size();
        renameSelected(c.typed);
        EXPECT_EQ(item(c.tag)->text(0), c.shown) << c.tag << " " << c.typed.toStdString();
        if (c.message)
            EXPECT_EQ(env().prompts.value(before), T(c.message)) << c.typed.toStdString();
        else
            EXPECT_EQ(env().prompts.size(), before) << c.typed.toStdString();
        const qint32 id = QString::fromLatin1(c.tag).mid(1).toInt();
        if (c.tag[0] == 'S')
            EXPECT_EQ(label("Site Setup", "Site ID", id), c.stored);
        else if (c.tag[0] == 'G')
            EXPECT_EQ(label("Group Setup Information", "Group ID", id), c.stored);
    }
    EXPECT_TRUE(controller->state.bTreeRebuildPending); // after the group's new name
    EXPECT_TRUE(vorn->servlets().isEmpty());            // none of them a box site

    // The box site's new name reaches the web application, encoded.
    window.trvSite->setCurrentItem(item("S21"));
    renameSelected("Box & Co");
    EXPECT_EQ(vorn->calls(), QStringList{"/vornOmbrixWebApp/UpdateSite?SiteID=21&SiteName=Box%20%26%20Co&Phone=&IP="});

    // A group's own name with blanks around it is taken: 4673, and the edit opens again on it.
    window.trvSite->setCurrentItem(item("G11"));
    renameSelected(" Inner ");
    EXPECT_EQ(env().prompts.last(), T(4673));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.selectedNodeTag(), "G11");
    EXPECT_NE(editor(), nullptr);
    EXPECT_EQ(label("Group Setup Information", "Group ID", 11), "Inner");
}

TEST_F(TreeCommandsTest, DropsMoveSitesAndGroupsOrAreRefused)
{
    struct Case {
        const char *from, *onto;
        int message;
        const char *check; // "site <id> in <group>" or "group <id> under <parent>"
        qint32 id, expected;
    };
    const Case cases[] = {
        {"S22", "R2", 0, "site", 22, 2},
        {"S20", "S23", 4752, "site", 20, 2},
        {"S20", "D1", 4752, "site", 20, 2},
        {"G10", "G12", 4762, "group", 10, 2},    // below itself, three levels down
        {"G10", "G11", 4762, "group", 10, 2},
        {"G12", "R2", 0, "group", 12, 2},
        {"G12", "G10", 0, "group", 12, 10},
        {"S23", "S23", 0, "site", 23, 10},      // on itself: nothing
    };
    for (const Case &c : cases) {
        const qsizetype before = env().prompts.size();
        dragAndDrop(c.from, at(c.onto));
        const qint32 now = QString::fromLatin1(c.check) == "site"
            ? groupOfSite(c.id)
            : scalar("SELECT [Parent Group ID] FROM [Group Data] WHERE [Group ID] = ? AND [Site ID] = 0", {c.id}).toInt();
        EXPECT_EQ(now, c.expected) << c.from << " onto " << c.onto;
        if (c.message)
            EXPECT_EQ(env().prompts.value(before), T(c.message)) << c.from << " onto " << c.onto;
        else
            EXPECT_EQ(env().prompts.size(), before);
        EXPECT_FALSE(controller->state.bDragging);
        EXPECT_FALSE(commands->Timer1.isActive());
        EXPECT_TRUE(commands->dropHighlightTag().isEmpty());
        if (QString::fromLatin1(c.from) != c.onto)
            EXPECT_EQ(window.selectedNodeTag(), "R2");
    }
    // The rebuilt tree shows the moves: G12 now under G10.
    EXPECT_EQ(item("G12")->parent(), item("G10"));
    // Dropped beside the nodes: nothing moves.
    dragAndDrop("S20", QPoint(5, window.trvSite->viewport()->height() - 2));
    EXPECT_EQ(groupOfSite(20), 2);
}

// The bands in twips at the screen's resolution: 100 at the top, 200 at the bottom, bounds exclusive.
TEST_F(TreeCommandsTest, DragNearTheEdgesScrollsTheTree)
{
    for (int i = 0; i < 60; ++i)
        site(100 + i, 2, QStringLiteral("Filler %1").arg(i, 2, 10, QLatin1Char('0')));
    rebuild();
    QTreeWidget *tree = window.trvSite;
    QScrollBar *bar = tree->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const auto viewportY = [tree](int twipsInTree) {
        return tree->viewport()->mapFrom(tree, QPoint(10, Twips::toPixels(twipsInTree, tree))).y();
    };
    const QPoint start = at("S20");
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, start + QPoint(0, 2), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(controller->state.bDragging);
    // Exactly 100 twips: no scrolling.
    mouse(QEvent::MouseMove, QPoint(20, viewportY(100)), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(commands->Timer1.isActive());
    // 50 twips below the top edge: up, every 200 ms.
    bar->setValue(bar->maximum());
    mouse(QEvent::MouseMove, QPoint(20, viewportY(50)), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(commands->Timer1.isActive());
    EXPECT_EQ(commands->nScrollDirection, -1);
    EXPECT_EQ(commands->Timer1.interval(), 200);
    const int top = bar->value();
    EXPECT_TRUE(SiteManagerFakes::waitUntil([&] { return bar->value() < top; }, 3000));
    // Near the bottom: down.
    const int height = Twips::fromPixels(tree->height(), tree);
    mouse(QEvent::MouseMove, QPoint(20, viewportY(height - 150)), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(commands->Timer1.isActive());
    EXPECT_EQ(commands->nScrollDirection, 1);
    // Out over the window itself: stopped.
    mouse(QEvent::MouseMove, QPoint(-40, 20), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(commands->Timer1.isActive());
    mouse(QEvent::MouseButtonRelease, QPoint(-40, 20), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(controller->state.bDragging);
    EXPECT_EQ(groupOfSite(20), 2);
    // Shift, Ctrl and Alt held show the tag under the pointer.
    mouse(QEvent::MouseMove, at("G11"), Qt::NoButton, Qt::NoButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(commands->lblSiteID->text(), "G11");
    mouse(QEvent::MouseMove, at("G11"), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(commands->lblSiteID->text().isEmpty());
}

// Collapse All and Expand All from the menus change every node with the tree taking no input,
// then refresh the markers and set the buttons for the selected node's kind; a rebuild on the tick
// refreshes the markers with the tree off too, and gives it back with the root selected.
TEST_F(TreeCommandsTest, ExpandAllCollapseAllAndTheTicksRebuildRefreshTheMarkersWithTheTreeOff)
{
    window.trvSite->setCurrentItem(item("S22"));
    const auto buttons = [&] {
        QString b;
        for (QPushButton *p : {window.cmdAddGroup, window.cmdRemoveSite, window.cmdProperties})
            b += p->isEnabled() ? '1' : '0';
        return b;
    };
    QAction *collapse = commands->mnuSite->findChild<QAction *>(QStringLiteral("mnuSiteCollapseAll"));
    QAction *expand = commands->mnuSite->findChild<QAction *>(QStringLiteral("mnuSiteExpandAll"));
    ASSERT_TRUE(collapse && expand);
    for (QAction *a : {collapse, expand}) {
        SCOPED_TRACE(a->objectName().toStdString());
        commands->EnableButtonsForRoot(); // the buttons of another kind until the command sets them
        refreshes.clear();
        a->trigger();
        for (const QString tag : {"R2", "G10", "G11", "G12"})
            EXPECT_EQ(item(tag)->isExpanded(), a == expand) << tag.toStdString();
        EXPECT_EQ(refreshes, QStringList({"markers off", "propagate", "buttons S22"}));
        EXPECT_EQ(buttons(), "011");
        EXPECT_TRUE(window.trvSite->isEnabled());
        EXPECT_FALSE(controller->state.bExpandingAll || controller->state.bCollapsingAll);
    }

    controller->state.bVornReady = true;
    controller->state.SecondsUntilRefreshQueue = 100;
    controller->state.bTreeRebuildPending = true;
    refreshes.clear();
    controller->onTick();
    EXPECT_EQ(refreshes.value(0), "markers off");
    EXPECT_TRUE(window.trvSite->isEnabled());
    EXPECT_EQ(window.selectedNodeTag(), "S22"); // the rebuild keeps the selected node
    EXPECT_FALSE(controller->state.bTreeRebuildPending);
}
