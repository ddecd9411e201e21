/*
 * Reads the user alarm groups, their alarms and their e-mail assignments into working sets, and
 * writes the edited sets back. Separate queries give the rows for the window's trees; they do not
 * touch the working sets. One collection holds both groups and alarms, where an empty category
 * marks a group. `ReadWorkingSets` also keeps a snapshot, and `rewrite` deletes whatever is in the
 * snapshot but no longer in the set. If a table could not be read, `readFailed` blocks the save,
 * so an incomplete set is not written over the tables.
 */
#include "AlarmGroupStore.h"
#include "EmailEngine.h"
#include "OmbrixADODB.h"

namespace {
const QString kModule = QStringLiteral("frmAlarmGroups");

using EmailSetupTables::hasNull;

void skip(AlarmGroupStore::WorkingSets &sets, const QString &routine, const QString &row, const QString &why)
{
    EmailSetupTables::skipRow(sets.skipped, kModule, routine, row, why);
}

// Runs before the groups are read, so it cannot tell yet whether an alarm's group exists;
// `ReadUserDefinedAlarmGroups` settles that at its end.
void ReadUserDefinedAlarmList(AlarmGroupStore::WorkingSets &sets)
{
    Recordset rs;
    if (!OmbrixADODB::OpenTable(QStringLiteral("UserDefinedAlarmList"), rs)) {
        sets.readFailed = true;
        return;
    }
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const clsUserDefinedAlarmGroups item{rs.text("AlarmCategory"), rs.text("AlarmType"), rs.text("AlarmGroup")};
        const QString row = QStringLiteral("UserDefinedAlarmList (%1, %2, %3)")
                                .arg(item.AlarmGroup, item.AlarmCategory, item.AlarmType);
        // An empty category is refused because `isGroup()` would take the item for a group. An
        // empty type is let through, as only null is tested for it.
        if (hasNull(rs, {"AlarmCategory", "AlarmType", "AlarmGroup"}) || item.AlarmCategory.isEmpty())
            skip(sets, QStringLiteral("ReadUserDefinedAlarmList"), row, QStringLiteral("a column is empty"));
        else if (!sets.groups.add(item))
            skip(sets, QStringLiteral("ReadUserDefinedAlarmList"), row, QStringLiteral("duplicate"));
    }
    rs.close();
}

void ReadUserDefinedAlarmGroups(AlarmGroupStore::WorkingSets &sets)
{
    Recordset rs;
    if (!OmbrixADODB::OpenTable(QStringLiteral("UserDefinedAlarmGroups"), rs)) {
        sets.readFailed = true;
        return;
    }
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const clsUserDefinedAlarmGroups item{QString(), QString(), rs.text("AlarmGroup")};
        const QString row = QStringLiteral("UserDefinedAlarmGroups (%1)").arg(item.AlarmGroup);
        if (hasNull(rs, {"AlarmGroup"}))
            skip(sets, QStringLiteral("ReadUserDefinedAlarmGroups"), row, QStringLiteral("a column is empty"));
        else if (!sets.groups.add(item))
            skip(sets, QStringLiteral("ReadUserDefinedAlarmGroups"), row, QStringLiteral("duplicate"));
    }
    rs.close();
    // Every alarm entry belongs to a group entry.
    for (const clsUserDefinedAlarmGroups &item : sets.groups.items()) {
        // The lookup goes by the group's own key. For category "02", type "01" and group "Foo" the
        // alarm's key is "2:022:013:Foo", while the group entry is sought under "0:0:3:Foo".
        if (item.isGroup() || sets.groups.contains(clsUserDefinedAlarmGroups::groupKey(item.AlarmGroup)))
            continue;
        // Removal is possible inside the loop because `items()` returned a copy. Taking the alarm
        // out here also keeps it out of the snapshot, so a later save does not list it as gone.
        sets.groups.remove(item.key());
        skip(sets, QStringLiteral("ReadUserDefinedAlarmGroups"),
             QStringLiteral("UserDefinedAlarmList (%1, %2, %3)").arg(item.AlarmGroup, item.AlarmCategory, item.AlarmType),
             QStringLiteral("its group does not exist"));
    }
}

