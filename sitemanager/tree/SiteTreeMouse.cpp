// The tree's mouse: selection, popup menus by node kind, drag and drop with auto-scroll; and the
// window's keys.
#include "SiteCopy.h"
#include "SiteManagerController.h"
#include "SiteRecords.h"
#include "SiteSEtupADOR.h"
#include "GroupRecords.h"
#include "SiteTreeCommands.h"
#include "TreePopupCaptions.h"
#include "TreeTags.h"
#include "Twips.h"
#include "frmSiteSelection.h"
#include "modTabulonSupport.h"
#include "ombrixdb.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>

namespace {
// A null item gives an empty string, so results of itemAt() and child() can be passed in without a
// check.
QString tagOf(const QTreeWidgetItem *item) { return item ? item->data(0, Qt::UserRole).toString() : QString(); }
// Sites and groups can be dragged. For other kinds of node mousePress leaves strPressedTag empty.
bool movable(const QString &tag) { return General::IsSiteTag(tag) || General::IsGroupTag(tag); }
// Looks up one site's connection data and keeps the box flag alone; the other three values are
// needed just to make the call. The flag starts as false, so that is the answer if the lookup
// leaves it unset.
bool isBox(const QString &siteTag)
{
    QString label, phone, address;
    bool box = false;
    SiteSEtupADOR::GetSiteConnectInfo(QString::number(TreeTags::tagNumber(siteTag)), label, phone, address, box);
    return box;
}
}

bool SiteTreeCommands::eventFilter(QObject *watched, QEvent *event)
{
    // Only keys going to widgets of this window count. A dialog is a window of its own, so its
    // keys pass through untouched.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == &m_window) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Masking drops flags such as the keypad modifier, so the comparison below needs Ctrl and
        // Shift held and Alt and Meta released.
        const auto mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key->key() == Qt::Key_L && mods == (Qt::ShiftModifier | Qt::ControlModifier)) {
            TraceLogQuestion();
            return true;
        }
        return false;
    }
    // While m_forwarding is set, the press that mousePress sends again comes back through this
    // filter. It has to pass on to the view, or mousePress would call itself without end.
    if (watched != m_window.trvSite->viewport() || m_forwarding)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return mousePress(event);
    case QEvent::MouseMove:
        return mouseMove(event);
    case QEvent::MouseButtonRelease:
        return mouseRelease(event);
    case QEvent::MouseButtonDblClick:
        // Both the selection flag and the tag must say that a site is selected. The event is not
        // consumed, so the view still handles the double click after Connect() returns.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_controller.state.bSiteNodeSelected
            && General::IsSiteTag(tagOf(selectedItem())))
            Connect();
        return false;
    default:
        return false;
    }
}

// Returning true keeps the event from the view, false lets the view handle it. A right press is
// handled wholly here, a left press on a node is forwarded by hand, and a left press beside the
// nodes goes the normal way.
bool SiteTreeCommands::mousePress(QEvent *event)
{
    auto *e = static_cast<QMouseEvent *>(event);
    QTreeWidget *tree = m_window.trvSite;
    QTreeWidgetItem *item = tree->itemAt(e->position().toPoint());
    if (e->button() == Qt::RightButton) {
        if (!item) {
            setDropHighlight({});
            m_controller.state.bDragging = false;
            strPressedTag.clear();
            return true;
        }
        // The view does not get this press, so the node has to be made current here before the
        // buttons and the menu are set for it.
        tree->setCurrentItem(item);
        strPressedTag = tagOf(item);
        EnableButtonsForNode(strPressedTag);
        showNodeMenu(item, e->globalPosition().toPoint());
        return true;
    }
    if (e->button() != Qt::LeftButton)
        return false;
    if (!item) {
        // The last pressed node is forgotten, so moving on with the button held cannot drag a node
        // from an earlier press.
        setDropHighlight({});
        strPressedTag.clear();
        m_controller.state.bDragging = false;
        return false;
    }
    // The view takes the press first (selection, a click on the selected node begins an edit).
    m_forwarding = true;
    // sendEvent() returns after the view has finished with the press, so the lines below have the
    // last word on the current node. Returning true at the end stops the view from getting the
    // same press twice.
    QCoreApplication::sendEvent(tree->viewport(), event);
    m_forwarding = false;
    tree->setCurrentItem(item);
    EnableButtonsForNode(tagOf(item));
    setDropHighlight({});
    m_controller.state.bDragging = false;
    // The drag source is kept as a tag, not as an item pointer, so it does not depend on the item
    // staying alive.
    strPressedTag = movable(tagOf(item)) ? tagOf(item) : QString();
    return true;
}

