/*
 * Edits user-defined alarm groups with two trees: a checkable master tree of alarms on the left
 * and the operator's groups on the right. Ticked alarms are copied into the selected group, and
 * groups can be added, renamed or removed. Each edit changes the working sets in m_sets as well as
 * the tree, and the two must stay in step, because Save writes the sets and not the tree. Renaming
 * or removing a group also carries over to the associations that name it. m_quiet silences the
 * tree signals while the code itself changes nodes, so the button states must then be set by hand.
 */
#include "frmAlarmGroups.h"
#include "EmailOverviewLink.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "SiteManagerSettings.h"
#include "StringTable.h"
#include "TreeTags.h"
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
#include <QTimer>
#include <QTreeWidget>

namespace {
QString T(int n) { return StringTable::text(n); }

// Message kinds of this window.
constexpr int kWarning = 48;      // OK, exclamation
constexpr int kPlain = 0;         // OK, no icon
constexpr int kAskNo = 4 + 32 + 256; // Yes/No, question, No pre-selected
constexpr int kAskYes = 4 + 32;   // Yes/No, question, Yes pre-selected
// Group nodes carry exactly this tag, which is how they are told from alarms. The same letter
// starts a group node's key and stands between alarm and group name in an alarm node's key.
const QString kGroupTag = QStringLiteral("G");

// A null node gives an empty tag, so isGroupNode can be handed currentItem() of an empty tree.
QString tagOf(const QTreeWidgetItem *n) { return n ? n->data(0, frmAlarmGroups::TagRole).toString() : QString(); }
bool isGroupNode(const QTreeWidgetItem *n) { return n && tagOf(n) == kGroupTag; }

// Blanks (only) off both ends, as names are trimmed.
QString trimBlanks(const QString &s)
{
    int b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

// Hands the object back, so that it can be created, named and stored in one expression.
template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The node belongs to no tree yet, so filling in its data raises no itemChanged.
QTreeWidgetItem *node(const QString &key, const QString &text, const QString &tag, int image)
{
    auto *n = new QTreeWidgetItem(QStringList(text));
    n->setData(0, frmAlarmGroups::TagRole, tag);
    n->setData(0, frmAlarmGroups::KeyRole, key);
    n->setIcon(0, EmailOverviewLink::overview().EmailIcon(image));
    return n;
}

// NameRole keeps the accepted name apart from the label. While the operator edits, the label runs
// ahead, and afterLabelEdit needs the old name to find the group's entries.
QTreeWidgetItem *groupNode(const QString &name)
{
    QTreeWidgetItem *n = node(kGroupTag + name, name, kGroupTag, 4);
    n->setData(0, frmAlarmGroups::NameRole, name);
    n->setFlags(n->flags() | Qt::ItemIsEditable);
    return n;
}

// Alarm labels cannot be edited; renaming is for groups alone.
QTreeWidgetItem *alarmNode(const QString &key, const QString &text, const QString &tag)
{
    QTreeWidgetItem *n = node(key, text, tag, 3);
    n->setFlags(n->flags() & ~Qt::ItemIsEditable);
    return n;
}

// Group names differing only in letter case count as one group throughout the user tree and the
// working sets.
bool sameGroup(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}

frmAlarmGroups::frmAlarmGroups(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAlarmGroups"));
    build();
    wire();
    load();
}

void frmAlarmGroups::build()
{
    // Left, top, width and height are given in twips, relative to the widget's parent.
    auto place = [this](QWidget *w, int l, int t, int wd, int h) {
        w->setGeometry(Twips::toPixels(l, this), Twips::toPixels(t, this), Twips::toPixels(wd, this),
                       Twips::toPixels(h, this));
    };
    // At 96 dots per inch a pixel is 15 twips, which makes the window 638 by 550 pixels.
    setFixedSize(Twips::toPixels(QSize(9570, 8250), this));
    lblMasterAlarmList = named(new QLabel(this), "lblMasterAlarmList");
    place(lblMasterAlarmList, 240, 240, 3735, 255);
    trvMasterAlarmGroups = named(new QTreeWidget(this), "trvMasterAlarmGroups");
    place(trvMasterAlarmGroups, 120, 720, 4215, 6915);
    fraAlarmActions = named(new QGroupBox(this), "fraAlarmActions");
    place(fraAlarmActions, 4440, 3000, 660, 1215);
    lblUserDefinedAlarmGroups = named(new QLabel(this), "lblUserDefinedAlarmGroups");
    lblUserDefinedAlarmGroups->setWordWrap(true);
    place(lblUserDefinedAlarmGroups, 5160, 240, 2295, 375);
    trvUserAlarmGroups = named(new QTreeWidget(this), "trvUserAlarmGroups");
    place(trvUserAlarmGroups, 5160, 720, 4335, 6915);
    fraGroup = named(new QGroupBox(this), "fraGroup");
    place(fraGroup, 7550, 0, 1935, 700);

    auto picture = [&](QWidget *parent, const char *name, QStyle::StandardPixmap pixmap) {
        auto *b = named(new QPushButton(parent), name);
        b->setIcon(style()->standardIcon(pixmap));
        b->setFont(QFont(QStringLiteral("Arial"), 14));
        return b;
    };
    cmdAlarmAdd = picture(fraAlarmActions, "cmdAlarmAdd", QStyle::SP_ArrowRight);
    place(cmdAlarmAdd, 80, 240, 495, 375);
    cmdAlarmRemove = picture(fraAlarmActions, "cmdAlarmRemove", QStyle::SP_ArrowLeft);
    place(cmdAlarmRemove, 80, 720, 495, 375);
    cmdGroupAdd = picture(fraGroup, "cmdGroupAdd", QStyle::SP_FileDialogNewFolder);
    place(cmdGroupAdd, 240, 240, 615, 375);
    cmdGroupRemove = picture(fraGroup, "cmdGroupRemove", QStyle::SP_TrashIcon);
    place(cmdGroupRemove, 1080, 240, 615, 375);
    cmdHelp = named(new QPushButton(this), "cmdHelp");
    place(cmdHelp, 3600, 7800, 1812, 375);
    cmdSave = named(new QPushButton(this), "cmdSave");
    place(cmdSave, 5640, 7800, 1815, 375);
    cmdClose = named(new QPushButton(this), "cmdClose");
    place(cmdClose, 7680, 7800, 1812, 375);
    cmdAlarmAdd->setEnabled(false);
    cmdAlarmRemove->setEnabled(false);
    cmdGroupRemove->setEnabled(false);
    cmdSave->setEnabled(false);

    for (QTreeWidget *tree : {trvMasterAlarmGroups, trvUserAlarmGroups}) {
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
        // Automatic sorting stays off: the code sorts at chosen moments, so that a new group can
        // stay at the end while its name is typed.
        tree->setSortingEnabled(false);
    }
    // These triggers hold for the whole tree; the editable flag on the node decides whether an
    // editor opens.
    trvUserAlarmGroups->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                        | QAbstractItemView::SelectedClicked);
    // Mouse events of an item view arrive at its viewport, so a filter on the tree itself would
    // miss them.
    trvUserAlarmGroups->viewport()->installEventFilter(this);

    auto action = [](QMenu *menu, const char *name, const char *caption) {
        QAction *a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnuGroupAlarms = named(new QMenu(QStringLiteral("GroupAlarms"), this), "mnuGroupAlarms");
    mnuGroupAddAlarm = action(mnuGroupAlarms, "mnuGroupAddAlarm", "Add Alarm");
    mnuGroupAlarms->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
    mnuGroupAddAlarmGroup = action(mnuGroupAlarms, "mnuGroupAddAlarmGroup", "Add Alarm Group");
    mnuGroupRemoveAlarmGroup = action(mnuGroupAlarms, "mnuGroupRemoveAlarmGroup", "Remove Alarm Group");
    mnuGroupAlarms->addSeparator()->setObjectName(QStringLiteral("mnuSep2"));
    mnuGroupCollapseAll = action(mnuGroupAlarms, "mnuGroupCollapseAll", "Collapse All");
    mnuGroupExpandAll = action(mnuGroupAlarms, "mnuGroupExpandAll", "Expand All");
    mnuAlarms = named(new QMenu(QStringLiteral("Alarms"), this), "mnuAlarms");
    mnuAlarmsRemoveAlarm = action(mnuAlarms, "mnuAlarmsRemoveAlarm", "Remove Alarm");
    mnuAlarms->addSeparator()->setObjectName(QStringLiteral("mnuSep3"));
    mnuAlarmsAddAlarmGroup = action(mnuAlarms, "mnuAlarmsAddAlarmGroup", "Add Alarm Group");
    mnuAlarms->addSeparator()->setObjectName(QStringLiteral("mnuSep4"));
    mnuAlarmsCollapseAll = action(mnuAlarms, "mnuAlarmsCollapseAll", "Collapse All");
    mnuAlarmsExpandAll = action(mnuAlarms, "mnuAlarmsExpandAll", "Expand All");
    // Stays off until EnableGroupRemoval is called for a selected group.
    mnuGroupRemoveAlarmGroup->setEnabled(false);
}

void frmAlarmGroups::wire()
{
    // itemChanged reports any change of a node's data, check marks included. Without the flag the
    // marks set by masterNodeCheck would call it again.
    connect(trvMasterAlarmGroups, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *n, int) {
        if (!m_quiet)
            masterNodeCheck(n);
    });
    // The new current node is null when the tree loses its last one.
    connect(trvUserAlarmGroups, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *n, QTreeWidgetItem *) {
        if (!m_quiet && n)
            userNodeClick(n);
    });
    // The same signal reports label edits and changes made by the code; only the former may reach
    // afterLabelEdit, so code that sets a label or a role raises m_quiet first.
    connect(trvUserAlarmGroups, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *n, int) {
        if (!m_quiet)
            afterLabelEdit(n);
    });
    connect(cmdAlarmAdd, &QPushButton::clicked, this, &frmAlarmGroups::AddAlarms);
    connect(mnuGroupAddAlarm, &QAction::triggered, this, &frmAlarmGroups::AddAlarms);
    connect(cmdAlarmRemove, &QPushButton::clicked, this, &frmAlarmGroups::RemoveAlarm);
    connect(mnuAlarmsRemoveAlarm, &QAction::triggered, this, &frmAlarmGroups::RemoveAlarm);
    connect(cmdGroupAdd, &QPushButton::clicked, this, &frmAlarmGroups::AddGroup);
    connect(mnuGroupAddAlarmGroup, &QAction::triggered, this, &frmAlarmGroups::AddGroup);
    connect(mnuAlarmsAddAlarmGroup, &QAction::triggered, this, &frmAlarmGroups::AddGroup);
    connect(cmdGroupRemove, &QPushButton::clicked, this, &frmAlarmGroups::RemoveGroup);
    connect(mnuGroupRemoveAlarmGroup, &QAction::triggered, this, &frmAlarmGroups::RemoveGroup);
    for (QAction *a : {mnuGroupCollapseAll, mnuAlarmsCollapseAll})
        connect(a, &QAction::triggered, this, &frmAlarmGroups::CollapseAllGroups);
    for (QAction *a : {mnuGroupExpandAll, mnuAlarmsExpandAll})
        connect(a, &QAction::triggered, this, &frmAlarmGroups::ExpandAllGroups);
    connect(cmdSave, &QPushButton::clicked, this, &frmAlarmGroups::Save);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(this, &f1);
    });
}

