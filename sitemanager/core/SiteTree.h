#pragma once
#include <QHash>
#include <QList>
#include <QString>

// The groups-and-sites tree as the main window shows it, with the site and group indexes behind
// every label lookup. Node indexes count from 1: node 1 is "D1" (site defaults), node 2 "R2" (the
// root group 2); every other node lies below the root, each parent before its children. Lookups are
// hashed. Group and site ids are 32-bit.
struct TreeNode {
    QString tag;
    QString text;
    int image = 0;       // 1-based image of the tree's image list
    int parent = 0;      // node index of the parent; 0 for the two top nodes
    qint32 id = 0;       // the tag's number
    bool expanded = false;
};

class SiteTree {
public:
    // Clears and rebuilds the nodes from [Group Data], [Group Setup Information] and [Site Setup]:
    // both indexes reloaded, the groups reachable from group 2 level by level, the sites that are not
    // removed in their groups; with `alphabetic`, groups and sites mixed by label (case ignored),
    // otherwise child groups first (by id), then sites by id. Every node ends expanded.
    void RebuildTree(bool alphabetic);

    // Reloads the site index (every [Site Setup] row, removed ones too); an empty label is stored
    // as text 4581 on the way. The index is empty when the table cannot be read.
    void UpdateSiteIndex();
    // Reloads the group index; when the table cannot be read the old index stays.
    void UpdateGroupIndex();
    // The site's label (4581 when it is empty); 4580 for an id the index does not hold.
    QString FindSiteLabel(qint32 siteId) const;
    // The group's label as stored; 4582 for an id the index does not hold.
    QString FindGroupLabel(qint32 groupId) const;
    // A group with this label (trimmed, case ignored) exists; the label is bound.
    static bool IsDuplicateGroupLabel(const QString &label);
    // A node other than `nodeIndex` shows this label (trimmed, case ignored).
    bool IsDuplicateSiteLabelInTree(const QString &label, int nodeIndex) const;
    // Site nodes showing `oldLabel` (trimmed, case ignored) show `newLabel`; the site index is
    // reloaded when one changed. True when one changed.
    bool UpdateTreeSiteLabels(const QString &oldLabel, const QString &newLabel);
    // The node of group `groupId` ("G<id>" or "R<id>"); 1 when there is none.
    int FindGroupNodeIndex(qint32 groupId) const;
    // The site nodes, counted as nodes are added (the tree loses nodes only by a rebuild).
    int CountTreeSites();

    int nodeCount() const { return int(m_nodes.size()); }
    const TreeNode &node(int index) const { return m_nodes.at(index - 1); }
    const QList<TreeNode> &nodes() const { return m_nodes; }
    void setNodeText(int index, const QString &text) { m_nodes[index - 1].text = text; }
    void setNodeImage(int index, int image);
    // The nodes whose image changed since the last call, in the order changed; `all` instead when
    // the tree was rebuilt or the changes outgrew the tree.
    QList<int> takeChangedImages(bool &all);
    // Changes whenever the tree is rebuilt or a node is added.
    quint64 generation() const { return m_generation; }
    // Appends a node as the last child of node `parent`; its index.
    int AddNode(const QString &tag, qint32 id, const QString &text, int image, int parent)
    {
        return addNode(tag, id, text, image, parent);
    }
    qint32 nTreeSiteCount = 0;

private:
    struct Child {
        qint32 groupId = 0;
        qint32 parentGroupId = 0;
        qint32 siteId = 0; // 0 for a child group
        QString label;
    };
    using Children = QHash<qint32, QList<Child>>;
    Children readChildren(bool alphabetic) const;
    void AddGroupChildren(qint32 groupId, const QList<Child> &children);
    int addNode(const QString &tag, qint32 id, const QString &text, int image, int parent);

    QList<TreeNode> m_nodes;
    qint32 m_siteNodes = 0;
    quint64 m_generation = 0;
    QList<int> m_changedImages;
    bool m_allImagesChanged = true;
    QHash<QString, int> m_groupNodes; // "G<id>" / "R<id>" -> node index
    QHash<qint32, QString> m_siteLabels, m_groupLabels;
};