// The kind of tag picks the menu, and the reports entry is switched to suit the sites concerned
// before the menu opens. A tag of no known kind opens nothing.
void SiteTreeCommands::showNodeMenu(QTreeWidgetItem *item, const QPoint &globalPos)
{
    const QString tag = tagOf(item);
    QMenu *m = nullptr;
    if (General::IsDefaultTag(tag)) {
        m = mnuDefault;
    } else if (General::IsRootTag(tag)) {
        const QSet<qint32> boxes = SiteCopy::BoxSiteIds(); // one query for the whole tree
        bool box = false;
        for (const TreeNode &n : m_controller.tree.nodes())
            if (General::IsSiteTag(n.tag) && boxes.contains(n.id)) {
                box = true;
                break;
            }
        showReportsEntries(mnuRoot, mnuRoot->findChild<QMenu *>(QStringLiteral("mnuRootReportsKelmo")), box);
        mnuRoot->findChild<QAction *>(QStringLiteral("mnuRootAddSite"))->setEnabled(true);
        m = mnuRoot;
    } else if (General::IsGroupTag(tag)) {
        // Only direct children count here: a box site inside a subgroup does not switch the
        // group's reports entry, whereas the root looks at every node of the tree. An empty group
        // skips the query.
        bool box = false;
        if (item->childCount() > 0) {
            const QSet<qint32> boxes = SiteCopy::BoxSiteIds();
            for (int i = 0; i < item->childCount() && !box; ++i) {
                const QString child = tagOf(item->child(i));
                box = General::IsSiteTag(child) && boxes.contains(qint32(TreeTags::tagNumber(child)));
            }
        }
        showReportsEntries(mnuGroup, mnuGroup->findChild<QMenu *>(QStringLiteral("mnuGroupReportsKelmo")), box);
        m = mnuGroup;
    } else if (General::IsSiteTag(tag)) {
        showReportsEntries(mnuSite, mnuSite->findChild<QMenu *>(QStringLiteral("mnuSiteReportsKelmo")), isBox(tag));
        mnuSite->findChild<QAction *>(QStringLiteral("mnuSiteTabulonStatus"))->setVisible(modTabulonSupport::IsTabulonInstalled());
        m = mnuSite;
    }
    if (!m)
        return;
    TreePopupCaptions::SetPopupMenuCaptions(&m_window);
    // popup() returns at once, unlike exec(), so mousePress ends while the menu is still open.
    m->popup(globalPos);
}

// Shows exactly one of the two reports entries. The box menu's object name must be the plain
// action's name plus a five-letter ending: "mnuSiteReportsKelmo" leads to "mnuSiteReports". With
// any other name findChild() would return null.
void SiteTreeCommands::showReportsEntries(QMenu *plain, QMenu *box, bool boxSites)
{
    const QString name = box->objectName().chopped(5); // "mnuXReports"
    plain->findChild<QAction *>(name)->setVisible(!boxSites);
    // A submenu's entry is hidden through its menuAction(); the visibility of the QMenu itself is
    // whether it is popped up.
    box->menuAction()->setVisible(boxSites);
}

