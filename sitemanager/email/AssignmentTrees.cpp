/*
 * Fills the trees from the stores in two passes: the group nodes go in first, then the rows that
 * belong under them. The user trees find a parent in a hash that lives for one call, the site tree
 * through its builder. A row whose parent is not found is dropped without a message, so the order
 * of the passes matters. PlacePair puts in the stored pairs and, with opening false, later ones;
 * the shared NodeNumbers go on counting, so new keys do not repeat old ones.
 */
#include "AssignmentTrees.h"
#include "AlarmGroupStore.h"
#include "EmailGroupStore.h"
#include "EmailSiteTree.h"
#include <QHash>
#include <QTreeWidget>

using namespace EmailSiteTree;

namespace {
using Groups = QHash<QString, QTreeWidgetItem *>;

// Top-level group nodes ("G" + name), sorted, every node expanded.
void addGroupNodes(QTreeWidget *tree, Groups &groups, const QStringList &names, int picture)
{
    for (const QString &name : names) {
        const QString key = QLatin1Char('G') + name;
        // A name that comes twice keeps its first node. The comparison is case-sensitive, so
        // "Pumps" and "pumps" become two groups.
        if (groups.contains(key))
            continue;
        QTreeWidgetItem *n = makeNode(key, name, QStringLiteral("G"), picture);
        tree->addTopLevelItem(n);
        groups.insert(key, n);
    }
    tree->sortItems(0, Qt::AscendingOrder);
    tree->expandAll();
}

void addMemberNode(Groups &groups, const QString &group, const QString &text, int picture)
{
    QTreeWidgetItem *g = groups.value(QLatin1Char('G') + group);
    if (!g)
        return; // a member or alarm of a group that has no node
    g->addChild(makeNode(QString(), text, QString(), picture));
    sortChildren(g);
}
}

namespace AssignmentTrees {
void BuildUserAlarmTree(QTreeWidget *tree)
{
    Groups groups;
    QStringList names;
    if (AlarmGroupStore::LoadUserAlarmGroupNames(names))
        addGroupNodes(tree, groups, names, 4);
    QList<AlarmGroupStore::AlarmRow> alarms;
    if (AlarmGroupStore::LoadUserAlarmRows(alarms))
        for (const AlarmGroupStore::AlarmRow &a : alarms)
            addMemberNode(groups, a.group, a.text, 3);
}

void BuildUserEmailTree(QTreeWidget *tree)
{
    Groups groups;
    QStringList names;
    if (EmailGroupStore::LoadUserEmailGroupNames(names))
        addGroupNodes(tree, groups, names, 6);
    QList<EmailGroupStore::Member> members;
    if (EmailGroupStore::LoadUserEmailRows(members))
        for (const EmailGroupStore::Member &m : members)
            addMemberNode(groups, m.group, m.name, 5);
}

void BuildSiteTree(QTreeWidget *tree, NodeNumbers &numbers,
                   const std::function<bool(const clsSiteAlarmEmailAssociation &)> &shown)
{
    Builder sites(tree);
    sites.addRoot();
    QList<GroupRow> groupRows;
    if (LoadGroupRows(groupRows))
        sites.addGroups(groupRows);
    tree->expandAll();
    QList<SiteRow> siteRows;
    if (LoadSiteRows(siteRows))
        sites.addSites(siteRows, false);
    QList<PairRow> pairs;
    // The id must survive the cut to 32 bits. Without that test 4294967297 would turn into 1 and
    // be put to `shown` as another owner's pair.
    if (LoadPairRows(pairs))
        for (const PairRow &p : pairs)
            if (QTreeWidgetItem *owner = sites.find(p.ownerKey());
                owner && p.id == qint32(p.id) && shown({p.type, qint32(p.id), p.alarmGroup, p.emailGroup}))
                PlacePair(owner, p.alarmGroup, p.emailGroup, true, numbers);
    tree->expandAll();
}

void PlacePair(QTreeWidgetItem *owner, const QString &alarmGroup, const QString &emailGroup, bool opening,
               NodeNumbers &numbers)
{
    // A number is used up when a node is really made, so a pair that is shown already leaves no
    // gap in the keys.
    auto emailNode = [&] {
        return makeNode(QLatin1Char('E') + QString::number(numbers.email++), emailGroup, QString(), 6);
    };
    auto alarmNode = [&] {
        QTreeWidgetItem *a = makeNode(QLatin1Char('A') + QString::number(numbers.alarm++), alarmGroup, QString(), 4);
        a->addChild(emailNode());
        return a;
    };
    if (owner->childCount() == 0) {
        owner->addChild(alarmNode());
        // The mark is set for a first child alone: a node that already had children when its first
        // pair came keeps its order, and later alarm groups go to its end.
        if (opening)
            owner->setData(0, SortedRole, true);
        return;
    }
    // With "Pumps" holding "Day", the pair Pumps/Night adds one e-mail node under the existing
    // "Pumps" and leaves the owner's own children alone.
    if (QTreeWidgetItem *a = childOfKind(owner, QLatin1Char('A'), alarmGroup)) {
        if (!childOfKind(a, QLatin1Char('E'), emailGroup)) {
            a->addChild(emailNode());
            sortChildren(a);
        }
        return;
    }
    owner->addChild(alarmNode());
    if (owner->data(0, SortedRole).toBool())
        sortChildren(owner);
}
}
