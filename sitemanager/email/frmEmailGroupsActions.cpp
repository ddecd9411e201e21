// The e-mail groups window's edits: members in and out, groups added, removed and renamed.
#include "EmailGroupEdits.h"
#include "SiteManagerSettings.h"
#include "StringTable.h"
#include "TreeTags.h"
#include "clsAddressBookEntry.h"
#include "frmEmailGroups.h"
#include "modModelessMsgBox.h"
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace EmailGroupNodes;

namespace {
QString T(int n) { return StringTable::text(n); }

constexpr int kPlain = 0;            // OK, no icon
constexpr int kWarning = 48;         // OK, exclamation
constexpr int kAskNo = 4 + 32 + 256; // Yes/No, question, No pre-selected
// The limit is tested before each addition, so a group can reach exactly 100 members.
constexpr int kMaxMembers = 100;
}

// Puts the selected contacts into the current group, in list order. Each goes into the working
// sets first and gets a tree node only if the sets took it, so the two stay in step and a contact
// that is a member already neither shows twice nor counts as a change.
void frmEmailGroups::AddEmails()
{
    QTreeWidgetItem *group = trvEmailGroup->currentItem();
    if (!isGroupNode(group))
        return;
    for (int i = 0; i < lvwContacts->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *contact = lvwContacts->topLevelItem(i);
        if (!contact->isSelected() || contact->text(0).isEmpty())
            continue;
        // With 98 members and five new contacts selected, two are added, the third finds 100 and
        // the loop ends with the message; the two stay. The test comes before the duplicate check,
        // so in a full group even a contact that is a member already brings the message.
        if (group->childCount() >= kMaxMembers) {
            sortTree();
            group->setExpanded(true);
            modModelessMsgBox::ModelessMsgBox(T(2609), kPlain, T(2539));
            cmdEmailAdd->setEnabled(false);
            return;
        }
        const clsUserDefinedEmailList member{contact->text(1), contact->text(0), groupOf(group)};
        if (!EmailGroupEdits::AddMember(m_sets, member))
            continue; // a member already
        m_quiet = true;
        group->addChild(newMemberNode(member));
        group->sortChildren(0, Qt::AscendingOrder);
        m_quiet = false;
        markChanged();
    }
    sortTree();
    group->setExpanded(true);
}

void frmEmailGroups::RemoveEmail()
{
    QTreeWidgetItem *member = trvEmailGroup->currentItem();
    if (!isMemberNode(member))
        return;
    // The last member of a group gets a question of its own.
    const bool only = member->parent()->childCount() == 1;
    if (modModelessMsgBox::ModelessMsgBox(T(only ? 2577 : 2579), kAskNo, T(2578)) != modModelessMsgBox::vbYes)
        return;
    // The answer may come after the selection moved: act on the node selected now.
    member = trvEmailGroup->currentItem();
    if (!isMemberNode(member))
        return;
    QTreeWidgetItem *group = member->parent();
    const int count = group->childCount();
    if (count == 1) {
        cmdEmailRemove->setEnabled(false);
        EnableGroupRemoval();
    }
    // The member's data is read from its node, so this has to come before the node is deleted.
    EmailGroupEdits::RemoveMember(m_sets, memberOf(member));
    // The position must be taken while the node still hangs in the group. Of four members,
    // removing index 1 selects the new child 1, the former third; removing index 3 leaves three,
    // and qMin(3, 2) selects child 2.
    const int index = group->indexOfChild(member);
    m_quiet = true;
    delete member;
    m_quiet = false;
    // The next member, the new last one when the last shown went, or the group.
    if (group->childCount() == 0)
        select(group);
    else
        select(group->child(qMin(index, group->childCount() - 1)));
    if (isGroupNode(trvEmailGroup->currentItem()))
        enableAddWhenContactSelected();
    markChanged();
}

