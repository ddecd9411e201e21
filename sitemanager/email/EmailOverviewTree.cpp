/*
 * Fills the overview tree in stages: root, groups, sites, then the association pairs under the
 * site or group they name. Each stage looks up nodes made by earlier ones, so the order matters.
 */
#include "EmailOverviewTree.h"
#include "EmailSiteTree.h"
#include <QTreeWidget>

namespace EmailOverviewTree {
using namespace EmailSiteTree;

void Build(QTreeWidget *tree)
{
    Builder b(tree);
    b.clear();
    b.addRoot();
    QList<GroupRow> groups;
    if (LoadGroupRows(groups))
        b.addGroups(groups);
    tree->expandAll();
    QList<SiteRow> sites;
    if (LoadSiteRows(sites))
        b.addSites(sites, true);
    QList<PairRow> pairs;
    if (LoadPairRows(pairs)) {
        int alarmNumber = 0, emailNumber = 0;
        for (const PairRow &p : pairs) {
            QTreeWidgetItem *owner = b.find(p.ownerKey());
            if (!owner)
                continue; // a site or group that is not in the tree
            auto emailNode = [&] {
                return makeNode(QLatin1Char('E') + QString::number(emailNumber++), p.emailGroup, QString(), 6);
            };
            // Rows (S5, Fire, Ops) and (S5, Fire, Day) give one Fire node with two e-mail
            // children, sorted Day, Ops; a repeated row adds nothing.
            if (QTreeWidgetItem *a = childOfKind(owner, QLatin1Char('A'), p.alarmGroup)) {
                if (!childOfKind(a, QLatin1Char('E'), p.emailGroup)) {
                    a->addChild(emailNode());
                    sortChildren(a);
                }
                continue;
            }
            QTreeWidgetItem *a = makeNode(QLatin1Char('A') + QString::number(alarmNumber++), p.alarmGroup, QString(), 4);
            owner->addChild(a);
            a->addChild(emailNode());
        }
    }
    // Nodes added or re-sorted since the first expandAll() start collapsed, hence the second call.
    tree->expandAll();
}
}
