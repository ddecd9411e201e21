#pragma once
#include "AlarmGroupModel.h"
#include <QString>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// The three trees of the assignment window: the user alarm groups with their alarms, the user
// e-mail groups with their members, and the groups-and-sites tree with the stored pairs. A query
// that fails leaves its part out (the access layer has reported it).
namespace AssignmentTrees {
// The numbers of the next alarm-group ("A") and e-mail-group ("E") node keys.
struct NodeNumbers {
    int alarm = 1;
    int email = 1;
};

void BuildUserAlarmTree(QTreeWidget *tree);
void BuildUserEmailTree(QTreeWidget *tree);
// The groups and sites, and under them the stored pairs that `shown` takes.
void BuildSiteTree(QTreeWidget *tree, NodeNumbers &numbers,
                   const std::function<bool(const clsSiteAlarmEmailAssociation &)> &shown);

// Places a pair under a site or group node: one alarm-group node per alarm group, its e-mail
// groups sorted under it; nothing when the pair is shown already. A node whose first pair came
// while the window opened (`opening`) keeps its children sorted from then on; otherwise a new
// alarm-group node follows the node's children.
void PlacePair(QTreeWidgetItem *owner, const QString &alarmGroup, const QString &emailGroup, bool opening,
               NodeNumbers &numbers);
}
