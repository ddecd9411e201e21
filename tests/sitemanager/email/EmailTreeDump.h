#pragma once
#include "EmailSiteTree.h"
#include <QTreeWidget>

// A tree as lines "key text", two blanks per level (a node without a key: "- text"); with
// `expanded`, a '+' marks every expanded node that has children.
inline void dumpNode(const QTreeWidgetItem *n, int depth, bool expanded, QStringList &out)
{
    const QString key = EmailSiteTree::keyOf(n);
    out << QString(depth * 2, ' ') + (key.isEmpty() ? QStringLiteral("-") : key) + ' ' + n->text(0)
               + (expanded && n->childCount() && n->isExpanded() ? "+" : "");
    for (int i = 0; i < n->childCount(); ++i)
        dumpNode(n->child(i), depth + 1, expanded, out);
}
inline QStringList dumpTree(const QTreeWidget *t, bool expanded = false)
{
    QStringList out;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        dumpNode(t->topLevelItem(i), 0, expanded, out);
    return out;
}
inline QTreeWidgetItem *nodeByKey(const QTreeWidget *t, const QString &key)
{
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(t)); *it; ++it)
        if (EmailSiteTree::keyOf(*it) == key)
            return *it;
    return nullptr;
}
inline QTreeWidgetItem *nodeByText(const QTreeWidget *t, const QString &text)
{
    const auto found = t->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}
