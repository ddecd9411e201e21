/*
 * Edits e-mail groups in a two-level tree, with groups at the top and their members below, beside
 * a list of contacts to pick from. Loading reads the working sets m_sets first and then shows only
 * the groups and members those sets hold; Save hands the same sets to EmailGroupStore. The current
 * tree node decides which buttons are enabled and which pop-up menu opens. Signals from the tree
 * and the list are ignored while m_quiet is set, so code can move the selection without acting as
 * the user. bGroupsChanged records unsaved edits and leads to a question before the window closes
 * or the address book opens.
 */
#include "frmEmailGroups.h"
#include "EmailGroupEdits.h"
#include "EmailOverviewLink.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "StringTable.h"
#include "Twips.h"
#include "WindowDesign.h"
#include "frmAddressBook.h"
#include "modModelessMsgBox.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>
#include <cmath>

using namespace EmailGroupNodes;

namespace {
QString T(int n) { return StringTable::text(n); }

constexpr int kAskYes = 4 + 32; // Yes/No, question

// Hands back the same pointer, which lets a widget be created, named and assigned in one
// expression.
template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
}

// Both build steps must precede wire(), which connects their buttons and actions. load() runs last
// with the connections already live, so filling the widgets can raise signals that reach the
// handlers.
frmEmailGroups::frmEmailGroups(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmEmailGroups"));
    setWindowTitle(QStringLiteral("E-mail Groups"));
    build();
    buildMenus();
    wire();
    load();
}

// The window has no parent, so hiding the opener does not hide it too. It deletes itself on close,
// so the returned pointer is good only until then. A null opener is allowed and leaves the
// position to the system.
frmEmailGroups *frmEmailGroups::Open(QWidget *opener)
{
    auto *window = new frmEmailGroups;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The position is taken before hiding, so that the new window appears where the opener stood.
    if (opener) {
        window->move(opener->pos());
        opener->hide();
    }
    window->show();
    return window;
}

void frmEmailGroups::build()
{
    // Twips measured from the parent's corner. Across the window the contacts end at 120 + 4140 =
    // 4260, the arrow frame runs from 4320 to 4980 and the tree starts at 5040, which leaves gaps
    // of 60.
    auto place = [this](QWidget *w, int l, int t, int wd, int h) {
        w->setGeometry(Twips::toPixels(l, this), Twips::toPixels(t, this), Twips::toPixels(wd, this),
                       Twips::toPixels(h, this));
    };
    setFixedSize(Twips::toPixels(QSize(9570, 8250), this));
    lblContacts = named(new QLabel(QStringLiteral("Contacts"), this), "lblContacts");
    place(lblContacts, 240, 240, 2415, 375); // as wide and high as "E-mail Groups"
    lvwContacts = named(new QTreeWidget(this), "lvwContacts");
    place(lvwContacts, 120, 720, 4140, 6915);
    fraEmail = named(new QGroupBox(this), "fraEmail");
    place(fraEmail, 2760, 0, 930, 700);
    fraAssociateEmail = named(new QGroupBox(this), "fraAssociateEmail");
    place(fraAssociateEmail, 4320, 3000, 660, 1215);
    lblEmailGroups = named(new QLabel(QStringLiteral("E-mail Groups"), this), "lblEmailGroups");
    place(lblEmailGroups, 5040, 240, 2415, 375);
    trvEmailGroup = named(new QTreeWidget(this), "trvEmailGroup");
    place(trvEmailGroup, 5040, 720, 4455, 6915);
    fraGroup = named(new QGroupBox(QStringLiteral("Group"), this), "fraGroup");
    place(fraGroup, 7550, 0, 1935, 700);

    auto picture = [&](QWidget *parent, const char *name, QStyle::StandardPixmap pixmap) {
        auto *b = named(new QPushButton(parent), name);
        b->setIcon(style()->standardIcon(pixmap));
        return b;
    };
    cmdAddressBook = picture(fraEmail, "cmdAddressBook", QStyle::SP_FileDialogContentsView);
    place(cmdAddressBook, 120, 180, 675, 455);
    cmdEmailAdd = picture(fraAssociateEmail, "cmdEmailAdd", QStyle::SP_ArrowRight);
    place(cmdEmailAdd, 80, 240, 495, 375);
    cmdEmailRemove = picture(fraAssociateEmail, "cmdEmailRemove", QStyle::SP_ArrowLeft);
    place(cmdEmailRemove, 80, 720, 495, 375);
    cmdGroupAdd = picture(fraGroup, "cmdGroupAdd", QStyle::SP_FileDialogNewFolder);
    place(cmdGroupAdd, 240, 240, 615, 375);
    cmdGroupRemove = picture(fraGroup, "cmdGroupRemove", QStyle::SP_TrashIcon);
    place(cmdGroupRemove, 1080, 240, 615, 375);
    cmdHelp = named(new QPushButton(QStringLiteral("Help"), this), "cmdHelp");
    place(cmdHelp, 3600, 7800, 1812, 375);
    cmdSave = named(new QPushButton(QStringLiteral("Save"), this), "cmdSave");
    place(cmdSave, 5640, 7800, 1815, 375);
    cmdClose = named(new QPushButton(QStringLiteral("Close"), this), "cmdClose");
    place(cmdClose, 7680, 7800, 1812, 375);
    // These four start disabled: the first three depend on what is selected, Save on there being a
    // change.
    for (QPushButton *b : {cmdEmailAdd, cmdEmailRemove, cmdGroupRemove, cmdSave})
        b->setEnabled(false);

    lvwContacts->setRootIsDecorated(false);
    // Several contacts can be selected at once, while the tree keeps its single current node.
    lvwContacts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    trvEmailGroup->setHeaderHidden(true);
    trvEmailGroup->setColumnCount(1);
    trvEmailGroup->setSortingEnabled(false);
    // A label can be edited by double click, by the edit key or by clicking a node already
    // selected. The finished edit arrives as itemChanged and goes to afterLabelEdit().
    trvEmailGroup->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::SelectedClicked);
    // The viewport is what receives the mouse releases that open the menus.
    trvEmailGroup->viewport()->installEventFilter(this);
}

