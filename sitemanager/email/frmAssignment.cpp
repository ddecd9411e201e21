/*
 * Lets the user tie an alarm group and an e-mail group to a node of the site tree. The pairs live
 * in the set Assignments, which is filled when the window is constructed, and the site tree is
 * built from that set. Adding and removing change set and tree side by side and mark the window as
 * changed; nothing reaches the store until Save hands it the set together with the rows noted at
 * loading. What the load could not take is kept in m_notice, which also decides whether saving is
 * possible at all.
 */
#include "frmAssignment.h"
#include "AssignmentTrees.h"
#include "EmailOverviewLink.h"
#include "EmailSiteTree.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "SiteAlarmEmailAssociations.h"
#include "StringTable.h"
#include "Twips.h"
#include "modModelessMsgBox.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

using namespace EmailSiteTree;

namespace {
QString T(int n) { return StringTable::text(n); }
constexpr int kWarning = 48;             // OK, exclamation
constexpr int kAskRemove = 4 + 32 + 256; // Yes/No, question, No pre-selected
constexpr int kAskSave = 4 + 32;         // Yes/No, question

// Hands back the pointer it was given, with its concrete type, so a widget can be created, named
// and stored in its member in one expression.
template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
// Owner nodes are those a pair hangs under. Remove must not act on them, so the button state and
// the choice of context menu both depend on this test.
bool isOwnerNode(const QTreeWidgetItem *n)
{
    const QChar k = kindOf(n);
    return k == QLatin1Char('G') || k == QLatin1Char('S');
}
}

// The order is fixed: wire() connects widgets that build() creates, and load() fills the trees and
// sets the final captions and selection.
frmAssignment::frmAssignment(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAssignment"));
    setWindowTitle(QStringLiteral("E-mail Alarm Site Assignment"));
    build();
    wire();
    load();
}

