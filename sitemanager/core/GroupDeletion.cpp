/*
 * Collects the ids of a group's subtree, then deletes what belongs to its sites and after that the
 * groups' own rows, all inside one TableEdit::Run unit. The list that subtree fills drives both
 * later passes. A step that fails leaves its reason in f and returns false, which ends the &&
 * chain and makes the unit Failed.
 */
#include "GroupRecords.h"
#include "OmbrixADODB.h"
#include "QueueUpkeep.h"
#include "SiteRecords.h"
#include "TableEdit.h"
#include <QSet>

// Deleting a group with its whole subtree, as one unit: either every group, link, site mark,
// assignment and idle queue row of the subtree goes, or nothing does.
namespace {
using TableEdit::Unit;

// The group and every group below it, level by level; a cycle of links is walked once.
bool subtree(qint32 groupId, QList<qint32> &groups, ErrorReport::Failure &f)
{
    groups = {groupId};
    QSet<qint32> listed{groupId};
    // The list grows while it is walked, so the loop goes by index and reads size() again each
    // time. With 9 and 10 under 8, and 11 under 9, it goes {8}, {8, 9, 10}, {8, 9, 10, 11}.
    for (int i = 0; i < groups.size(); ++i) {
        Recordset rs;
        if (!TableEdit::Exec(QStringLiteral("SELECT [Group ID] FROM [Group Data] WHERE [Parent Group ID] = ? ORDER BY [ID]"),
                             {groups[i]}, f, &rs))
            return false;
        for (; !rs.eof(); rs.moveNext()) {
            const qint32 child = qint32(rs.integer(QStringLiteral("Group ID")));
            // UpdateSiteGroup stores a site's link with the group as its own parent, so the select
            // can return the very group being walked; the set drops it.
            if (!listed.contains(child)) {
                listed.insert(child);
                groups << child;
            }
        }
    }
    return true;
}

bool removeSites(const QList<qint32> &groups, QStringList &removed, ErrorReport::Failure &f)
{
    for (qint32 group : groups) {
        Recordset rs;
        if (!TableEdit::Exec(QStringLiteral("SELECT [Site ID] FROM [Group Data] WHERE [Group ID] = ? AND [Site ID] <> 0"
                                            " ORDER BY [ID]"),
                             {group}, f, &rs))
            return false;
        // The ids are gathered before the first delete, because RemoveSiteGroupData deletes from
        // the table this select reads.
        QList<qint32> sites;
        for (; !rs.eof(); rs.moveNext())
            sites << qint32(rs.integer(QStringLiteral("Site ID")));
        for (qint32 site : sites) {
            removed << QString::number(site);
            if (!SiteSEtupADOR::Steps::RemoveSiteGroupData(site, f) || !SiteSEtupADOR::Steps::DeleteSiteSetup(site, f)
                || !PollDB::Steps::DeleteSiteQueueItems(site, f)
                || !SiteSEtupADOR::Steps::DeleteAlarmEmailAssociation(QStringLiteral("S"), site, f))
                return false;
        }
    }
    return true;
}

bool removeGroups(const QList<qint32> &groups, ErrorReport::Failure &f)
{
    for (qint32 group : groups)
        if (!TableEdit::Exec(QStringLiteral("DELETE FROM [Group Data] WHERE [Group ID] = ? AND [Site ID] = 0"), {group}, f))
            return false;
    for (qint32 group : groups)
        if (!TableEdit::Exec(QStringLiteral("DELETE FROM [Group Setup Information] WHERE [Group ID] = ?"), {group}, f))
            return false;
    for (qint32 group : groups)
        if (!SiteSEtupADOR::Steps::DeleteAlarmEmailAssociation(QStringLiteral("G"), group, f))
            return false;
    return true;
}
}

namespace SiteSEtupADOR {
bool DeleteGroupSetup(qint32 groupId, QStringList &removedSiteIds)
{
    QStringList removed;
    const bool ok = TableEdit::Run(TableEdit::kSiteSetupADOR, QStringLiteral("DeleteGroupSetup"), [&](ErrorReport::Failure &f) {
        // A retry runs the lambda again; without this, the ids of a failed attempt would be listed
        // twice.
        removed.clear();
        QList<qint32> groups;
        return subtree(groupId, groups, f) && removeSites(groups, removed, f) && removeGroups(groups, f) ? Unit::Done
                                                                                                         : Unit::Failed;
    });
    if (ok && !removed.isEmpty())
        removedSiteIds = removed;
    return ok;
}
}
