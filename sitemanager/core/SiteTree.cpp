/*
 * Holds the site tree as a flat list of nodes in which a parent is given by its index, counted
 * from 1. RebuildTree adds two fixed nodes, loads the label maps, reads all group and site rows
 * with one query and then hangs the children under their groups level by level. Node texts come
 * from the label maps, so these must be loaded before children are added. Image changes are
 * collected by index until takeChangedImages fetches them.
 */
#include "SiteTree.h"
#include "OmbrixADODB.h"
#include "StringTable.h"
#include "TreeTags.h"
#include <QSqlQuery>
#include <algorithm>
#include <utility>

namespace {
constexpr qint32 kRootGroup = 2;
constexpr int kGroupImage = 1;
constexpr int kSiteImage = 4;

// Label comparisons within the tree ignore case and outer blanks through this form.
QString folded(const QString &text) { return text.trimmed().toUpper(); }
}

void SiteTree::RebuildTree(bool alphabetic)
{
    m_nodes.clear();
    m_groupNodes.clear();
    m_siteNodes = 0;
    // Recorded indexes refer to the old nodes, so they are dropped and all images are reported as
    // changed instead.
    m_changedImages.clear();
    m_allImagesChanged = true;
    // The order of these two nodes matters: index 1 also serves as "group not found" in
    // FindGroupNodeIndex, and index 2 is the parent for groups whose own parent is not in the
    // tree.
    addNode(QStringLiteral("D1"), 1, StringTable::text(224), kSiteImage, 0);
    addNode(QStringLiteral("R2"), kRootGroup, StringTable::text(225), kGroupImage, 0);
    // Runs before readChildren because it stores a text for empty labels, which the query and the
    // alphabetic sort then see.
    UpdateSiteIndex();
    UpdateGroupIndex();

    // Level by level: the root's children, then those of every group node in the order added.
    const Children children = readChildren(alphabetic);
    AddGroupChildren(kRootGroup, children.value(kRootGroup));
    // nodeCount() is read anew on each pass, as the loop appends to the list it walks. A group
    // already in the tree is not added again, so groups that name each other as parent cannot keep
    // it running.
    for (int i = 3; i <= nodeCount(); ++i) {
        if (General::IsGroupTag(m_nodes.at(i - 1).tag)) {
            const qint32 g = m_nodes.at(i - 1).id;
            AddGroupChildren(g, children.value(g));
        }
    }
    for (TreeNode &n : m_nodes)
        n.expanded = true;
    CountTreeSites();
}

SiteTree::Children SiteTree::readChildren(bool alphabetic) const
{
    Children out;
    Recordset rs;
    // Child groups (with a label row) by id, then the sites that are not removed, by id.
    const QString sql = QStringLiteral(
        "SELECT gd.[Group ID], gd.[Parent Group ID], 0 AS [Site ID], gs.[Label] AS Itemlabel "
        "FROM [Group Data] gd JOIN [Group Setup Information] gs ON gd.[Group ID] = gs.[Group ID] "
        "WHERE gd.[Site ID] = 0 "
        "UNION ALL "
        "SELECT gd.[Group ID], gd.[Parent Group ID], gd.[Site ID], ss.[Label] AS Itemlabel "
        "FROM [Group Data] gd JOIN [Site Setup] ss ON gd.[Site ID] = ss.[Site ID] "
        "JOIN [Group Setup Information] gs ON gd.[Group ID] = gs.[Group ID] "
        "WHERE gd.[Site ID] <> 0 AND ss.[Remove] = 0 "
        "ORDER BY 3, 1");
    // On failure the tree consists of the two fixed nodes alone.
    if (!OmbrixADODB::ExecuteSqlWRet(sql, rs))
        return out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        Child c;
        c.groupId = qint32(rs.value(0).toLongLong());
        c.parentGroupId = qint32(rs.value(1).toLongLong());
        c.siteId = qint32(rs.value(2).toLongLong());
        c.label = rs.value(3).toString();
        // A group row belongs to its parent; a site row to its group.
        out[c.siteId == 0 ? c.parentGroupId : c.groupId].append(c);
    }
    rs.close();
    if (alphabetic) {
        for (auto it = out.begin(); it != out.end(); ++it)
            std::stable_sort(it->begin(), it->end(), [](const Child &a, const Child &b) {
                // Groups and sites are sorted together by label. The sort is stable, so equal
                // labels keep the query's order by id.
                return a.label.compare(b.label, Qt::CaseInsensitive) < 0;
            });
    }
    return out;
}

void SiteTree::AddGroupChildren(qint32 groupId, const QList<Child> &children)
{
    Q_UNUSED(groupId);
    for (const Child &c : children) {
        // 1 means the group has no node yet. For a site row the group is normally present, because
        // RebuildTree passes a group's children only once that group is in the tree.
        const int n = FindGroupNodeIndex(c.groupId);
        if (n == 1) {
            int p = FindGroupNodeIndex(c.parentGroupId);
            if (p == 1)
                p = 2;
            addNode(TreeTags::groupTag(c.groupId), c.groupId, FindGroupLabel(c.groupId), kGroupImage, p);
        }
        if (c.siteId != 0 && n != 1)
            addNode(TreeTags::siteTag(c.siteId), c.siteId, FindSiteLabel(c.siteId), kSiteImage, n);
    }
}

