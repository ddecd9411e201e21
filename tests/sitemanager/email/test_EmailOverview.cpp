// The e-mail overview driven through its controls: its tree from a real database, the screen
// handed to the set-up windows and back, and the way in from the main window and out again.
#include "EmailFixture.h"
#include "EmailOverviewLink.h"
#include "EmailTreeDump.h"
#include "StringTable.h"
#include "Twips.h"
#include "frmAddressBook.h"
#include "frmEmailOverview.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
QStringList visibleWindows()
{
    QStringList out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !qobject_cast<QMenu *>(w))
            out << w->objectName();
    return out;
}
}

class EmailOverview : public EmailTest {
protected:
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith("frm"))
                windows << w;
        qDeleteAll(windows); // a window's own menus go with it
        EmailTest::TearDown();
    }
    void group(qint32 id, qint32 parent, const QString &label)
    {
        exec("INSERT INTO [Group Setup Information] ([Group ID], [Label]) VALUES (?, ?)", {id, label});
        exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, 0)", {id, parent});
    }
    void site(qint32 id, qint32 group, const QString &label)
    {
        exec("INSERT INTO [Site Setup] ([Site ID], [Label]) VALUES (?, ?)", {id, label});
        exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, ?)", {group, group, id});
    }
    void pair(const QString &type, qint64 id, const QString &alarmGroup, const QString &emailGroup)
    {
        exec("INSERT INTO SiteToAlarmGroupToEmailGroupAssociation (SiteOrGroupType, SiteOrGroupID, AlarmGroup, "
             "EmailGroup) VALUES (?, ?, ?, ?)", {type, id, alarmGroup, emailGroup});
    }
};

// Groups under their parents whatever the row order (group 13's row comes before its parent
// 12's; groups of one parent in table order), sites sorted into groups that hold one, and each pair as an alarm-group node with its
// e-mail groups sorted; pairs of a missing site, duplicates and letter case as the table has them.
TEST_F(EmailOverview, TreeShowsGroupsSitesAndTheirPairs)
{
    group(50, 2, "West");
    group(12, 50, "Coast");
    group(13, 12, "Harbour");
    group(10, 2, "North");
    site(100, 10, "Zeta");
    site(101, 10, "Alpha");
    site(102, 10, "");
    site(70000, 13, "Pier");
    // A second row for site 101 and a site of a group without a row: both left out.
    exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (50, 50, 101)");
    exec("INSERT INTO [Group Setup Information] ([Group ID], [Label]) VALUES (60, 'Nowhere')");
    site(103, 60, "Lost");
    pair("S", 100, "Tanks", "Ops");
    pair("S", 100, "Tanks", "Audit");
    pair("S", 100, "Sensors", "Ops");
    pair("S", 100, "Tanks", "Ops");
    pair("S", 100, "tanks", "Ops");
    pair("G", 10, "Tanks", "Ops");
    pair("G", 2, "Tanks", "Night");
    pair("S", 999, "Tanks", "Ops");
    pair("S", 70000, "Sensors", "Ops");

    frmEmailOverview w;
    w.show();
    EXPECT_EQ(&EmailOverviewLink::overview(), &w);
    EXPECT_EQ(w.windowTitle(), StringTable::text(2535));
    EXPECT_EQ(w.cmdViewLog->text(), StringTable::text(2532));
    const QStringList expected = {
        "G2 " + StringTable::text(225) + "+",
        "  G50 West+",
        "    G12 Coast+",
        "      G13 Harbour+",
        "        S70000 Pier+",
        "          A5 Sensors+",
        "            E6 Ops",
        "  G10 North+",
        "    S101 Alpha",
        "    S100 Zeta+",
        "      A0 Tanks+",
        "        E1 Audit",
        "        E0 Ops",
        "      A1 Sensors+",
        "        E2 Ops",
        "      A2 tanks+",
        "        E3 Ops",
        "    A3 Tanks+",
        "      E4 Ops",
        "  A4 Tanks+",
        "    E5 Night",
    };
    EXPECT_EQ(dumpTree(w.trvSiteCopy, true), expected);
    EXPECT_EQ(EmailSiteTree::keyOf(w.trvSiteCopy->currentItem()), "G2");

    // A right click over a node shows the menu and keeps the selection; over empty space nothing.
    QTreeWidgetItem *zeta = nodeByKey(w.trvSiteCopy, "S100");
    const QPoint onZeta = w.trvSiteCopy->visualItemRect(zeta).center();
    QTest::mouseClick(w.trvSiteCopy->viewport(), Qt::RightButton, {}, onZeta);
    EXPECT_TRUE(w.mnuView->isVisible());
    EXPECT_EQ(w.mnuViewCollapseAll->text(), StringTable::text(228));
    EXPECT_EQ(EmailSiteTree::keyOf(w.trvSiteCopy->currentItem()), "G2");
    w.mnuView->hide();
    QTest::mouseClick(w.trvSiteCopy->viewport(), Qt::RightButton, {}, QPoint(5, w.trvSiteCopy->viewport()->height() - 5));
    EXPECT_FALSE(w.mnuView->isVisible());
    w.mnuViewCollapseAll->trigger();
    EXPECT_FALSE(w.trvSiteCopy->topLevelItem(0)->isExpanded());
    w.mnuViewExpandAll->trigger();
    EXPECT_EQ(dumpTree(w.trvSiteCopy, true), expected);

    // Shrinking puts the window back to its least size, the tree filling it.
    w.resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.size(), w.minimumSize());
    EXPECT_EQ(w.trvSiteCopy->width(), w.width() - Twips::toPixels(2560, &w));
}