void frmAssignment::build()
{
    // Measures are in twips and relative to the widget's parent. cmdAdd at 80, 240 sits inside
    // fraAssign at 4440, 3480, so it appears at 4520, 3720 of the window.
    auto place = [this](QWidget *w, int l, int t, int wd, int h) {
        w->setGeometry(Twips::toPixels(l, this), Twips::toPixels(t, this), Twips::toPixels(wd, this),
                       Twips::toPixels(h, this));
    };
    setFixedSize(Twips::toPixels(QSize(9570, 8250), this));
    lblUserDefinedAlarmGroups = named(new QLabel(QStringLiteral("User Alarm Groups"), this), "lblUserDefinedAlarmGroups");
    place(lblUserDefinedAlarmGroups, 120, 240, 4215, 255);
    trvUserAlarmGroups = named(new QTreeWidget(this), "trvUserAlarmGroups");
    place(trvUserAlarmGroups, 120, 480, 4215, 3315);
    lblUserDefinedEmailGroups = named(new QLabel(QStringLiteral("User E-mail Groups"), this), "lblUserDefinedEmailGroups");
    place(lblUserDefinedEmailGroups, 120, 4080, 4215, 255);
    trvUserEmailGroup = named(new QTreeWidget(this), "trvUserEmailGroup");
    place(trvUserEmailGroup, 120, 4320, 4215, 3315);
    lblAssignment = named(new QLabel(QStringLiteral("Assignment"), this), "lblAssignment");
    place(lblAssignment, 5160, 240, 4335, 255);
    trvSiteCopy = named(new QTreeWidget(this), "trvSiteCopy");
    place(trvSiteCopy, 5160, 480, 4335, 7155);
    for (QTreeWidget *t : {trvUserAlarmGroups, trvUserEmailGroup, trvSiteCopy}) {
        t->setHeaderHidden(true);
        t->setColumnCount(1);
    }
    // An item view receives its mouse events on the viewport, so a filter on the tree itself would
    // not see the right clicks.
    trvSiteCopy->viewport()->installEventFilter(this);

    fraAssign = named(new QGroupBox(this), "fraAssign");
    place(fraAssign, 4440, 3480, 660, 1215);
    cmdAdd = named(new QPushButton(fraAssign), "cmdAdd");
    cmdAdd->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    place(cmdAdd, 80, 240, 495, 375);
    cmdRemove = named(new QPushButton(fraAssign), "cmdRemove");
    cmdRemove->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    place(cmdRemove, 80, 720, 495, 375);
    cmdHelp = named(new QPushButton(QStringLiteral("Help"), this), "cmdHelp");
    place(cmdHelp, 3600, 7800, 1812, 375);
    cmdSave = named(new QPushButton(QStringLiteral("Save"), this), "cmdSave");
    place(cmdSave, 5640, 7800, 1812, 375);
    cmdClose = named(new QPushButton(QStringLiteral("Close"), this), "cmdClose");
    place(cmdClose, 7680, 7800, 1812, 375);
    // All three start disabled: SelectFirstNodes may enable Add, a click on a pair node enables
    // Remove, and a change enables Save.
    cmdAdd->setEnabled(false);
    cmdRemove->setEnabled(false);
    cmdSave->setEnabled(false);

    auto action = [](QMenu *menu, const char *name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnuGroupSite = named(new QMenu(QStringLiteral("GroupSite"), this), "mnuGroupSite");
    mnuGroupSiteAdd = action(mnuGroupSite, "mnuGroupSiteAdd", QStringLiteral("Add"));
    mnuGroupSite->addSeparator();
    mnuGroupSiteCollapseAll = action(mnuGroupSite, "mnuGroupSiteCollapseAll", QStringLiteral("Collapse All"));
    mnuGroupSiteExpandAll = action(mnuGroupSite, "mnuGroupSiteExpandAll", QStringLiteral("Expand All"));
    mnuAlarmEmail = named(new QMenu(QStringLiteral("AlarmEmail"), this), "mnuAlarmEmail");
    mnuAlarmEmailAdd = action(mnuAlarmEmail, "mnuAlarmEmailAdd", QStringLiteral("Add"));
    mnuAlarmEmailRemove = action(mnuAlarmEmail, "mnuAlarmEmailRemove", QStringLiteral("Remove"));
    mnuAlarmEmail->addSeparator();
    mnuAlarmEmailCollapseAll = action(mnuAlarmEmail, "mnuAlarmEmailCollapseAll", QStringLiteral("Collapse All"));
    mnuAlarmEmailExpandAll = action(mnuAlarmEmail, "mnuAlarmEmailExpandAll", QStringLiteral("Expand All"));
}

void frmAssignment::wire()
{
    // Adding can move the selection from a pair node up to its owner, so the state of Remove is
    // worked out again afterwards.
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        AddAssignment();
        enableRemoveForSelection();
    });
    connect(mnuGroupSiteAdd, &QAction::triggered, this, &frmAssignment::AddAssignment);
    connect(mnuAlarmEmailAdd, &QAction::triggered, this, &frmAssignment::AddAssignment);
    connect(cmdRemove, &QPushButton::clicked, this, &frmAssignment::Remove);
    connect(mnuAlarmEmailRemove, &QAction::triggered, this, &frmAssignment::Remove);
    connect(cmdSave, &QPushButton::clicked, this, &frmAssignment::Save);
    // Goes through closeEvent, so this button asks about unsaved changes just as the title bar's
    // close button does.
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        // The button takes the same path as the F1 key. sendEvent delivers at once and does not
        // take ownership, so the event can live on the stack.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(this, &f1);
    });
    connect(trvSiteCopy, &QTreeWidget::itemClicked, this, [this] { enableRemoveForSelection(); });
    for (QAction *a : {mnuGroupSiteCollapseAll, mnuAlarmEmailCollapseAll})
        connect(a, &QAction::triggered, this, &frmAssignment::CollapseAllNodes);
    for (QAction *a : {mnuGroupSiteExpandAll, mnuAlarmEmailExpandAll})
        connect(a, &QAction::triggered, this, &frmAssignment::ExpandAllNodes);
}

