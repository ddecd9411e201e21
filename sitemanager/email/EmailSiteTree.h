#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;

// The copy of the groups-and-sites tree that the e-mail overview and the assignment window show,
// with the pairs of alarm group and e-mail group bound to its nodes. Keys: "G2" the root, "G" +
// group id, "S" + site id, "A" + number an alarm-group node, "E" + number an e-mail-group node.
namespace EmailSiteTree {
enum Role { KeyRole = Qt::UserRole + 40, TagRole, SortedRole };

struct GroupRow {
    qint64 parent = 0;
    qint64 group = 0;
    QString label;
};
struct SiteRow {
    qint64 parent = 0;
    qint64 site = 0;
    QString label;
};
struct PairRow {
    QString type;
    qint64 id = 0;
    QString alarmGroup;
    QString emailGroup;
    QString ownerKey() const { return type + QString::number(id); }
};

// The rows of [Group Data] with their labels: the groups (ascending parent), the sites with a
// site row, and the association rows. False when the query failed (reported by the access layer).
bool LoadGroupRows(QList<GroupRow> &rows);
bool LoadSiteRows(QList<SiteRow> &rows);
bool LoadPairRows(QList<PairRow> &rows);

QString keyOf(const QTreeWidgetItem *node);
QString tagOf(const QTreeWidgetItem *node);
// The kind of a node: the first letter of its key ('G', 'S', 'A', 'E'), or 0.
QChar kindOf(const QTreeWidgetItem *node);
bool isPairNode(const QTreeWidgetItem *node); // an alarm-group or e-mail-group node

// A new node (key, text, tag, picture of imlEmailIcons).
QTreeWidgetItem *makeNode(const QString &key, const QString &text, const QString &tag, int picture);
// Sorts only the direct children of `node` by their texts (the order of equal texts kept).
void sortChildren(QTreeWidgetItem *node);
// The child of `parent` whose key starts with `kind` and whose text is `text`, compared exactly.
QTreeWidgetItem *childOfKind(const QTreeWidgetItem *parent, QChar kind, const QString &text);

// Builds the root, group and site nodes of a tree and finds them by key.
class Builder {
public:
    explicit Builder(QTreeWidget *tree) : m_tree(tree) {}
    void clear();
    QTreeWidgetItem *addRoot(); // "G2", all sites
    // Each group goes under its parent's node whatever the order of the rows; a row whose parent
    // never comes, or whose key is taken, is left out.
    void addGroups(const QList<GroupRow> &rows);
    // Sites with a label under their group's node; `sortGroup` sorts that group's children after
    // each site. A site whose group has no node, or whose key is taken, is left out.
    void addSites(const QList<SiteRow> &rows, bool sortGroup);
    QTreeWidgetItem *find(const QString &key) const { return m_nodes.value(key); }

private:
    bool add(QTreeWidgetItem *parent, QTreeWidgetItem *node);
    QTreeWidget *m_tree;
    QHash<QString, QTreeWidgetItem *> m_nodes;
};
}