bool SiteTreeCommands::mouseMove(QEvent *event)
{
    auto *e = static_cast<QMouseEvent *>(event);
    // Cleared on every move, so a tag shown by the branch at the end does not stay after the keys
    // are released.
    lblSiteID->clear();
    if (e->buttons() & Qt::LeftButton) {
        if (!movable(strPressedTag))
            return false;
        m_controller.state.bDragging = true;
        // The event's position is relative to the viewport, while the test is against the whole
        // tree, including its frame and scroll bars, so the point is mapped first.
        const QPoint inTree = m_window.trvSite->viewport()->mapTo(m_window.trvSite, e->position().toPoint());
        if (m_window.trvSite->rect().contains(inTree)) {
            dragOver(e->position().toPoint());
        } else { // over the window itself
            // Scrolling and highlight stop outside the tree, but bDragging stays true, so moving
            // back in carries on the same drag.
            Timer1.stop();
            setDropHighlight({});
        }
        return true;
    }
    // A move without the left button means that no drag is going on, so whatever an earlier one
    // left behind is cleared.
    setDropHighlight({});
    m_controller.state.bDragging = false;
    strPressedTag.clear();
    const auto all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // With Shift, Ctrl and Alt all held, the label shows the raw tag of the node under the
    // pointer.
    if ((e->modifiers() & all) == all)
        lblSiteID->setText(tagOf(m_window.trvSite->itemAt(e->position().toPoint())));
    return false;
}

// Marks the node under the pointer, stores the position for autoScrollStep and decides whether the
// tree should scroll. Position and height are both in twips, relative to the tree and not to its
// viewport.
void SiteTreeCommands::dragOver(const QPoint &viewportPos)
{
    QTreeWidget *tree = m_window.trvSite;
    setDropHighlight(QPersistentModelIndex(tree->indexAt(viewportPos)));
    const QPoint p = tree->viewport()->mapTo(tree, viewportPos);
    sngDragX = Twips::fromPixels(p.x(), tree);
    sngDragY = Twips::fromPixels(p.y(), tree);
    const double height = Twips::fromPixels(tree->height(), tree);
    bool scroll = true;
    // The upper band is 100 twips deep, the lower one 200, edges excluded. At 15 twips to the
    // pixel, a tree 400 pixels high measures 6000 twips: pixels 1 to 6 scroll up and 387 to 399
    // scroll down.
    if (sngDragY > 0 && sngDragY < 100)
        nScrollDirection = -1;
    else if (sngDragY > height - 200 && sngDragY < height)
        nScrollDirection = 1;
    else
        scroll = false;
    // A running timer is left alone, because start() would begin its interval anew and a steady
    // stream of moves would keep putting the next step off.
    if (!scroll)
        Timer1.stop();
    else if (!Timer1.isActive())
        Timer1.start();
}

// Works from the position stored by dragOver, because a mouse held still sends no moves while the
// rows pass beneath it. indexAt() expects viewport coordinates, hence the mapping back.
void SiteTreeCommands::autoScrollStep()
{
    QTreeWidget *tree = m_window.trvSite;
    const QPoint inTree(Twips::toPixels(int(sngDragX), tree), Twips::toPixels(int(sngDragY), tree));
    setDropHighlight(QPersistentModelIndex(tree->indexAt(tree->viewport()->mapFrom(tree, inTree))));
    tree->verticalScrollBar()->triggerAction(nScrollDirection == -1 ? QAbstractSlider::SliderSingleStepSub
                                                                    : QAbstractSlider::SliderSingleStepAdd);
}

bool SiteTreeCommands::mouseRelease(QEvent *event)
{
    // Stopped before any test, so the release of any button ends the scrolling. A plain click has
    // no drag under way and goes on to the view.
    Timer1.stop();
    if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton || !m_controller.state.bDragging)
        return false;
    const QPoint inTree = m_window.trvSite->viewport()->mapTo(m_window.trvSite, static_cast<QMouseEvent *>(event)->position().toPoint());
    if (m_window.trvSite->rect().contains(inTree))
        drop();
    else
        endDrag();
    return true;
}