void frmAssignment::load()
{
    // Numbering starts afresh with the trees; the same m_numbers is used later when AddAssignment
    // places a new pair.
    m_numbers = AssignmentTrees::NodeNumbers();
    Changed = false;
    // The set first: the site tree shows the pairs it holds, so a pair shown is one Save keeps or
    // deletes.
    QStringList skipped;
    const bool loaded = SiteAlarmEmailAssociations::LoadAssignments(Assignments, skipped, m_loadedRows);
    // Takes both results, the skipped rows and a load that failed as a whole. It must be set
    // before the tool tip is read and before anything asks savingAllowed().
    m_notice.set(skipped, !loaded);
    cmdSave->setToolTip(m_notice.saveToolTip());
    AssignmentTrees::BuildSiteTree(trvSiteCopy, m_numbers, [this](const clsSiteAlarmEmailAssociation &pair) {
        return Assignments.contains(pair.key());
    });
    AssignmentTrees::BuildUserEmailTree(trvUserEmailGroup);
    AssignmentTrees::BuildUserAlarmTree(trvUserAlarmGroups);

    setWindowTitle(T(2536));
    lblUserDefinedAlarmGroups->setText(T(2533));
    lblUserDefinedEmailGroups->setText(T(2534));
    lblAssignment->setText(T(2529));
    cmdAdd->setToolTip(T(2570));
    cmdRemove->setToolTip(T(2571));
    cmdHelp->setText(T(1001));
    cmdSave->setText(T(1007));
    cmdClose->setText(T(1004));
    // Needs the filled trees, as it selects their first nodes and decides from them whether Add is
    // possible.
    SelectFirstNodes();
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

// Builds one pair from the current nodes of the three trees. A selection below the needed level is
// moved up first, so the user may start from a member of a group or from an existing pair.
void frmAssignment::AddAssignment()
{
    QTreeWidgetItem *site = trvSiteCopy->currentItem();
    QTreeWidgetItem *alarm = trvUserAlarmGroups->currentItem();
    QTreeWidgetItem *email = trvUserEmailGroup->currentItem();
    if (!site || !alarm || !email) {
        modModelessMsgBox::ModelessMsgBox(T(2556), kWarning, T(1006));
    } else {
        // Climbs from a pair node to its owner: from an e-mail node past its alarm node to the
        // node above. The parent test ends the climb at the top level.
        while (site->parent() && isPairNode(site))
            site = site->parent();
        trvSiteCopy->setCurrentItem(site);
        // A selected member stands for its group. The tree's selection moves along, so it shows
        // the group that was really used.
        if (alarm->parent())
            trvUserAlarmGroups->setCurrentItem(alarm = alarm->parent());
        if (email->parent())
            trvUserEmailGroup->setCurrentItem(email = email->parent());
        // The first character of the key is the owner's type and the rest its number: "S12" gives
        // "S" and 12.
        const QString key = keyOf(site);
        const clsSiteAlarmEmailAssociation pair{key.left(1), key.mid(1).toInt(), alarm->text(0), email->text(0)};
        Assignments.add(pair);
        Changed = true;
        AssignmentTrees::PlacePair(site, pair.AlarmGroup, pair.EmailGroup, false, m_numbers);
    }
    // The new pair may lie under a collapsed node; expanding brings it into view.
    trvSiteCopy->expandAll();
    cmdSave->setEnabled(m_notice.savingAllowed());
}

// Rebuilds a pair from the tree alone: the owner from the alarm node's parent, the group names
// from the node texts. Those texts must stay the plain group names, or the key no longer matches
// the one in Assignments. Call it while both nodes still hang in the tree.
clsSiteAlarmEmailAssociation frmAssignment::pairOf(const QTreeWidgetItem *alarmNode, const QTreeWidgetItem *emailNode) const
{
    const QString owner = keyOf(alarmNode->parent());
    return {owner.left(1), owner.mid(1).toInt(), alarmNode->text(0), emailNode->text(0)};
}

// Removes either a single pair, from an e-mail node, or all pairs of an alarm node. Other kinds of
// node are left alone.
void frmAssignment::Remove()
{
    if (modModelessMsgBox::ModelessMsgBox(T(2581), kAskRemove, T(1008)) != modModelessMsgBox::vbYes)
        return;
    QTreeWidgetItem *node = trvSiteCopy->currentItem();
    if (kindOf(node) == QLatin1Char('A')) {
        // Deleting a child takes it out of its parent, so the next one moves to index 0: three
        // e-mail nodes give counts of 3, 2, 1 and 0. Each key is read before its node is deleted.
        while (node->childCount() > 0) {
            QTreeWidgetItem *e = node->child(0);
            Assignments.remove(pairOf(node, e).key());
            delete e;
        }
        delete node;
    } else if (kindOf(node) == QLatin1Char('E')) {
        QTreeWidgetItem *a = node->parent();
        const int count = a->childCount();
        // Position and count must be taken before the deletion. With three e-mail nodes and the
        // one at index 2 removed, the selection goes to the new last one at index 1; had it been
        // index 0, the alarm node would stay selected.
        const bool last = a->indexOfChild(node) == count - 1;
        // Moves the selection off the node before it is deleted.
        trvSiteCopy->setCurrentItem(a);
        Assignments.remove(pairOf(a, node).key());
        delete node;
        // An alarm node without e-mail nodes stands for no pair, so it goes with its last one.
        if (a->childCount() == 0)
            delete a;
        else if (last && count > 1)
            trvSiteCopy->setCurrentItem(a->child(a->childCount() - 1));
    }
    enableRemoveForSelection();
    Changed = true;
    cmdSave->setEnabled(m_notice.savingAllowed());
}

void frmAssignment::Save()
{
    // The set of a failed load is not the table's: Save stays off (the user was told why).
    if (!m_notice.savingAllowed()
        || SiteAlarmEmailAssociations::Save(Assignments, m_loadedRows) != SiteAlarmEmailAssociations::SaveOutcome::Saved)
        return;
    // Reached only after a successful save. Any other outcome leaves Changed and the button as
    // they were, so the user can try again.
    Changed = false;
    cmdSave->setEnabled(false);
    const QString tag = tagOf(trvSiteCopy->currentItem());
    if (tag.startsWith(QLatin1Char('G')) || tag.startsWith(QLatin1Char('S')))
        cmdRemove->setEnabled(false);
}

// Puts all three trees back on their first top-level node, also after collapsing or expanding, and
// enables Add when that selection allows it.
void frmAssignment::SelectFirstNodes()
{
    if (trvSiteCopy->topLevelItemCount() > 0)
        trvSiteCopy->setCurrentItem(trvSiteCopy->topLevelItem(0));
    for (QTreeWidget *t : {trvUserAlarmGroups, trvUserEmailGroup})
        if (t->topLevelItemCount() > 0)
            t->setCurrentItem(t->topLevelItem(0));
    // Without at least one alarm group and one e-mail group no pair can be formed.
    if (trvUserAlarmGroups->topLevelItemCount() == 0 || trvUserEmailGroup->topLevelItemCount() == 0) {
        mnuGroupSiteAdd->setEnabled(false);
        return;
    }
    const QChar g = QLatin1Char('G');
    if (tagOf(trvSiteCopy->currentItem()).startsWith(g) && tagOf(trvUserAlarmGroups->currentItem()).startsWith(g)
        && tagOf(trvUserEmailGroup->currentItem()).startsWith(g)) {
        cmdAdd->setEnabled(true);
        mnuAlarmEmailAdd->setEnabled(true);
    }
}

void frmAssignment::CollapseAllNodes()
{
    trvSiteCopy->collapseAll();
    SelectFirstNodes();
}

void frmAssignment::ExpandAllNodes()
{
    trvSiteCopy->expandAll();
    SelectFirstNodes();
    // Expanding can push the selected first node out of view, so the tree is scrolled back to it.
    trvSiteCopy->scrollToItem(trvSiteCopy->currentItem());
}

void frmAssignment::enableRemoveForSelection()
{
    QTreeWidgetItem *n = trvSiteCopy->currentItem();
    cmdRemove->setEnabled(n && !isOwnerNode(n));
}

// Captions are set on each call, replacing the fixed ones from build(). The selected node decides
// the menu: an owner gets the one without Remove, a pair node the one with it.
void frmAssignment::siteTreePopup()
{
    const QPoint at = QCursor::pos();
    mnuGroupSiteAdd->setText(T(1009));
    mnuGroupSiteCollapseAll->setText(T(228));
    mnuGroupSiteExpandAll->setText(T(229));
    mnuAlarmEmailAdd->setText(T(1009));
    mnuAlarmEmailRemove->setText(T(1008));
    mnuAlarmEmailCollapseAll->setText(T(228));
    mnuAlarmEmailExpandAll->setText(T(229));
    if (isOwnerNode(trvSiteCopy->currentItem())) {
        cmdRemove->setEnabled(false);
        mnuGroupSite->popup(at);
    } else {
        mnuAlarmEmail->popup(at);
    }
}

// Right-button presses and releases are swallowed even over empty space, so the tree never handles
// them and its selection stays. Only a release over a node opens a menu; other buttons pass
// through.
bool frmAssignment::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == trvSiteCopy->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::RightButton) {
            // A right click opens the menu of the selected node; it does not select.
            if (event->type() == QEvent::MouseButtonRelease && trvSiteCopy->itemAt(m->position().toPoint()))
                siteTreePopup();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The notice waits until here because load() runs in the constructor, before there is a visible
// window to tell it from.
void frmAssignment::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_notice.tellOnce(this);
}

void frmAssignment::closeEvent(QCloseEvent *event)
{
    // The question comes only when there are changes and saving is possible, since otherwise a Yes
    // could not be carried out. Either answer lets the window close.
    if (Changed && m_notice.savingAllowed()
        && modModelessMsgBox::ModelessMsgBox(T(849), kAskSave, T(850)) == modModelessMsgBox::vbYes)
        Save();
    event->accept();
    // Sent after the save attempt, so a receiver that reads the tables finds what was saved.
    emit unloaded();
    EmailOverviewLink::showAgain();
}