void frmAlarmGroups::load()
{
    // The sets first: the user tree shows what they hold, so the two agree.
    bGroupsChanged = false;
    AlarmGroupStore::ReadWorkingSets(m_sets);
    // The notice learns what this load left out or could not read. markChanged and closeEvent ask
    // it later whether saving is allowed.
    m_notice.set(m_sets.skipped, m_sets.readFailed);
    cmdSave->setToolTip(m_notice.saveToolTip());
    m_quiet = true;
    LoadMasterAlarmTree();
    // Groups come before their alarms, because an alarm whose group has no node yet is passed
    // over.
    LoadUserAlarmGroupNodes();
    LoadUserAlarmNodes();
    m_quiet = false;

    setWindowTitle(T(2612));
    lblMasterAlarmList->setText(T(2537));
    lblUserDefinedAlarmGroups->setText(T(2533));
    fraGroup->setTitle(T(231));
    cmdHelp->setText(T(1001));
    cmdSave->setText(T(1007));
    cmdClose->setText(T(1004));
    cmdAlarmAdd->setToolTip(T(2566));
    cmdAlarmRemove->setToolTip(T(2567));
    cmdGroupAdd->setToolTip(T(2568));
    cmdGroupRemove->setToolTip(T(2569));
    InitializeTreeSelection();
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

void frmAlarmGroups::LoadMasterAlarmTree()
{
    QList<AlarmGroupStore::AlarmRow> rows;
    if (AlarmGroupStore::LoadMasterAlarmRows(rows)) {
        for (const AlarmGroupStore::AlarmRow &r : rows) {
            QTreeWidgetItem *group = nullptr;
            // Looks for a group node made by an earlier row, so the rows need not arrive ordered
            // by group. The match is exact, letter case included.
            for (int i = 0; i < trvMasterAlarmGroups->topLevelItemCount() && !group; ++i)
                if (trvMasterAlarmGroups->topLevelItem(i)->data(0, KeyRole).toString() == r.group)
                    group = trvMasterAlarmGroups->topLevelItem(i);
            if (!group) {
                group = node(r.group, r.group, kGroupTag, 4);
                trvMasterAlarmGroups->addTopLevelItem(group);
            }
            QTreeWidgetItem *alarm = node(QString(), r.text, r.tag, 3);
            group->addChild(alarm);
        }
    }
    // A node shows a check box only once it has a check state, so the explicit Unchecked is what
    // makes the boxes appear.
    for (int i = 0; i < trvMasterAlarmGroups->topLevelItemCount(); ++i) {
        QTreeWidgetItem *g = trvMasterAlarmGroups->topLevelItem(i);
        g->setFlags(g->flags() | Qt::ItemIsUserCheckable);
        g->setCheckState(0, Qt::Unchecked);
        for (int c = 0; c < g->childCount(); ++c) {
            g->child(c)->setFlags(g->child(c)->flags() | Qt::ItemIsUserCheckable);
            g->child(c)->setCheckState(0, Qt::Unchecked);
        }
    }
    trvMasterAlarmGroups->sortItems(0, Qt::AscendingOrder);
    trvMasterAlarmGroups->expandAll();
}

void frmAlarmGroups::LoadUserAlarmGroupNodes()
{
    // A name gets a node only if the working set holds the group, so rows left out of the set do
    // not show. userGroupNode keeps a name that occurs twice from getting a second node.
    QStringList names;
    if (AlarmGroupStore::LoadUserAlarmGroupNames(names))
        for (const QString &name : names)
            if (m_sets.groups.contains(clsUserDefinedAlarmGroups::groupKey(name)) && !userGroupNode(name))
                trvUserAlarmGroups->addTopLevelItem(groupNode(name));
    sortUserTree();
}

void frmAlarmGroups::LoadUserAlarmNodes()
{
    QList<AlarmGroupStore::AlarmRow> rows;
    if (!AlarmGroupStore::LoadUserAlarmRows(rows))
        return;
    // An alarm is shown only under a group that has a node, and only if the set holds that very
    // pair of alarm and group.
    for (const AlarmGroupStore::AlarmRow &r : rows)
        if (QTreeWidgetItem *group = userGroupNode(r.group);
            group && m_sets.groups.contains(clsUserDefinedAlarmGroups::alarmKey(r.tag, r.group)))
            group->addChild(alarmNode(QString(), r.text, r.tag));
    sortUserTree();
}

// Check propagation of the master tree.
void frmAlarmGroups::masterNodeCheck(QTreeWidgetItem *n)
{
    // Setting the marks below raises itemChanged again; the flag stops the recursion.
    m_quiet = true;
    // Ticking a box does not by itself make the node current, and AddAlarms refuses to run without
    // a current master node.
    trvMasterAlarmGroups->setCurrentItem(n);
    const Qt::CheckState state = n->checkState(0);
    // A group passes its mark down, whereas an alarm only ever takes the group's mark away. In a
    // ticked group of three, unticking one alarm unticks the group and leaves the other two
    // ticked. Ticking them one by one does not tick the group.
    if (isGroupNode(n)) {
        for (int c = 0; c < n->childCount(); ++c)
            n->child(c)->setCheckState(0, state);
    } else if (state == Qt::Unchecked && n->parent() && n->parent()->checkState(0) == Qt::Checked) {
        n->parent()->setCheckState(0, Qt::Unchecked);
    }
    m_quiet = false;
    UpdateAddAlarmState();
}

// Selection rules of the user tree.
void frmAlarmGroups::userNodeClick(QTreeWidgetItem *n)
{
    // A selected group can be removed and can receive alarms; a selected alarm can only be
    // removed. Code that moves the selection through select() bypasses these rules and sets the
    // buttons itself.
    if (isGroupNode(n)) {
        EnableGroupRemoval();
        UpdateAddAlarmState();
        cmdGroupAdd->setEnabled(true);
        cmdAlarmRemove->setEnabled(false);
    } else {
        cmdAlarmAdd->setEnabled(false);
        cmdAlarmRemove->setEnabled(true);
        cmdGroupRemove->setEnabled(false);
        mnuAlarmsRemoveAlarm->setEnabled(true);
    }
}

void frmAlarmGroups::AddAlarms()
{
    QTreeWidgetItem *selected = trvUserAlarmGroups->currentItem();
    if (!selected || !trvMasterAlarmGroups->currentItem()) {
        modModelessMsgBox::ModelessMsgBox(T(2556), kWarning, T(1006));
    } else {
        // With an alarm selected, its group becomes the target.
        if (!isGroupNode(selected) && selected->parent())
            select(selected = selected->parent());
        const QString target = selected->text(0);
        bool added = false;
        // Visits ticked groups and alarms alike. Groups are skipped because their ticked alarms
        // are visited in their own right.
        for (QTreeWidgetItemIterator it(trvMasterAlarmGroups, QTreeWidgetItemIterator::Checked); *it; ++it) {
            const QString tag = tagOf(*it);
            if (tag == kGroupTag)
                continue;
            // The first two characters of the tag are the category and the rest is the type. Tag
            // AB12 added to group North gives category AB, type 12 and node key AB12GNorth.
            const clsUserDefinedAlarmGroups entry{tag.left(2), tag.mid(2), target};
            if (!m_sets.groups.add(entry))
                continue; // the group holds it already
            selected->addChild(alarmNode(entry.AlarmCategory + entry.AlarmType + kGroupTag + target, (*it)->text(0), tag));
            added = true;
        }
        // If the group held every ticked alarm already, nothing changed and Save is not enabled.
        if (added)
            markChanged();
    }
    sortUserTree();
}

void frmAlarmGroups::RemoveAlarm()
{
    QTreeWidgetItem *alarm = trvUserAlarmGroups->currentItem();
    if (!alarm || isGroupNode(alarm) || !alarm->parent())
        return;
    // The last alarm of a group gets its own question, 2557 instead of 2559.
    const bool only = alarm->parent()->childCount() == 1;
    if (modModelessMsgBox::ModelessMsgBox(T(only ? 2557 : 2559), kAskNo, T(2562)) != modModelessMsgBox::vbYes)
        return;
    // The answer may come after the selection moved: act on the node selected now.
    alarm = trvUserAlarmGroups->currentItem();
    if (!alarm || isGroupNode(alarm) || !alarm->parent())
        return;
    QTreeWidgetItem *group = alarm->parent();
    // Counted before the deletion: with one child left, the group itself is about to be selected,
    // so the buttons switch from removing an alarm to removing a group.
    if (group->childCount() == 1) {
        cmdAlarmRemove->setEnabled(false);
        EnableGroupRemoval();
    }
    // The key is built from the node's tag and its group's label, so the set entry has to go
    // before the node is deleted.
    m_sets.groups.remove(clsUserDefinedAlarmGroups::alarmKey(tagOf(alarm), group->text(0)));
    // Of three alarms, removing index 2 leaves two, and min(2, 1) selects the new last one;
    // removing index 0 selects the one that followed it.
    const int index = group->indexOfChild(alarm);
    // Deleting the current node makes the tree choose another and signal it; the flag holds that
    // back until the code has made its own choice.
    m_quiet = true;
    delete alarm;
    m_quiet = false;
    // The next alarm of the group, its new last one, or the group itself.
    if (group->childCount() == 0)
        select(group);
    else
        select(group->child(qMin(index, group->childCount() - 1)));
    markChanged();
    UpdateAddAlarmState();
}

void frmAlarmGroups::AddGroup()
{
    cmdGroupRemove->setEnabled(true);
    QString name = T(223);
    // Numbering starts at 2: if the plain name and the name with 2 are taken, the new group gets
    // 3.
    for (int n = 2; IsDuplicateGroupLabelInList(name); ++n)
        name = T(223) + QString::number(n);
    // An entry with empty category and type stands for the group itself, so a group without alarms
    // is still held in the set.
    if (!m_sets.groups.add({QString(), QString(), name})) {
        modModelessMsgBox::ModelessMsgBox(T(4673), kPlain, T(1006));
        return;
    }
    markChanged();
    QTreeWidgetItem *group = groupNode(name);
    m_quiet = true;
    trvUserAlarmGroups->addTopLevelItem(group); // last, unsorted while its name is edited
    m_quiet = false;
    trvUserAlarmGroups->scrollToItem(group);
    // The new group must be current before the editor opens, so that the button states and later
    // commands refer to it.
    select(group);
    UpdateAddAlarmState();
    startLabelEdit(group);
    trvUserAlarmGroups->viewport()->update();
}

void frmAlarmGroups::RemoveGroup()
{
    if (!isGroupNode(trvUserAlarmGroups->currentItem()))
        return;
    if (modModelessMsgBox::ModelessMsgBox(T(2564), kAskNo, T(2562)) != modModelessMsgBox::vbYes)
        return;
    // Read again after the question, since the selection may have moved while it was open.
    QTreeWidgetItem *group = trvUserAlarmGroups->currentItem();
    if (!isGroupNode(group))
        return;
    // Copied now, because the associations are removed by this name after the node is gone.
    const QString name = group->data(0, NameRole).toString();
    // Every entry of the group, also those of alarms the tree does not show.
    for (const clsUserDefinedAlarmGroups &item : m_sets.groups.items())
        if (sameGroup(item.AlarmGroup, name))
            m_sets.groups.remove(item.key());
    const int index = trvUserAlarmGroups->indexOfTopLevelItem(group);
    m_quiet = true;
    delete group;
    m_quiet = false;
    // Associations naming the group go with it; otherwise the set would still refer to a group
    // that no longer exists.
    RemoveGroupAssociations(name);
    const int left = trvUserAlarmGroups->topLevelItemCount();
    if (left == 0) {
        cmdGroupRemove->setEnabled(false);
        cmdAlarmAdd->setEnabled(false);
    } else {
        // The group that moved into the gap is selected, or the last one. select() raises no click
        // rules, so the buttons are set by hand.
        select(trvUserAlarmGroups->topLevelItem(qMin(index, left - 1)));
        cmdAlarmRemove->setEnabled(false);
        cmdGroupRemove->setEnabled(true);
    }
    markChanged();
}

// A group's label was edited: the new name, checked, into the node and every working set.
void frmAlarmGroups::afterLabelEdit(QTreeWidgetItem *n)
{
    // Only group nodes carry a name that the working sets know.
    if (!isGroupNode(n))
        return;
    // The label already holds the new text at this point; the old name survives in NameRole.
    sOldGroupLabel = n->data(0, NameRole).toString();
    // Cut to 50 characters first and trimmed afterwards, so a blank left at the cut goes too.
    const QString name = trimBlanks(n->text(0).left(50));
    // Puts a label back without this method being called again by the change.
    auto show = [&](const QString &text) {
        m_quiet = true;
        n->setText(0, text);
        m_quiet = false;
    };
    if (General::IsAllBlanks(name)) {
        modModelessMsgBox::ModelessMsgBox(T(221), kWarning, T(1006));
        show(trimBlanks(sOldGroupLabel));
        return;
    }
    // Typing blanks around an unchanged name ends here: " North " is trimmed to "North", the label
    // is tidied and nothing is marked as changed.
    if (name == sOldGroupLabel || !General::IsGroupTag(tagOf(n))) {
        show(name);
        return;
    }
    if (IsDuplicateGroupLabelInList(name)) {
        modModelessMsgBox::ModelessMsgBox(T(4673), kPlain, T(1006));
        show(sOldGroupLabel);
        select(n);
        // The editor is still closing when itemChanged arrives, so it is reopened from the event
        // loop. The node may be deleted by then; indexOfTopLevelItem only compares pointers, which
        // makes it a usable test before touching n.
        QTimer::singleShot(0, this, [this, n] {
            if (trvUserAlarmGroups->indexOfTopLevelItem(n) >= 0)
                startLabelEdit(n);
        });
        return;
    }
    // The label and both roles change under the flag, as each change would otherwise raise
    // itemChanged with the node half renamed.
    m_quiet = true;
    n->setText(0, name);
    n->setData(0, KeyRole, kGroupTag + name);
    n->setData(0, NameRole, name);
    m_quiet = false;
    bool had = false;
    // The group name is part of an entry's key, so an entry cannot be renamed in place: it is
    // taken out under the old key, altered as a copy and added under the new one.
    for (clsUserDefinedAlarmGroups item : m_sets.groups.items()) {
        if (!sameGroup(item.AlarmGroup, sOldGroupLabel))
            continue;
        had = true;
        m_sets.groups.remove(item.key());
        item.AlarmGroup = name;
        m_sets.groups.add(item);
    }
    // The associations follow the new name in the same way, or they would still point to the old
    // group.
    for (clsSiteAlarmEmailAssociation item : m_sets.associations.items()) {
        if (!sameGroup(item.AlarmGroup, sOldGroupLabel))
            continue;
        m_sets.associations.remove(item.key());
        item.AlarmGroup = name;
        m_sets.associations.add(item);
    }
    // If no entry stood under the old name, the group gets one now, so that the node on screen has
    // its counterpart in the set.
    if (!had)
        m_sets.groups.add({QString(), QString(), name});
    sortUserTree();
    EnableGroupRemoval();
    markChanged();
}

void frmAlarmGroups::Save()
{
    if (AlarmGroupStore::Save(m_sets) != AlarmGroupStore::SaveOutcome::Saved)
        return; // nothing written, or all rolled back: the changes stay to be saved
    // Cleared only after a completed save, so closing asks again if the save did not go through.
    bGroupsChanged = false;
    cmdSave->setEnabled(false);
    if (trvUserAlarmGroups->topLevelItemCount() > 0 && isGroupNode(trvUserAlarmGroups->currentItem()))
        cmdAlarmRemove->setEnabled(false);
}

void frmAlarmGroups::InitializeTreeSelection()
{
    for (QTreeWidget *tree : {trvMasterAlarmGroups, trvUserAlarmGroups})
        if (tree->topLevelItemCount() > 0) {
            // Selecting quietly skips userNodeClick, which is why group removal is enabled
            // explicitly below.
            m_quiet = true;
            tree->setCurrentItem(tree->topLevelItem(0));
            m_quiet = false;
        }
    if (trvMasterAlarmGroups->topLevelItemCount() > 0 && trvUserAlarmGroups->topLevelItemCount() > 0
        && isGroupNode(trvUserAlarmGroups->currentItem()))
        EnableGroupRemoval();
    mnuGroupAddAlarm->setEnabled(false);
}

void frmAlarmGroups::EnableGroupRemoval()
{
    cmdGroupRemove->setEnabled(true);
    mnuGroupRemoveAlarmGroup->setEnabled(true);
}

// Adding needs a group as the current user node and at least one ticked master node. The iterator
// is read once: its first match is enough, and it yields null when nothing is ticked.
void frmAlarmGroups::UpdateAddAlarmState()
{
    bool enable = false;
    if (trvUserAlarmGroups->topLevelItemCount() > 0 && isGroupNode(trvUserAlarmGroups->currentItem()))
        enable = *QTreeWidgetItemIterator(trvMasterAlarmGroups, QTreeWidgetItemIterator::Checked) != nullptr;
    cmdAlarmAdd->setEnabled(enable);
    mnuGroupAddAlarm->setEnabled(enable);
}

// Searches the working set rather than the tree, so a group that has entries but no node also
// blocks the name.
bool frmAlarmGroups::IsDuplicateGroupLabelInList(const QString &name) const
{
    const QString upper = name.toUpper();
    for (const clsUserDefinedAlarmGroups &item : m_sets.groups.items())
        if (item.AlarmGroup.toUpper() == upper)
            return true;
    return false;
}

void frmAlarmGroups::RemoveGroupAssociations(const QString &name)
{
    for (const clsSiteAlarmEmailAssociation &item : m_sets.associations.items())
        if (sameGroup(item.AlarmGroup, name))
            m_sets.associations.remove(item.key());
}

// Collapsing hides the alarms, so the selection returns to the first group instead of staying on a
// hidden node.
void frmAlarmGroups::CollapseAllGroups()
{
    trvUserAlarmGroups->collapseAll();
    InitializeTreeSelection();
}

void frmAlarmGroups::ExpandAllGroups()
{
    trvUserAlarmGroups->expandAll();
    InitializeTreeSelection();
    // The first group is current again after the expansion and is brought back into view.
    if (QTreeWidgetItem *n = trvUserAlarmGroups->currentItem())
        trvUserAlarmGroups->scrollToItem(n);
}

// Called just before the menu opens; until then the actions carry the captions given in build().
void frmAlarmGroups::SetGroupMenuCaptions()
{
    const std::pair<QAction *, int> captions[] = {{mnuGroupAddAlarm, 2563}, {mnuGroupAddAlarmGroup, 2560},
                                                  {mnuGroupRemoveAlarmGroup, 2561}, {mnuGroupCollapseAll, 228},
                                                  {mnuGroupExpandAll, 229}};
    for (const auto &[a, n] : captions)
        a->setText(T(n));
}

void frmAlarmGroups::SetAlarmMenuCaptions()
{
    const std::pair<QAction *, int> captions[] = {
        {mnuAlarmsRemoveAlarm, 2562}, {mnuAlarmsAddAlarmGroup, 2560}, {mnuAlarmsCollapseAll, 228}, {mnuAlarmsExpandAll, 229}};
    for (const auto &[a, n] : captions)
        a->setText(T(n));
}

void frmAlarmGroups::markChanged()
{
    bGroupsChanged = true;
    // The change is recorded even when the notice forbids saving; the button then stays disabled.
    cmdSave->setEnabled(m_notice.savingAllowed());
}

// Moves the selection without running userNodeClick, so the caller answers for the button states.
void frmAlarmGroups::select(QTreeWidgetItem *n)
{
    m_quiet = true;
    n->treeWidget()->setCurrentItem(n);
    m_quiet = false;
}

void frmAlarmGroups::startLabelEdit(QTreeWidgetItem *n)
{
    sOldGroupLabel = n->data(0, NameRole).toString();
    trvUserAlarmGroups->editItem(n);
}

void frmAlarmGroups::sortUserTree()
{
    // m_quiet is a plain flag and not a count: it is false after this call, whatever it was
    // before. A caller that still needs quiet has to set it again.
    m_quiet = true;
    trvUserAlarmGroups->sortItems(0, Qt::AscendingOrder);
    trvUserAlarmGroups->expandAll();
    m_quiet = false;
}

QTreeWidgetItem *frmAlarmGroups::userGroupNode(const QString &name) const
{
    // Compares the accepted name, not the label, which may hold text still being edited. Gives
    // null when no group matches.
    for (int i = 0; i < trvUserAlarmGroups->topLevelItemCount(); ++i)
        if (sameGroup(trvUserAlarmGroups->topLevelItem(i)->data(0, NameRole).toString(), name))
            return trvUserAlarmGroups->topLevelItem(i);
    return nullptr;
}

// The pop-up menus: the right button released over a node; the menu follows the selected node.
bool frmAlarmGroups::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == trvUserAlarmGroups->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A release over empty space falls through to the usual handling, so no menu opens there.
        if (mouse->button() == Qt::RightButton && trvUserAlarmGroups->itemAt(mouse->position().toPoint())) {
            QTreeWidgetItem *selected = trvUserAlarmGroups->currentItem();
            const QPoint at = mouse->globalPosition().toPoint();
            if (isGroupNode(selected)) {
                SetGroupMenuCaptions();
                mnuGroupAlarms->popup(at);
            } else if (selected) {
                SetAlarmMenuCaptions();
                mnuAlarms->popup(at);
            }
            // The release ends here, so the tree does not treat it as a click of its own.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmAlarmGroups::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // load() runs in the constructor, before the window is visible, so what it could not read is
    // reported from here.
    m_notice.tellOnce(this);
}

void frmAlarmGroups::closeEvent(QCloseEvent *event)
{
    // Asks only when there are changes and saving is allowed, since a Yes could not be carried out
    // otherwise.
    if (bGroupsChanged && m_notice.savingAllowed()
        && modModelessMsgBox::ModelessMsgBox(T(849), kAskYes, T(850)) == modModelessMsgBox::vbYes)
        Save();
    event->accept();
    // Listeners directly connected hear of the unload before the overview is shown again.
    emit unloaded();
    EmailOverviewLink::showAgain();
}
