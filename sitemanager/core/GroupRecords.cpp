/*
 * Writes the group tree's rows and clears alarm assignments. Most public writers hand runUnit a
 * lambda, which becomes one unit once the table has proved to open. The Steps functions hold bare
 * statements and pass their failure back through f, so that a larger unit such as DeleteGroupSetup
 * can join them.
 */
#include "GroupRecords.h"
#include "OmbrixADODB.h"
#include "TableEdit.h"

using TableEdit::Unit;

namespace {
constexpr int kLabelWidth = 60;
const QString kGroupData = QStringLiteral("[Group Data]");
const QString kGroupSetup = QStringLiteral("[Group Setup Information]");

// Never yields GiveUp, so a failure reported through it stays under the retry rule;
// AppendGroupSetup picks its outcomes itself for that reason.
Unit doneIf(bool ok) { return ok ? Unit::Done : Unit::Failed; }

// When the table does not open, the unit is not started at all. The callers here return void and
// drop the result.
bool runUnit(const QString &module, const QString &routine, const QString &table, const TableEdit::Step &unit)
{
    return TableEdit::TableOpens(table) && TableEdit::Run(module, routine, unit);
}
}

namespace ombrixdb {
namespace Steps {
// A siteId of 0 makes the row a group's own: (7, 2, 0) puts group 7 under the root, while (7, 7,
// 31) links site 31 to group 7.
bool AppendGroupData(qint32 groupId, qint32 parentGroupId, qint32 siteId, ErrorReport::Failure &f)
{
    return TableEdit::Exec(QStringLiteral("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, ?)"),
                           {groupId, parentGroupId, siteId}, f);
}
}

void AppendGroupData(qint32 groupId, qint32 parentGroupId, qint32 siteId)
{
    runUnit(TableEdit::kOmbrixDB, QStringLiteral("AppendGroupData"), kGroupData, [&](ErrorReport::Failure &f) {
        return doneIf(Steps::AppendGroupData(groupId, parentGroupId, siteId, f));
    });
}

qint32 AppendGroupSetup(const QString &label)
{
    // Checked here and not through runUnit, whose single false could not tell a closed table (0)
    // from a failed unit (-2).
    if (!TableEdit::TableOpens(kGroupSetup))
        return 0;
    bool exists = false;
    qint32 id = 0;
    const bool ok = TableEdit::Run(TableEdit::kOmbrixDB, QStringLiteral("AppendGroupSetup"), [&](ErrorReport::Failure &f) {
        if (!TableEdit::Exec(QStringLiteral("INSERT INTO [Group Setup Information] ([Label]) VALUES (?)"),
                             {label.left(kLabelWidth)}, f)) {
            // The label is cut before the insert, so two labels that differ only after their 60th
            // character count as the same one. Trying again would hit the same row, hence GiveUp.
            exists = TableEdit::IsUniqueViolation(f);
            return exists ? Unit::GiveUp : Unit::Failed;
        }
        Recordset rs;
        // SQLite gives the row id of the connection's latest insert, so no other insert may come
        // between the two statements.
        if (!TableEdit::Exec(QStringLiteral("SELECT last_insert_rowid()"), {}, f, &rs) || rs.eof())
            return Unit::Failed;
        id = qint32(rs.value(0).toLongLong());
        return Unit::Done;
    });
    // Tested before ok, so that a duplicate gives -1 whatever Run returns for a unit that gave up.
    if (exists)
        return -1;
    return ok ? id : -2;
}
}

namespace SiteSEtupADOR {
namespace Steps {
bool RemoveSiteGroupData(qint32 siteId, ErrorReport::Failure &f)
{
    // A site id of 0 would name a group's own row.
    if (siteId == 0)
        return true;
    // Takes one link per call, the one with the lowest [ID]: of rows 14 and 20 for a site, 14 goes
    // and 20 stays.
    return TableEdit::Exec(QStringLiteral("DELETE FROM [Group Data] WHERE [ID] = (SELECT [ID] FROM [Group Data]"
                                          " WHERE [Site ID] = ? ORDER BY [ID] LIMIT 1)"),
                           {siteId}, f);
}

bool DeleteAlarmEmailAssociation(const QString &kind, qint32 id, ErrorReport::Failure &f)
{
    return TableEdit::Exec(QStringLiteral("DELETE FROM [SiteToAlarmGroupToEmailGroupAssociation]"
                                          " WHERE [SiteOrGroupType] = ? AND [SiteOrGroupID] = ?"),
                           {kind, id}, f);
}
}

void ModifyGroupSetup(qint32 groupId, const QString &label)
{
    runUnit(TableEdit::kSiteSetupADOR, QStringLiteral("ModifyGroupSetup"), kGroupSetup, [&](ErrorReport::Failure &f) {
        return doneIf(TableEdit::Exec(QStringLiteral("UPDATE [Group Setup Information] SET [Label] = ? WHERE [Group ID] = ?"),
                                      {label.left(kLabelWidth), groupId}, f));
    });
}

void UpdateSiteGroup(qint32 siteId, qint32 groupId)
{
    runUnit(TableEdit::kSiteSetupADOR, QStringLiteral("UpdateSiteGroup"), kGroupData, [&](ErrorReport::Failure &f) {
        // The delete has to come first: for a site that had no link yet, it would otherwise take
        // the row just inserted.
        return doneIf(Steps::RemoveSiteGroupData(siteId, f)
                      && TableEdit::Exec(QStringLiteral("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID])"
                                                        " VALUES (?, ?, ?)"),
                                         {groupId, groupId, siteId}, f));
    });
}

void UpdateGroupGroup(qint32 groupId, qint32 parentGroupId)
{
    runUnit(TableEdit::kSiteSetupADOR, QStringLiteral("UpdateGroupGroup"), kGroupData, [&](ErrorReport::Failure &f) {
        // [Site ID] = 0 picks the group's own row. The links of its sites name the group itself as
        // parent, so they stay right without a change.
        return doneIf(TableEdit::Exec(QStringLiteral("UPDATE [Group Data] SET [Parent Group ID] = ? WHERE [ID] ="
                                                     " (SELECT [ID] FROM [Group Data] WHERE [Group ID] = ? AND [Site ID] = 0"
                                                     " ORDER BY [ID] LIMIT 1)"),
                                      {parentGroupId, groupId}, f));
    });
}

void RemoveSiteGroupData(qint32 siteId)
{
    runUnit(TableEdit::kSiteSetupADOR, QStringLiteral("RemoveSiteGroupData"), kGroupData, [&](ErrorReport::Failure &f) {
        return doneIf(Steps::RemoveSiteGroupData(siteId, f));
    });
}

void DeleteAlarmEmailAssociation(const QString &kind, qint32 id)
{
    // Any other kind is dropped silently. The Steps version has no such check and relies on its
    // callers passing "S" or "G".
    if (kind != QLatin1String("S") && kind != QLatin1String("G"))
        return;
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM [SiteToAlarmGroupToEmailGroupAssociation]"
                                                " WHERE [SiteOrGroupType] = ? AND [SiteOrGroupID] = ?"),
                                 {kind, id});
}
}
