/*
 * Builds the tree's group and member nodes and reads them back as working-set items. The tag in a
 * node's data tells the two kinds apart, and the other roles hold the values apart from the
 * displayed text. A member node does not store its group as a field of its own: the group is read
 * from the parent, though it is also part of the member's key.
 */
#include "EmailGroupNodes.h"
#include "EmailOverviewLink.h"
#include <QTreeWidgetItem>

namespace {
const QString kGroupTag = QStringLiteral("G");
QString memberKey(const clsUserDefinedEmailList &m) { return kGroupTag + m.EmailGroup + m.EmailAddress + m.ContactName; }
}

namespace EmailGroupNodes {
QString tagOf(const QTreeWidgetItem *n) { return n ? n->data(0, TagRole).toString() : QString(); }
bool isGroupNode(const QTreeWidgetItem *n) { return n && tagOf(n) == kGroupTag; }
// A node without a parent is not a member, whatever its tag; a null node is neither kind.
bool isMemberNode(const QTreeWidgetItem *n) { return n && !isGroupNode(n) && n->parent(); }
QString groupOf(const QTreeWidgetItem *n) { return isGroupNode(n) ? n->data(0, NameRole).toString() : QString(); }

QTreeWidgetItem *newGroupNode(const QString &name)
{
    auto *n = new QTreeWidgetItem(QStringList(name));
    n->setData(0, TagRole, kGroupTag);
    n->setData(0, KeyRole, kGroupTag + name);
    n->setData(0, NameRole, name);
    n->setIcon(0, EmailOverviewLink::overview().EmailIcon(6));
    n->setFlags(n->flags() | Qt::ItemIsEditable);
    return n;
}

// The key is built from m.EmailGroup because the new node has no parent yet. It must be placed
// under the node of that same group, or key and parent disagree.
QTreeWidgetItem *newMemberNode(const clsUserDefinedEmailList &m)
{
    auto *n = new QTreeWidgetItem(QStringList(m.ContactName));
    n->setData(0, TagRole, m.EmailAddress + m.ContactName);
    n->setData(0, KeyRole, memberKey(m));
    n->setData(0, AddressRole, m.EmailAddress);
    n->setData(0, ContactRole, m.ContactName);
    n->setIcon(0, EmailOverviewLink::overview().EmailIcon(5));
    n->setFlags(n->flags() & ~Qt::ItemIsEditable);
    return n;
}

// The node must not be null. Without a parent the group comes back empty.
clsUserDefinedEmailList memberOf(const QTreeWidgetItem *n)
{
    return {n->data(0, AddressRole).toString(), n->data(0, ContactRole).toString(), groupOf(n->parent())};
}

void renameGroupNode(QTreeWidgetItem *n, const QString &name)
{
    n->setText(0, name);
    n->setData(0, KeyRole, kGroupTag + name);
    // Must be set before the loop, since memberOf reads the group from this role of the parent.
    // Renaming "Ops" to "Night" turns the key "GOps" into "GNight", and each child's key then
    // begins with "GNight" too.
    n->setData(0, NameRole, name);
    for (int i = 0; i < n->childCount(); ++i)
        n->child(i)->setData(0, KeyRole, memberKey(memberOf(n->child(i))));
}
}