// Two menus, one for a group node and one for a member node. The captions given here are replaced
// from the string table each time a menu is about to open.
void frmEmailGroups::buildMenus()
{
    auto action = [](QMenu *menu, const char *name, const char *caption) {
        QAction *a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnuGroup = named(new QMenu(QStringLiteral("Group"), this), "mnuGroup");
    mnuGroupAddEmail = action(mnuGroup, "mnuGroupAddEmail", "Add E-mail");
    mnuGroup->addSeparator();
    mnuGroupAddGroup = action(mnuGroup, "mnuGroupAddGroup", "Add E-mail Group");
    mnuGroupRemoveGroup = action(mnuGroup, "mnuGroupRemoveGroup", "Remove E-mail Group");
    mnuGroup->addSeparator();
    mnuGroupCollapseAll = action(mnuGroup, "mnuGroupCollapseAll", "Collapse All");
    mnuGroupExpandAll = action(mnuGroup, "mnuGroupExpandAll", "Expand All");
    mnuEmails = named(new QMenu(QStringLiteral("Emails"), this), "mnuEmails");
    mnuEmailsRemoveEmail = action(mnuEmails, "mnuEmailsRemoveEmail", "Remove E-mail");
    mnuEmails->addSeparator();
    mnuEmailsAddGroup = action(mnuEmails, "mnuEmailsAddGroup", "Add E-mail Group");
    mnuEmails->addSeparator();
    mnuEmailsCollapseAll = action(mnuEmails, "mnuEmailsCollapseAll", "Collapse All");
    mnuEmailsExpandAll = action(mnuEmails, "mnuEmailsExpandAll", "Expand All");
}

void frmEmailGroups::wire()
{
    connect(lvwContacts, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_quiet)
            contactClick();
    });
    // The current item becomes null when the tree is emptied, hence the test of n before
    // nodeClick() uses it.
    connect(trvEmailGroup, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *n, QTreeWidgetItem *) {
        if (!m_quiet && n)
            nodeClick(n);
    });
    // itemChanged also fires when code sets a node's text or data, not only after an edit by the
    // user; m_quiet tells the two apart.
    connect(trvEmailGroup, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *n, int) {
        if (!m_quiet)
            afterLabelEdit(n);
    });
    connect(cmdEmailAdd, &QPushButton::clicked, this, &frmEmailGroups::AddEmails);
    connect(mnuGroupAddEmail, &QAction::triggered, this, &frmEmailGroups::AddEmails);
    connect(cmdEmailRemove, &QPushButton::clicked, this, &frmEmailGroups::RemoveEmail);
    connect(mnuEmailsRemoveEmail, &QAction::triggered, this, &frmEmailGroups::RemoveEmail);
    connect(cmdGroupAdd, &QPushButton::clicked, this, &frmEmailGroups::AddGroup);
    for (QAction *a : {mnuGroupAddGroup, mnuEmailsAddGroup})
        connect(a, &QAction::triggered, this, &frmEmailGroups::AddGroup);
    connect(cmdGroupRemove, &QPushButton::clicked, this, &frmEmailGroups::RemoveGroup);
    connect(mnuGroupRemoveGroup, &QAction::triggered, this, &frmEmailGroups::RemoveGroup);
    for (QAction *a : {mnuGroupCollapseAll, mnuEmailsCollapseAll})
        connect(a, &QAction::triggered, this, &frmEmailGroups::CollapseAllGroups);
    for (QAction *a : {mnuGroupExpandAll, mnuEmailsExpandAll})
        connect(a, &QAction::triggered, this, &frmEmailGroups::ExpandAllGroups);
    connect(cmdAddressBook, &QPushButton::clicked, this, &frmEmailGroups::OpenAddressBook);
    connect(cmdSave, &QPushButton::clicked, this, &frmEmailGroups::Save);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The button acts as if F1 had been pressed in this window.
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(this, &f1);
    });
}