int SiteTree::addNode(const QString &tag, qint32 id, const QString &text, int image, int parent)
{
    TreeNode n;
    n.tag = tag;
    n.id = id;
    n.text = text;
    n.image = image;
    n.parent = parent;
    m_nodes.append(n);
    ++m_generation;
    if (General::IsSiteTag(tag))
        ++m_siteNodes;
    const int index = nodeCount();
    // The first node with a tag keeps its entry, so lookups lead to the earliest one.
    if ((General::IsGroupTag(tag) || General::IsRootTag(tag)) && !m_groupNodes.contains(tag))
        m_groupNodes.insert(tag, index);
    return index;
}

int SiteTree::FindGroupNodeIndex(qint32 groupId) const
{
    const QString id = QString::number(groupId);
    const int g = m_groupNodes.value(QLatin1Char('G') + id, 0);
    const int r = m_groupNodes.value(QLatin1Char('R') + id, 0);
    // If an id has both a group and a root node, the one added first is taken.
    if (g && r)
        return qMin(g, r);
    return g ? g : (r ? r : 1);
}

int SiteTree::CountTreeSites()
{
    // addNode keeps the running number, so no walk over the nodes is needed.
    nTreeSiteCount = m_siteNodes;
    return nTreeSiteCount;
}

void SiteTree::setNodeImage(int index, int image)
{
    // The index must lie between 1 and nodeCount(); it is not checked here.
    int &current = m_nodes[index - 1].image;
    if (current == image)
        return;
    current = image;
    if (m_allImagesChanged)
        return;
    // One node can be recorded repeatedly, so the list is capped at the node count. With 3 nodes,
    // the fourth recorded change empties it and reports all images instead.
    if (m_changedImages.size() >= m_nodes.size()) {
        m_changedImages.clear();
        m_allImagesChanged = true;
        return;
    }
    m_changedImages.append(index);
}

QList<int> SiteTree::takeChangedImages(bool &all)
{
    all = m_allImagesChanged;
    m_allImagesChanged = false;
    // The list is emptied as it is handed over, so each change is reported once. While `all` is
    // set, setNodeImage records no single indexes.
    return std::exchange(m_changedImages, {});
}

void SiteTree::UpdateSiteIndex()
{
    // Cleared before the query: if that fails, every site shows text 4580 until the next
    // successful load. UpdateGroupIndex clears only after its query and so keeps the old labels.
    m_siteLabels.clear();
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Site ID], [Label] FROM [Site Setup] ORDER BY rowid"), rs))
        return;
    const QString undefined = StringTable::text(4581);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint32 id = qint32(rs.value(0).toLongLong());
        QString label = rs.value(1).toString();
        if (label.isEmpty()) {
            label = undefined;
            OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Site Setup] SET [Label] = ? WHERE [Site ID] = ?"),
                                         {label, id});
        }
        // If an id occurs twice, the row with the lowest rowid supplies the label.
        if (!m_siteLabels.contains(id))
            m_siteLabels.insert(id, label);
    }
    rs.close();
}

void SiteTree::UpdateGroupIndex()
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Group ID], [Label] FROM [Group Setup Information] ORDER BY rowid"), rs))
        return;
    m_groupLabels.clear();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint32 id = qint32(rs.value(0).toLongLong());
        if (!m_groupLabels.contains(id))
            m_groupLabels.insert(id, rs.value(1).toString()); // a null label reads as empty
    }
    rs.close();
}

QString SiteTree::FindSiteLabel(qint32 siteId) const
{
    const auto it = m_siteLabels.constFind(siteId);
    if (it == m_siteLabels.cend())
        return StringTable::text(4580);
    return it->isEmpty() ? StringTable::text(4581) : *it;
}

QString SiteTree::FindGroupLabel(qint32 groupId) const
{
    const auto it = m_groupLabels.constFind(groupId);
    // Only a group without a row gets the substitute text; an empty label is returned as empty.
    return it == m_groupLabels.cend() ? StringTable::text(4582) : *it;
}

bool SiteTree::IsDuplicateGroupLabel(const QString &label)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Group ID] FROM [Group Setup Information] "
                                                    "WHERE [Label] = ? COLLATE NOCASE"),
                                     rs, {label.trimmed()}))
        return false;
    // A failed query also counts as no duplicate. Only the searched label is trimmed, not the
    // stored ones.
    return !rs.isEmpty();
}

bool SiteTree::IsDuplicateSiteLabelInTree(const QString &label, int nodeIndex) const
{
    const QString wanted = folded(label);
    // Compares with groups and the fixed nodes too, not just sites. The node at nodeIndex is left
    // out, so a label may be changed in case only; index 0 leaves out none.
    for (int i = 1; i <= nodeCount(); ++i)
        if (i != nodeIndex && folded(m_nodes.at(i - 1).text) == wanted)
            return true;
    return false;
}

bool SiteTree::UpdateTreeSiteLabels(const QString &oldLabel, const QString &newLabel)
{
    const QString old = folded(oldLabel);
    bool changed = false;
    for (TreeNode &n : m_nodes) {
        if (General::IsSiteTag(n.tag) && folded(n.text) == old) {
            n.text = newLabel;
            changed = true;
        }
    }
    // The map is reloaded from the database, so the new label must already be stored there;
    // otherwise FindSiteLabel would still give the old one while the nodes show the new.
    if (changed)
        UpdateSiteIndex();
    return changed;
}
