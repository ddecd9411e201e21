/*
 * Builds a small fleet in the database, shows it in the real main window and plays the operator
 * with synthetic mouse and key events. Tests name a node by its tag: item finds it, at turns it
 * into a viewport point, and mouse delivers events there. The fixture is itself the controller's
 * tree part, so refresh requests come back to it. SetUp creates the controller before the servlets
 * and commands that are built on it, and fills the tables before rebuild reads them.
 */
#include "TreeCommandsFixture.h"
#include "SiteManagerFakes.h"
#include "modKelmo.h"
#include "ombrixdb.h"
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

void TreeCommandsTest::SetUp()
{
    OmbrixTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    modKelmo::resetState();
    modKelmo::vars().LocalIPText = QStringLiteral("127.0.0.1");
    controller = std::make_unique<SiteManagerController>(window, wskVorn);
    controller->setParts(SiteManagerParts{nullptr, nullptr, nullptr, this});
    window.setController(controller.get());
    controller->state.tLocalIP = QStringLiteral("127.0.0.1");
    servlets = std::make_unique<VornServlets>(controller->state);
    commands = std::make_unique<SiteTreeCommands>(window, *controller, windows, SiteTreeCommands::Services{servlets.get()});
    group(10, 2, "North");
    group(11, 10, "Inner");
    group(12, 11, "Core");
    site(20, 2, "Top");
    site(21, 11, "Box", 1);
    site(22, 12, "Deep");
    site(23, 10, "Plain");
    window.resize(700, 500);
    window.show();
    rebuild();
}

void TreeCommandsTest::TearDown()
{
    // Closes windows a test left open, so they can't reach the next one; the main window is a
    // member and is spared.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible())
            w->close();
    // The commands work on the controller and the servlets, so they go first. The window then lets
    // go of the controller before that is destroyed.
    commands.reset();
    window.setController(nullptr);
    controller.reset();
    servlets.reset();
    vorn.reset();
    modKelmo::resetState();
    OmbrixTest::TearDown();
}

void TreeCommandsTest::group(qint32 id, qint32 parent, const QString &label)
{
    exec("INSERT OR REPLACE INTO [Group Setup Information] ([Group ID], [Label]) VALUES (?, ?)", {id, label});
    // Site ID 0 marks the row as the group's own place in the tree; a site's row carries its ID
    // there instead.
    exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, 0)", {id, parent});
}

void TreeCommandsTest::site(qint32 id, qint32 groupId, const QString &label, int dispType)
{
    exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Remove], [DispType]) VALUES (?, ?, 0, ?)",
         {id, label, QString::number(dispType)});
    // A site's row repeats its group in both group columns: site(21, 11, "Box", 1) stores 11, 11,
    // 21.
    exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, ?)", {groupId, groupId, id});
}

void TreeCommandsTest::startVorn(const QStringList &behaviour)
{
    vorn = std::make_unique<VornSimProcess>();
    QString error;
    // A failed ASSERT leaves just this helper; the calling test runs on.
    ASSERT_TRUE(vorn->start(dir.path(), behaviour, &error)) << error.toStdString();
}

void TreeCommandsTest::rebuild() { controller->RebuildTree(); }

QTreeWidgetItem *TreeCommandsTest::item(const QString &tag) const
{
    // Nodes count from 1, and the first number without an item ends the search.
    for (int i = 1; QTreeWidgetItem *n = window.nodeItem(i); ++i)
        if (n->data(0, Qt::UserRole).toString() == tag)
            return n;
    return nullptr;
}

QPoint TreeCommandsTest::at(const QString &tag) const
{
    QTreeWidgetItem *n = item(tag);
    EXPECT_NE(n, nullptr) << tag.toStdString();
    // Scrolling comes first because the rectangle is relative to what the viewport shows now. The
    // point goes stale with the next scroll.
    window.trvSite->scrollToItem(n);
    return window.trvSite->visualItemRect(n).center();
}

void TreeCommandsTest::mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons held,
                             Qt::KeyboardModifiers mods)
{
    QWidget *vp = window.trvSite->viewport();
    QMouseEvent e(type, QPointF(pos), QPointF(vp->mapToGlobal(pos)), button, held, mods);
    // sendEvent delivers at once, so the event may live on the stack and its effects are there on
    // return. The viewport is the target because item views take their mouse input through it.
    QApplication::sendEvent(vp, &e);
}

void TreeCommandsTest::rightClick(const QString &tag)
{
    const QPoint p = at(tag);
    mouse(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
    // Qt reports the buttons still down after the event, hence none on a release.
    mouse(QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
}

void TreeCommandsTest::press(const QString &tag)
{
    const QPoint p = at(tag);
    mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

void TreeCommandsTest::dragAndDrop(const QString &from, const QPoint &to)
{
    // This may scroll the tree, so a `to` taken beforehand holds only if `from` was already in
    // view.
    const QPoint p = at(from);
    mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, p + QPoint(0, 3), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void TreeCommandsTest::renameSelected(const QString &text)
{
    // An editor the test has opened itself is used as it stands.
    if (!editor())
        commands->StartLabelEdit();
    QLineEdit *line = editor();
    ASSERT_NE(line, nullptr);
    // With the old label selected, insert replaces it instead of adding to it.
    line->selectAll();
    line->insert(text);
    QTest::keyClick(line, Qt::Key_Return);
    // The editor commits on a queued call; the rename rules run once it has closed.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QLineEdit *TreeCommandsTest::editor() const
{
    for (QLineEdit *e : window.trvSite->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

QMenu *TreeCommandsTest::openMenu() const
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
            return m;
    return nullptr;
}

QStringList TreeCommandsTest::tags() const
{
    QStringList out;
    for (int i = 1; QTreeWidgetItem *n = window.nodeItem(i); ++i)
        out << n->data(0, Qt::UserRole).toString();
    return out;
}

qint32 TreeCommandsTest::groupOfSite(qint32 siteId)
{
    // Asks the database, not the tree, and so shows whether a move was stored.
    return scalar("SELECT [Group ID] FROM [Group Data] WHERE [Site ID] = ?", {siteId}).toInt();
}