// Each button hands the screen to its window at the overview's place; the window gives it back
// when it closes, the tree rebuilt after the windows that change pairs and groups, not after
// the send options and the audit trail.
TEST_F(EmailOverview, ButtonsHandTheScreenOverAndBack)
{
    connectSender();
    group(10, 2, "North");
    frmEmailOverview w;
    w.move(40, 30);
    w.show();
    struct Case {
        QPushButton *button;
        const char *window;
        int rebuilds; // 1 the tree is rebuilt, 0 it is not, -1 not checked
    };
    const QList<Case> cases = {{w.cmdAlarmGroups, "frmAlarmGroups", 1},   {w.cmdAssignments, "frmAssignment", 1},
                               {w.cmdSendOptions, "frmSendOptions", 0},   {w.cmdViewLog, "frmAuditTrail", 0},
                               {w.cmdEmailListGroups, "frmEmailGroups", 1}, {w.cmdAddressBook, "frmAddressBook", -1}};
    int pairs = 0, shown = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        env().answer = [](const QString &, int) { return 7; }; // No: nothing saved on close
        c.button->click();
        EXPECT_EQ(visibleWindows(), QStringList{c.window});
        QWidget *top = QApplication::activeWindow();
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == c.window && t->isVisible())
                top = t;
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->pos(), w.pos());
        if (auto *book = qobject_cast<frmAddressBook *>(top))
            EXPECT_EQ(book->FormName, "frmEmailOverview");
        pair("G", 10, "Tanks", QString("Ops%1").arg(++pairs));
        top->close();
        EXPECT_EQ(visibleWindows(), QStringList{"frmEmailOverview"});
        QTreeWidgetItem *north = nodeByKey(w.trvSiteCopy, "G10");
        ASSERT_NE(north, nullptr);
        if (c.rebuilds == 1)
            shown = pairs;
        if (c.rebuilds >= 0)
            EXPECT_EQ(north->childCount() == 0 ? 0 : north->child(0)->childCount(), shown);
    }
}

// The way in from the main window and out: the overview takes the main window's place (or is
// maximized when the main window was), and the main window comes back with the overview's.
TEST_F(EmailOverview, OpensFromTheMainWindowAndGivesItBack)
{
    for (bool maximized : {false, true}) {
        SCOPED_TRACE(maximized);
        QWidget main;
        main.setObjectName("frmSiteSelection");
        main.setGeometry(60, 50, 900, 700);
        maximized ? main.showMaximized() : main.show();
        QPointer<frmEmailOverview> o = frmEmailOverview::Open(&main);
        ASSERT_TRUE(o);
        EXPECT_FALSE(main.isVisible());
        EXPECT_EQ(o->isMaximized(), maximized);
        if (!maximized) {
            EXPECT_EQ(o->geometry(), main.geometry());
            o->setGeometry(80, 70, 1000, 800);
        }
        o->cmdClose->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(o);
        EXPECT_TRUE(main.isVisible());
        EXPECT_EQ(main.isMaximized(), maximized);
        if (!maximized)
            EXPECT_EQ(main.geometry(), QRect(80, 70, 1000, 800));
    }
}