void frmEmailGroups::load()
{
    lvwContacts->clear();
    lvwContacts->setColumnCount(2);
    lvwContacts->setHeaderLabels({T(2504), T(2503)});
    // nearbyint rounds halves to the even number in the default rounding mode: 275 pixels give
    // 137.5 and so 138, and 277 give 138.5 and also 138.
    const int half = int(std::nearbyint(lvwContacts->width() / 2.0));
    lvwContacts->header()->resizeSection(0, half);
    // The address column fills the rest of the list, room left for its vertical scroll bar.
    const int inside = lvwContacts->width() - 2 * lvwContacts->frameWidth() - lvwContacts->verticalScrollBar()->sizeHint().width();
    // In a list 276 pixels wide with a 1-pixel frame and a 17-pixel scroll bar, names get 138 and
    // addresses 276 - 2 - 17 - 138 = 119. The lower bound of 400 twips keeps the column from
    // vanishing when little room is left.
    lvwContacts->header()->resizeSection(1, qMax(inside - half, Twips::toPixels(400, this)));
    GetAddressBookData();
    WindowDesign::widenColumnsToText(lvwContacts);
    setWindowTitle(T(2613));
    lblContacts->setText(T(2538));
    lblEmailGroups->setText(T(2534));
    fraGroup->setTitle(T(231));
    cmdHelp->setText(T(1001));
    cmdSave->setText(T(1007));
    cmdClose->setText(T(1004));
    cmdEmailAdd->setToolTip(T(2572));
    cmdEmailRemove->setToolTip(T(2573));
    cmdGroupAdd->setToolTip(T(2574));
    cmdGroupRemove->setToolTip(T(2575));
    cmdAddressBook->setToolTip(T(2576));
    InitializeTreeSelection();
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

void frmEmailGroups::GetAddressBookData()
{
    m_quiet = true;
    lvwContacts->clear();
    trvEmailGroup->clear();
    bGroupsChanged = false;
    // The sets first: the tree shows what they hold, so the two agree.
    EmailGroupStore::ReadWorkingSets(m_sets);
    // Groups come before members, because LoadUserEmailNodes() hangs each member under a group
    // node that must already exist.
    LoadUserEmailGroupNodes();
    LoadUserEmailNodes();
    LoadContactList();
    m_quiet = false;
    InitializeTreeSelection();
}

void frmEmailGroups::LoadUserEmailGroupNodes()
{
    QStringList names;
    if (EmailGroupStore::LoadUserEmailGroupNames(names))
        for (const QString &name : names)
            if (m_sets.groups.contains(clsUserDefinedEmailList::groupKey(name)) && !groupNode(name))
                trvEmailGroup->addTopLevelItem(newGroupNode(name));
    sortTree();
}

void frmEmailGroups::LoadUserEmailNodes()
{
    QList<EmailGroupStore::Member> rows;
    if (!EmailGroupStore::LoadUserEmailRows(rows))
        return;
    QSet<QString> shown;
    for (const EmailGroupStore::Member &r : rows) {
        QTreeWidgetItem *group = groupNode(r.group);
        // The member takes the spelling of the group's node rather than that of its own row, so a
        // row for "SALES" under the node "Sales" carries "Sales". Without a node the row's own
        // text is used, and the test below drops the row.
        const clsUserDefinedEmailList m{r.address, r.name, group ? groupOf(group) : r.group};
        // Folded to one case, so rows whose keys differ only in case give one node, the first one
        // read. The set m_sets.groups is asked for member keys here and for group keys above.
        const QString key = m.key().toCaseFolded();
        if (!group || !m_sets.groups.contains(m.key()) || shown.contains(key))
            continue; // skipped by the working set (reported there)
        shown.insert(key);
        group->addChild(newMemberNode(m));
        group->sortChildren(0, Qt::AscendingOrder);
    }
}

void frmEmailGroups::LoadContactList()
{
    // With sorting on, each added row would be placed at once and the list reordered again and
    // again. It is switched back on when all rows are in, sorted by name.
    lvwContacts->setSortingEnabled(false);
    QList<EmailGroupStore::Contact> rows;
    if (EmailGroupStore::LoadContactRows(rows))
        for (const EmailGroupStore::Contact &c : rows)
            lvwContacts->addTopLevelItem(new QTreeWidgetItem(QStringList{c.name, c.address}));
    lvwContacts->setSortingEnabled(true);
    lvwContacts->sortItems(0, Qt::AscendingOrder);
}

void frmEmailGroups::contactClick()
{
    // Adding needs a group as its target, so a selected contact enables the button only while a
    // group node is current. An empty tree leaves the button alone.
    if (trvEmailGroup->topLevelItemCount() > 0)
        cmdEmailAdd->setEnabled(isGroupNode(trvEmailGroup->currentItem()));
}

void frmEmailGroups::nodeClick(QTreeWidgetItem *n)
{
    // Group and member nodes enable opposite buttons: a group can be removed and can take
    // contacts, a member can only be taken out of its group.
    if (isGroupNode(n)) {
        EnableGroupRemoval();
        cmdEmailRemove->setEnabled(false);
        enableAddWhenContactSelected();
    } else {
        cmdEmailRemove->setEnabled(true);
        cmdGroupRemove->setEnabled(false);
        cmdEmailAdd->setEnabled(false);
    }
}

void frmEmailGroups::Save()
{
    if (EmailGroupStore::Save(m_sets) != EmailGroupStore::SaveOutcome::Saved)
        return; // nothing written, or all rolled back: the changes stay to be saved
    bGroupsChanged = false;
    cmdSave->setEnabled(false);
}

void frmEmailGroups::OpenAddressBook()
{
    // Nothing is asked when there are no unsaved changes. Any answer but Yes leaves them unsaved,
    // and the address book opens either way.
    if (bGroupsChanged && modModelessMsgBox::ModelessMsgBox(T(849), kAskYes, T(850)) == modModelessMsgBox::vbYes)
        Save();
    frmAddressBook::Open(this, objectName());
}

void frmEmailGroups::InitializeTreeSelection()
{
    // Moving the selection would otherwise run contactClick() and nodeClick() halfway, with one
    // side set and the other not. The buttons are set once at the end instead.
    m_quiet = true;
    if (lvwContacts->topLevelItemCount() > 0) {
        lvwContacts->clearSelection();
        lvwContacts->setCurrentItem(lvwContacts->topLevelItem(0));
        lvwContacts->topLevelItem(0)->setSelected(true);
    }
    if (trvEmailGroup->topLevelItemCount() > 0)
        trvEmailGroup->setCurrentItem(trvEmailGroup->topLevelItem(0));
    m_quiet = false;
    // Adding takes a contact and a group, so with 5 contacts and no groups, or the reverse, the
    // button goes off.
    if (lvwContacts->topLevelItemCount() == 0 || trvEmailGroup->topLevelItemCount() == 0) {
        cmdEmailAdd->setEnabled(false);
    } else if (isGroupNode(trvEmailGroup->currentItem())) {
        cmdEmailAdd->setEnabled(true);
        cmdGroupRemove->setEnabled(true);
    }
}

void frmEmailGroups::EnableGroupRemoval() { cmdGroupRemove->setEnabled(true); }

void frmEmailGroups::CollapseAllGroups()
{
    trvEmailGroup->collapseAll();
    // A member that was current would now sit inside a closed group, so the selection goes back to
    // the first group.
    InitializeTreeSelection();
}

void frmEmailGroups::ExpandAllGroups()
{
    trvEmailGroup->expandAll();
    InitializeTreeSelection();
    // Opening the groups makes the tree longer and can push the current node out of view.
    if (QTreeWidgetItem *n = trvEmailGroup->currentItem())
        trvEmailGroup->scrollToItem(n);
}

// Runs just before the menu opens, so the captions come from the string table as it is at that
// moment. Both menus share the numbers for adding a group, collapsing and expanding.
void frmEmailGroups::SetGroupMenuCaptions()
{
    const std::pair<QAction *, int> captions[] = {{mnuGroupAddEmail, 2584}, {mnuGroupAddGroup, 2582},
                                                  {mnuGroupRemoveGroup, 2583}, {mnuGroupCollapseAll, 228},
                                                  {mnuGroupExpandAll, 229}};
    for (const auto &[a, n] : captions)
        a->setText(T(n));
}

void frmEmailGroups::SetEmailMenuCaptions()
{
    const std::pair<QAction *, int> captions[] = {
        {mnuEmailsRemoveEmail, 2578}, {mnuEmailsAddGroup, 2582}, {mnuEmailsCollapseAll, 228}, {mnuEmailsExpandAll, 229}};
    for (const auto &[a, n] : captions)
        a->setText(T(n));
}

bool frmEmailGroups::contactSelected() const { return !lvwContacts->selectedItems().isEmpty(); }

void frmEmailGroups::enableAddWhenContactSelected()
{
    // Only ever turns the button on; turning it off is left to the callers.
    if (lvwContacts->topLevelItemCount() > 0 && contactSelected())
        cmdEmailAdd->setEnabled(true);
}

// Sets the flag and the Save button together, the pair that a successful Save() resets.
void frmEmailGroups::markChanged()
{
    bGroupsChanged = true;
    cmdSave->setEnabled(true);
}

// Makes a node current without running nodeClick(), so the caller must set the buttons itself. On
// return m_quiet is false, whatever it was before.
void frmEmailGroups::select(QTreeWidgetItem *n)
{
    m_quiet = true;
    trvEmailGroup->setCurrentItem(n);
    m_quiet = false;
}

void frmEmailGroups::startLabelEdit(QTreeWidgetItem *n)
{
    // The old name has to be taken before the editor opens: when itemChanged arrives, the node
    // already holds the new text.
    sOldGroupLabel = groupOf(n);
    trvEmailGroup->editItem(n);
}

// Also opens every group, so nodes the user had collapsed are expanded again after a sort.
void frmEmailGroups::sortTree()
{
    m_quiet = true;
    trvEmailGroup->sortItems(0, Qt::AscendingOrder);
    trvEmailGroup->expandAll();
    m_quiet = false;
}

// Searches the top level only and ignores case, so "sales" finds the node "Sales". Returns null
// when no group has the name, which callers use to tell new names from known ones.
QTreeWidgetItem *frmEmailGroups::groupNode(const QString &name) const
{
    for (int i = 0; i < trvEmailGroup->topLevelItemCount(); ++i)
        if (groupOf(trvEmailGroup->topLevelItem(i)).compare(name, Qt::CaseInsensitive) == 0)
            return trvEmailGroup->topLevelItem(i);
    return nullptr;
}

// The pop-up menus: the right button released over a node; the menu follows the selected node.
bool frmEmailGroups::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == trvEmailGroup->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A release over empty space opens no menu and goes on to the tree.
        if (mouse->button() == Qt::RightButton && trvEmailGroup->itemAt(mouse->position().toPoint())) {
            // The press before this release has normally made the node under the pointer current
            // already. If there is no current node no menu opens, yet the release is still
            // consumed.
            QTreeWidgetItem *selected = trvEmailGroup->currentItem();
            const QPoint at = mouse->globalPosition().toPoint();
            if (isGroupNode(selected)) {
                SetGroupMenuCaptions();
                mnuGroup->popup(at);
            } else if (selected) {
                SetEmailMenuCaptions();
                mnuEmails->popup(at);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmEmailGroups::closeEvent(QCloseEvent *event)
{
    // The question comes only with unsaved changes, and the window closes whatever the answer is.
    if (bGroupsChanged && modModelessMsgBox::ModelessMsgBox(T(849), kAskYes, T(850)) == modModelessMsgBox::vbYes)
        Save();
    event->accept();
    emit unloaded();
    EmailOverviewLink::showAgain();
}
