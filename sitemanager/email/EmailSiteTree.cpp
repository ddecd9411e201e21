/*
 * Loads groups, sites and association pairs from the database and turns groups and sites into tree
 * nodes that can be found by key. The loaders only fill row lists; the Builder places the rows,
 * with its hash of keys acting as both the index for finding parents and the guard against
 * duplicates. The root has to be added before the groups and the groups before the sites, since a
 * node is placed only under a parent already in the hash. Pair nodes are made with the same
 * helpers but are not entered in the hash.
 */
#include "EmailSiteTree.h"
#include "EmailIcons.h"
#include "OmbrixADODB.h"
#include "StringTable.h"
#include <QTreeWidget>
#include <algorithm>

namespace EmailSiteTree {
bool LoadGroupRows(QList<GroupRow> &rows)
{
    Recordset rs;
    // Rows that name a group as its own parent are filtered out, as they link no two groups.
    if (!OmbrixADODB::ExecuteSqlWRet(
            QStringLiteral("SELECT [Group Data].[Parent Group ID], [Group Data].[Group ID], [Group Setup Information].[Label]"
                           " FROM [Group Data] INNER JOIN [Group Setup Information]"
                           " ON [Group Data].[Group ID] = [Group Setup Information].[Group ID]"
                           " WHERE [Group Data].[Group ID] <> [Group Data].[Parent Group ID]"
                           " ORDER BY [Group Data].[Parent Group ID], [Group Data].[ID]"),
            rs))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.append({rs.integer("Parent Group ID"), rs.integer("Group ID"), rs.text("Label")});
    return true;
}

bool LoadSiteRows(QList<SiteRow> &rows)
{
    Recordset rs;
    // The inner joins drop rows whose group has no set-up row or whose site has no [Site Setup]
    // row.
    if (!OmbrixADODB::ExecuteSqlWRet(
            QStringLiteral("SELECT [Group Data].[Group ID], [Group Data].[Parent Group ID], [Group Data].[Site ID],"
                           " [Site Setup].[Label]"
                           " FROM ([Group Data] INNER JOIN [Group Setup Information]"
                           " ON [Group Data].[Group ID] = [Group Setup Information].[Group ID])"
                           " INNER JOIN [Site Setup] ON [Group Data].[Site ID] = [Site Setup].[Site Id]"
                           " ORDER BY [Group Data].[ID]"),
            rs))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.append({rs.integer("Parent Group ID"), rs.integer("Site ID"), rs.text("Label")});
    return true;
}

bool LoadPairRows(QList<PairRow> &rows)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT SiteOrGroupType, SiteOrGroupID, AlarmGroup, EmailGroup"
                                                    " FROM SiteToAlarmGroupToEmailGroupAssociation"),
                                     rs))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.append({rs.text("SiteOrGroupType"), rs.integer("SiteOrGroupID"), rs.text("AlarmGroup"), rs.text("EmailGroup")});
    return true;
}

QString keyOf(const QTreeWidgetItem *node) { return node ? node->data(0, KeyRole).toString() : QString(); }
QString tagOf(const QTreeWidgetItem *node) { return node ? node->data(0, TagRole).toString() : QString(); }
QChar kindOf(const QTreeWidgetItem *node)
{
    const QString key = keyOf(node);
    // A null node or one without a key gives an empty string, where at(0) would be out of range;
    // the null QChar matches no kind.
    return key.isEmpty() ? QChar() : key.at(0);
}
bool isPairNode(const QTreeWidgetItem *node)
{
    const QChar k = kindOf(node);
    return k == QLatin1Char('A') || k == QLatin1Char('E');
}

QTreeWidgetItem *makeNode(const QString &key, const QString &text, const QString &tag, int picture)
{
    // The node has no parent yet, so the caller owns it until it is added to a tree or another
    // node.
    auto *n = new QTreeWidgetItem(QStringList(text));
    n->setData(0, KeyRole, key);
    if (!tag.isEmpty())
        n->setData(0, TagRole, tag);
    n->setIcon(0, EmailIcons::image(picture));
    return n;
}

void sortChildren(QTreeWidgetItem *node)
{
    // Taking the children out does not delete them, but the view forgets which of them were
    // expanded.
    QList<QTreeWidgetItem *> kids = node->takeChildren();
    std::stable_sort(kids.begin(), kids.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
    });
    node->addChildren(kids);
}

QTreeWidgetItem *childOfKind(const QTreeWidgetItem *parent, QChar kind, const QString &text)
{
    // `parent` must not be null. The exact comparison keeps "fire" and "Fire" as separate nodes,
    // although sortChildren() treats them as equal.
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *c = parent->child(i);
        if (kindOf(c) == kind && c->text(0) == text)
            return c;
    }
    return nullptr;
}

void Builder::clear()
{
    // Clearing the tree deletes its items, so the hash must be emptied with it or find() would
    // return dangling pointers.
    m_tree->clear();
    m_nodes.clear();
}

QTreeWidgetItem *Builder::addRoot()
{
    // The fixed key makes rows with parent 2 attach here and makes a row for group 2 itself count
    // as already placed.
    const QString key = QStringLiteral("G2");
    QTreeWidgetItem *root = makeNode(key, StringTable::text(225), key, 1);
    m_tree->addTopLevelItem(root);
    m_nodes.insert(key, root);
    return root;
}

bool Builder::add(QTreeWidgetItem *parent, QTreeWidgetItem *node)
{
    const QString key = keyOf(node);
    // Takes ownership of `node` in both cases: a refused node is deleted, so the caller must not
    // use it after false.
    if (!parent || m_nodes.contains(key)) {
        delete node;
        return false;
    }
    parent->addChild(node);
    m_nodes.insert(key, node);
    return true;
}

void Builder::addGroups(const QList<GroupRow> &rows)
{
    // Rows come by ascending parent, so the rows of one parent are placed together; a row whose
    // parent's node comes later is tried again after each pass until a pass places nothing.
    QList<GroupRow> waiting = rows;
    // With rows (parent 2, group 7), (3, 9), (7, 3), the first pass places 7 and 3 while 9 waits,
    // and the second places 9 under 3. Two groups that name each other as parent are never placed,
    // and the pass that places nothing ends the loop.
    bool placed = true;
    while (placed && !waiting.isEmpty()) {
        placed = false;
        QList<GroupRow> next;
        for (const GroupRow &r : waiting) {
            const QString key = QLatin1Char('G') + QString::number(r.group);
            if (m_nodes.contains(key))
                continue; // a second row for the group, or the root
            QTreeWidgetItem *parent = find(QLatin1Char('G') + QString::number(r.parent));
            if (!parent) {
                next.append(r);
                continue;
            }
            add(parent, makeNode(key, r.label, key, 1));
            placed = true;
        }
        waiting = next;
    }
}

void Builder::addSites(const QList<SiteRow> &rows, bool sortGroup)
{
    for (const SiteRow &r : rows) {
        if (r.label.isEmpty())
            continue;
        const QString key = QLatin1Char('S') + QString::number(r.site);
        QTreeWidgetItem *group = find(QLatin1Char('G') + QString::number(r.parent));
        // A true result also proves that `group` is not null, so it can be sorted.
        if (add(group, makeNode(key, r.label, key, 2)) && sortGroup)
            sortChildren(group);
    }
}
}