// The steps of the save in their order; the first failure ends the unit (rolled back). A group or
// alarm that stays is left as it is, so rows the read skipped keep their group.
OmbrixADODB::Unit rewrite(const AlarmGroupStore::WorkingSets &sets, EmailSetupTables::AssignmentIds &assignmentsAfter,
                          ErrorReport::Failure &f)
{
    using OmbrixADODB::ExecuteStep;
    using OmbrixADODB::Unit;
    // A renamed group appears here under its old name, together with its alarms under that name;
    // the new name is inserted further down.
    const QList<clsUserDefinedAlarmGroups> gone = sets.loaded.itemsNotIn(sets.groups);
    // Single alarms are deleted one by one, including those of a group that is itself gone. For
    // such a group the next loop then clears whatever list rows are left, such as ones the read
    // skipped.
    for (const clsUserDefinedAlarmGroups &a : gone)
        if (!a.isGroup()
            && !ExecuteStep(QStringLiteral("DELETE FROM UserDefinedAlarmList WHERE AlarmGroup = ? AND AlarmCategory = ? "
                                           "AND AlarmType = ?"),
                            {a.AlarmGroup, a.AlarmCategory, a.AlarmType}, f))
            return Unit::Failed;
    // A group that is gone takes all its list rows with it, as the cascade does.
    for (const clsUserDefinedAlarmGroups &g : gone)
        if (g.isGroup()
            && (!ExecuteStep(QStringLiteral("DELETE FROM UserDefinedAlarmList WHERE AlarmGroup = ?"), {g.AlarmGroup}, f)
                || !ExecuteStep(QStringLiteral("DELETE FROM UserDefinedAlarmGroups WHERE AlarmGroup = ?"), {g.AlarmGroup},
                                f)))
            return Unit::Failed;
    // Runs after the groups that are gone were deleted and before new ones are inserted. The sets
    // are const in this function, so a rollback leaves them as the user edited them; the resulting
    // ids go to `assignmentsAfter`.
    if (!EmailSetupTables::SaveSiteAlarmEmailAssociationChanges(sets.associations, sets.associationIds, assignmentsAfter, f))
        return Unit::Failed;
    // The groups before their list rows.
    const QList<clsUserDefinedAlarmGroups> items = sets.groups.items();
    // The whole set is offered, not just the new items: a row that exists makes the insert do
    // nothing. The conflict columns are all the columns written, so there is no other value to
    // update.
    for (const clsUserDefinedAlarmGroups &g : items)
        if (g.isGroup()
            && !ExecuteStep(QStringLiteral("INSERT INTO UserDefinedAlarmGroups (AlarmGroup) VALUES (?) "
                                           "ON CONFLICT (AlarmGroup) DO NOTHING"),
                            {g.AlarmGroup}, f))
            return Unit::Failed;
    for (const clsUserDefinedAlarmGroups &a : items)
        if (!a.isGroup()
            && !ExecuteStep(QStringLiteral("INSERT INTO UserDefinedAlarmList (AlarmCategory, AlarmType, AlarmGroup) "
                                           "VALUES (?, ?, ?) ON CONFLICT (AlarmGroup, AlarmCategory, AlarmType) DO NOTHING"),
                            {a.AlarmCategory, a.AlarmType, a.AlarmGroup}, f))
            return Unit::Failed;
    return Unit::Done;
}
}

namespace AlarmGroupStore {
// Rows are appended, so the caller passes an empty list unless it wants them added to what is
// there. The inner join leaves out alarms that have no entry in the text table.
bool LoadMasterAlarmRows(QList<AlarmRow> &rows)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(
            QStringLiteral(" SELECT MasterAlarmList.MasterGroup, MasterAlarmList.AlarmCategory, MasterAlarmList.AlarmType, "
                           "[Alarm Type Information].[Alarm Type Text]"
                           " FROM MasterAlarmList INNER JOIN [Alarm Type Information] ON (MasterAlarmList.AlarmType = "
                           "[Alarm Type Information].[Alarm Type]) AND (MasterAlarmList.AlarmCategory = [Alarm Type "
                           "Information].[Alarm Category]);"),
            rs))
        return false;
    // The tag joins category and type without a separator: "02" and "01" give "0201". `alarmKey`
    // splits it again after two characters, so the category has to be exactly two characters long.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.append({rs.text("MasterGroup"), rs.text("Alarm Type Text"), rs.text("AlarmCategory") + rs.text("AlarmType")});
    return true;
}

// Takes the names from the group table itself, so a group without alarms is listed too, which
// `LoadUserAlarmRows` could not show. Names are appended to the list.
bool LoadUserAlarmGroupNames(QStringList &names)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(
            QStringLiteral("SELECT UserDefinedAlarmGroups.AlarmGroup FROM UserDefinedAlarmGroups;"), rs))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names.append(rs.text("AlarmGroup"));
    return true;
}

bool LoadUserAlarmRows(QList<AlarmRow> &rows)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(
            QStringLiteral("SELECT UserDefinedAlarmList.AlarmGroup, UserDefinedAlarmList.AlarmCategory, [Alarm Type "
                           "Information].[Alarm Type], [Alarm Type Information].[Alarm Type Text]"
                           " FROM UserDefinedAlarmList INNER JOIN [Alarm Type Information] ON "
                           "(UserDefinedAlarmList.AlarmType = [Alarm Type Information].[Alarm Type]) AND "
                           "(UserDefinedAlarmList.AlarmCategory = [Alarm Type Information].[Alarm Category]);"),
            rs))
        return false;
    // Alarms whose text is empty are left out here, unlike in `LoadMasterAlarmRows`. This affects
    // only the displayed rows; the working sets are read without the text table and still hold
    // such alarms.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (!rs.text("Alarm Type Text").isEmpty())
            rows.append({rs.text("AlarmGroup"), rs.text("Alarm Type Text"), rs.text("AlarmCategory") + rs.text("Alarm Type")});
    return true;
}

void ReadWorkingSets(WorkingSets &sets)
{
    // Starting from fresh sets also resets `readFailed` and the skipped list, so a failure in an
    // earlier read does not block saving after a good one.
    sets = WorkingSets();
    ReadUserDefinedAlarmList(sets);
    ReadUserDefinedAlarmGroups(sets);
    // Copied only after both reads, once alarms without a group have been removed. Copied earlier,
    // it would hold those alarms, and the next save would delete their rows.
    sets.loaded = sets.groups;
    // The assignments are read even if an earlier table failed; any one failure is enough to set
    // the flag.
    if (!EmailSetupTables::ReadSiteAlarmEmailAssociation(sets.associations, sets.skipped, kModule, &sets.associationIds))
        sets.readFailed = true;
}

SaveOutcome Save(WorkingSets &sets, ISenderApi *engine)
{
    // After a failed read an empty set may only mean that its table did not open, so nothing is
    // sent to the database.
    if (sets.readFailed)
        return SaveOutcome::NotSaved;
    // `rewrite` is passed as the work to run; it receives the sets, a place for the new assignment
    // ids and the failure record.
    return EmailSetupTables::SaveWorkingSets(sets, engine, kModule, rewrite);
}

SaveOutcome Save(WorkingSets &sets) { return Save(sets, EmailEngine::object()); }
}
