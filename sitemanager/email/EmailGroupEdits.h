#pragma once
#include "EmailGroupStore.h"

// The changes the e-mail groups window makes to its working sets; the save writes the sets back
// as they stand, so the assignments follow renamed and removed groups.
namespace EmailGroupEdits {
// Adds a contact to a group; false (nothing added) when it is a member already, letter case
// not counting.
bool AddMember(EmailGroupStore::WorkingSets &sets, const clsUserDefinedEmailList &member);
bool RemoveMember(EmailGroupStore::WorkingSets &sets, const clsUserDefinedEmailList &member);
bool AddGroup(EmailGroupStore::WorkingSets &sets, const QString &name);
// Takes out the group, its members and every assignment that names it.
void RemoveGroup(EmailGroupStore::WorkingSets &sets, const QString &name);
// The assignments that name the group go.
void RemoveGroupAssociations(EmailGroupStore::WorkingSets &sets, const QString &name);
// Gives the group's items and assignments the new name under their new keys; a group that had
// no item gets one.
void RenameGroup(EmailGroupStore::WorkingSets &sets, const QString &oldName, const QString &newName);
// True when an item of either kind carries the name, letter case not counting.
bool IsDuplicateGroupLabelInList(const EmailGroupStore::WorkingSets &sets, const QString &name);
// `base`, else `base` followed by 2, 3, ... : the first name no item carries.
QString NewGroupName(const EmailGroupStore::WorkingSets &sets, const QString &base);
}
