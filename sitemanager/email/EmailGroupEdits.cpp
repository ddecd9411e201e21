/*
 * Changes the groups, members and assignments held in memory; the tables stay untouched until the
 * sets are saved. A group and its members share one collection, where an item with an empty
 * contact name is the group itself. The group name is part of each item's key, so renaming means
 * taking items out and adding them again. Removing and renaming also walk the assignments, which
 * refer to a group by name.
 */
#include "EmailGroupEdits.h"

namespace {
// Group names are compared as the working set's keys compare them.
bool sameGroup(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}

namespace EmailGroupEdits {
// An empty contact name is refused because isGroup() would take the item for a group.
bool AddMember(EmailGroupStore::WorkingSets &sets, const clsUserDefinedEmailList &member)
{
    return !member.ContactName.isEmpty() && sets.groups.add(member);
}

bool RemoveMember(EmailGroupStore::WorkingSets &sets, const clsUserDefinedEmailList &member)
{
    return sets.groups.remove(member.key());
}

bool AddGroup(EmailGroupStore::WorkingSets &sets, const QString &name)
{
    return !name.isEmpty() && sets.groups.add({QString(), QString(), name});
}

void RemoveGroup(EmailGroupStore::WorkingSets &sets, const QString &name)
{
    // Only the group name is compared, so this takes out the group's own item as well as its
    // members.
    for (const clsUserDefinedEmailList &item : sets.groups.items())
        if (sameGroup(item.EmailGroup, name))
            sets.groups.remove(item.key());
    RemoveGroupAssociations(sets, name);
}

void RemoveGroupAssociations(EmailGroupStore::WorkingSets &sets, const QString &name)
{
    for (const clsSiteAlarmEmailAssociation &item : sets.associations.items())
        if (sameGroup(item.EmailGroup, name))
            sets.associations.remove(item.key());
}

void RenameGroup(EmailGroupStore::WorkingSets &sets, const QString &oldName, const QString &newName)
{
    bool had = false;
    // Each item is a copy, so its name can be changed after the old key has served for the
    // removal.
    for (clsUserDefinedEmailList item : sets.groups.items()) {
        if (!sameGroup(item.EmailGroup, oldName))
            continue;
        had = true;
        // The removal has to come before the add: keys ignore letter case, so on a change from
        // "Ops" to "OPS" the old item would still hold the key and the add would be refused.
        sets.groups.remove(item.key());
        item.EmailGroup = newName;
        sets.groups.add(item);
    }
    for (clsSiteAlarmEmailAssociation item : sets.associations.items()) {
        if (!sameGroup(item.EmailGroup, oldName))
            continue;
        sets.associations.remove(item.key());
        item.EmailGroup = newName;
        sets.associations.add(item);
    }
    if (!had)
        sets.groups.add({QString(), QString(), newName});
}

bool IsDuplicateGroupLabelInList(const EmailGroupStore::WorkingSets &sets, const QString &name)
{
    const QString upper = name.toUpper();
    for (const clsUserDefinedEmailList &item : sets.groups.items())
        if (item.EmailGroup.toUpper() == upper)
            return true;
    return false;
}

QString NewGroupName(const EmailGroupStore::WorkingSets &sets, const QString &base)
{
    // With "Group" and "group2" taken, base "Group" is tried first, then "Group2", and "Group3" is
    // returned.
    QString name = base;
    for (int n = 2; IsDuplicateGroupLabelInList(sets, name); ++n)
        name = base + QString::number(n);
    return name;
}
}