void SiteTreeCommands::endDrag()
{
    setDropHighlight({});
    m_controller.state.bDragging = false;
    Timer1.stop();
}

// A persistent index turns invalid when its row is removed. The result is then empty, which drop()
// takes as no target.
QString SiteTreeCommands::dropHighlightTag() const
{
    return m_dropHighlight.isValid() ? m_dropHighlight.data(Qt::UserRole).toString() : QString();
}

// At most one node is marked at a time; an empty index just removes the mark. The old node gets an
// empty background value, which brings back the default and would also wipe a background set
// elsewhere.
void SiteTreeCommands::setDropHighlight(const QPersistentModelIndex &index)
{
    if (m_dropHighlight == index)
        return;
    QAbstractItemModel *model = m_window.trvSite->model();
    if (m_dropHighlight.isValid())
        model->setData(m_dropHighlight, QVariant(), Qt::BackgroundRole);
    m_dropHighlight = index;
    if (m_dropHighlight.isValid())
        model->setData(m_dropHighlight, m_window.trvSite->palette().highlight(), Qt::BackgroundRole);
}

void SiteTreeCommands::drop()
{
    // The target is the node last highlighted, not one worked out from the release position.
    const QString target = dropHighlightTag();
    if (target.isEmpty()) { // beside the nodes
        m_controller.state.bDragging = false;
        Timer1.stop();
        return;
    }
    if (target == strPressedTag) { // on itself
        endDrag();
        return;
    }
    m_window.setBusy(true);
    int refusal = 0;
    const qint32 moved = qint32(TreeTags::tagNumber(strPressedTag));
    const qint32 into = qint32(TreeTags::tagNumber(target));
    // Only the root or a group can receive a node; a drop on a site is refused and nothing is
    // written.
    if (!General::IsRootTag(target) && !General::IsGroupTag(target)) {
        refusal = 4752;
    } else if (General::IsSiteTag(strPressedTag)) {
        SiteSEtupADOR::UpdateSiteGroup(moved, into);
    } else {
        // A group must not move into a group below itself, or the branch would hang in a loop cut
        // off from the root. The ids are split and compared whole, so with "4,12" a drop on group
        // 2 is not mistaken for 12.
        const QStringList below = SiteSEtupADOR::GetDescendantGroupIds(moved).split(QLatin1Char(','));
        if (below.contains(QString::number(into)))
            refusal = 4762;
        else
            SiteSEtupADOR::UpdateGroupGroup(moved, into);
    }
    setDropHighlight({});
    if (refusal)
        message(refusal, 0, 1006);
    else
        rebuildTree();
    m_window.selectRootNode();
    endDrag();
    m_window.setBusy(false);
}

void SiteTreeCommands::rebuildTree()
{
    m_controller.RebuildTree(); // the root selected, its buttons set
    ombrixdb::LoadAlarmTypeInformation();
    m_controller.CheckForAlarmsAndWarnings();
}

void SiteTreeCommands::nodeOpenedOrClosed(QTreeWidgetItem *item, bool expanded)
{
    SiteManagerState &s = m_controller.state;
    s.bSiteNodeSelected = false;
    // Building the tree, or opening or closing all of it, fires this for many nodes, so the alarm
    // check is skipped then. Each direction looks at its own flag. The tree is disabled during the
    // check so that it takes no input.
    if (!s.bBuildingTree && !(expanded ? s.bExpandingAll : s.bCollapsingAll)) {
        m_window.trvSite->setEnabled(false);
        m_controller.CheckForAlarmsAndWarnings();
        EnableButtonsForNode(tagOf(item));
        m_window.trvSite->setEnabled(true);
    }
    // A press that opened or closed a node no longer counts as the start of a drag.
    strPressedTag.clear();
}
