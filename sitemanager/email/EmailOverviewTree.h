#pragma once

class QTreeWidget;

// The e-mail overview's tree: the root, the groups, the sites (each group's children sorted once
// it holds a site) and the pairs of the association table, every node expanded. A query that fails
// adds nothing and the build goes on.
namespace EmailOverviewTree {
void Build(QTreeWidget *tree);
}
