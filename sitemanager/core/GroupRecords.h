#pragma once
#include "ErrorReport.h"
#include <QString>
#include <QStringList>

// The groups-and-sites tree: [Group Setup Information] (one row per group with its label) and
// [Group Data] (one row per link: a group to its parent, a site to its group; group 2 is the root).
// Every id is 32-bit; every writer is one unit under the retry rule of the record writers.
namespace ombrixdb {
// Adds one [Group Data] row.
void AppendGroupData(qint32 groupId, qint32 parentGroupId, qint32 siteId);
// Adds a group with the first 60 characters of `label`: its new id; -1 when another group has the
// label (no retry, no report); -2 after ten failures; 0 when the table did not open.
qint32 AppendGroupSetup(const QString &label);

namespace Steps {
bool AppendGroupData(qint32 groupId, qint32 parentGroupId, qint32 siteId, ErrorReport::Failure &f);
}
}

namespace SiteSEtupADOR {
// The group's label to the first 60 characters of `label`.
void ModifyGroupSetup(qint32 groupId, const QString &label);
// Replaces the site's link by one into `groupId`, in one unit: the site never loses its link.
void UpdateSiteGroup(qint32 siteId, qint32 groupId);
// Sets the parent of the group's own row; its subgroups and sites move with it.
void UpdateGroupGroup(qint32 groupId, qint32 parentGroupId);
// Deletes the site's link.
void RemoveSiteGroupData(qint32 siteId);
// Deletes the alarm-group/e-mail-group assignments of a site ("S") or a group ("G").
void DeleteAlarmEmailAssociation(const QString &kind, qint32 id);
// Deletes the group and every group below it (a cycle of links is walked once), unlinks their sites,
// marks them removed, deletes their assignments and their queue rows that are not in process, all
// in one unit. The removed sites' ids, from index 0, replace `removedSiteIds` when there are any.
// False when the unit could not be carried out (nothing changed; reported).
bool DeleteGroupSetup(qint32 groupId, QStringList &removedSiteIds);

namespace Steps {
bool RemoveSiteGroupData(qint32 siteId, ErrorReport::Failure &f);
bool DeleteAlarmEmailAssociation(const QString &kind, qint32 id, ErrorReport::Failure &f);
}
}