// The new group enters the working sets under a generated name before its label is opened for
// editing, so it keeps that name if the edit changes nothing. When the sets refuse the name, no
// node is made and nothing is marked as changed.
void frmEmailGroups::AddGroup()
{
    cmdEmailRemove->setEnabled(false);
    const QString name = clsAddressBookEntry::trimBlanks(EmailGroupEdits::NewGroupName(m_sets, T(223)));
    if (!EmailGroupEdits::AddGroup(m_sets, name)) {
        modModelessMsgBox::ModelessMsgBox(T(4673), kPlain, T(1006));
        return;
    }
    markChanged();
    QTreeWidgetItem *group = newGroupNode(name);
    m_quiet = true;
    trvEmailGroup->addTopLevelItem(group); // last, unsorted while its name is edited
    m_quiet = false;
    trvEmailGroup->scrollToItem(group);
    select(group);
    startLabelEdit(group);
    trvEmailGroup->viewport()->update();
    enableAddWhenContactSelected();
}

void frmEmailGroups::RemoveGroup()
{
    if (!isGroupNode(trvEmailGroup->currentItem()))
        return;
    if (modModelessMsgBox::ModelessMsgBox(T(2580), kAskNo, T(2578)) != modModelessMsgBox::vbYes)
        return;
    QTreeWidgetItem *group = trvEmailGroup->currentItem();
    if (!isGroupNode(group))
        return;
    // Its members, the group and the assignments that name it.
    EmailGroupEdits::RemoveGroup(m_sets, groupOf(group));
    // Read before the delete, as the node has no position afterwards. Removing the last of three
    // groups gives index 2 with two left, so qMin(2, 1) selects the new last one.
    const int index = trvEmailGroup->indexOfTopLevelItem(group);
    m_quiet = true;
    // Deleting the group's item deletes its member items with it.
    delete group;
    m_quiet = false;
    const int left = trvEmailGroup->topLevelItemCount();
    if (left == 0) {
        cmdGroupRemove->setEnabled(false);
        cmdEmailAdd->setEnabled(false);
    } else {
        select(trvEmailGroup->topLevelItem(qMin(index, left - 1)));
        cmdEmailRemove->setEnabled(false);
        cmdGroupRemove->setEnabled(true);
    }
    markChanged();
}

// A group's label was edited: the new name, checked, into the node, its members' nodes and the
// working sets.
void frmEmailGroups::afterLabelEdit(QTreeWidgetItem *n)
{
    if (!isGroupNode(n))
        return;
    // The node's text already holds what was typed, while groupOf has to give the name from before
    // the edit; the comparison and the renaming below depend on that difference.
    sOldGroupLabel = groupOf(n);
    // The cut to 50 characters comes before the trimming, so leading blanks count: two blanks and
    // 50 letters leave 48 letters.
    const QString name = clsAddressBookEntry::trimBlanks(n->text(0).left(50));
    auto show = [&](const QString &text) {
        m_quiet = true;
        n->setText(0, text);
        m_quiet = false;
    };
    if (General::IsAllBlanks(name)) {
        modModelessMsgBox::ModelessMsgBox(T(221), kWarning, T(1006));
        show(clsAddressBookEntry::trimBlanks(sOldGroupLabel));
        return;
    }
    // An unchanged name is only written back trimmed, without touching the sets or marking a
    // change.
    if (name == sOldGroupLabel || !General::IsGroupTag(tagOf(n))) {
        show(name);
        return;
    }
    if (EmailGroupEdits::IsDuplicateGroupLabelInList(m_sets, name)) {
        modModelessMsgBox::ModelessMsgBox(T(4673), kPlain, T(1006));
        show(sOldGroupLabel);
        select(n);
        // The editor is reopened from the event loop, once the handling of the finished edit is
        // over. By then the node may have left the tree, so its place at the top level is looked
        // up first.
        QTimer::singleShot(0, this, [this, n] {
            if (trvEmailGroup->indexOfTopLevelItem(n) >= 0)
                startLabelEdit(n);
        });
        enableAddWhenContactSelected();
        return;
    }
    m_quiet = true;
    renameGroupNode(n, name);
    m_quiet = false;
    EmailGroupEdits::RenameGroup(m_sets, sOldGroupLabel, name);
    sortTree();
    EnableGroupRemoval();
    markChanged();
    enableAddWhenContactSelected();
}
