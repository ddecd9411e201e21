#pragma once
#include "EmailGroupStore.h"

class QTreeWidgetItem;

// The nodes of the e-mail groups tree: a group node (tag "G", key "G" & name, icon 6) and its
// member nodes (tag address & name, key "G" & group & address & name, icon 5).
namespace EmailGroupNodes {
// Node data: the tag, the node's key, a group's name, a member's address and contact name.
enum Role { TagRole = 0x0100, KeyRole, NameRole, AddressRole, ContactRole };

QString tagOf(const QTreeWidgetItem *node);
bool isGroupNode(const QTreeWidgetItem *node);
bool isMemberNode(const QTreeWidgetItem *node);
// A group node's name (of a member node: empty).
QString groupOf(const QTreeWidgetItem *node);
QTreeWidgetItem *newGroupNode(const QString &name);
QTreeWidgetItem *newMemberNode(const clsUserDefinedEmailList &member);
// The working-set item a member node stands for (its group from its parent).
clsUserDefinedEmailList memberOf(const QTreeWidgetItem *node);
// Gives a group node a new name, its key and its members' keys with it.
void renameGroupNode(QTreeWidgetItem *node, const QString &name);
}
