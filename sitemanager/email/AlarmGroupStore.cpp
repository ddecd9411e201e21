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

void ReadUserDefinedAlarmList(AlarmGroupStore::WorkingSets &sets)
{
    Recordset rs;
    if (!OmbrixADODB::OpenTable(QStringLiteral("UserDefinedAlarmList"), rs))
        return;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const clsUserDefinedAlarmGroups item{rs.text("AlarmCategory"), rs.text("AlarmType"), rs.text("AlarmGroup")};
        const QString row = QStringLiteral("UserDefinedAlarmList (%1, %2, %3)")
                                .arg(item.AlarmGroup, item.AlarmCategory, item.AlarmType);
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
    if (!OmbrixADODB::OpenTable(QStringLiteral("UserDefinedAlarmGroups"), rs))
        return;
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
        if (item.isGroup() || sets.groups.contains(clsUserDefinedAlarmGroups::groupKey(item.AlarmGroup)))
            continue;
        sets.groups.remove(item.key());
        skip(sets, QStringLiteral("ReadUserDefinedAlarmGroups"),
             QStringLiteral("UserDefinedAlarmList (%1, %2, %3)").arg(item.AlarmGroup, item.AlarmCategory, item.AlarmType),
             QStringLiteral("its group does not exist"));
    }
}

// The five steps of the rewrite, in their order; the first failure ends the unit (rolled back).
OmbrixADODB::Unit rewrite(const AlarmGroupStore::WorkingSets &sets, ErrorReport::Failure &f)
{
    using OmbrixADODB::ExecuteStep;
    using OmbrixADODB::Unit;
    const QList<clsUserDefinedAlarmGroups> items = sets.groups.items();
    // ClearUserDefinedAlarmGroups, with the list rows the cascade would take.
    if (!ExecuteStep(QStringLiteral("DELETE FROM UserDefinedAlarmList"), {}, f)
        || !ExecuteStep(QStringLiteral("DELETE FROM UserDefinedAlarmGroups"), {}, f))
        return Unit::Failed;
    if (!EmailSetupTables::ClearSiteAlarmEmailAssociation(f))
        return Unit::Failed;
    // SaveUserDefinedAlarmGroups
    for (const clsUserDefinedAlarmGroups &g : items)
        if (g.isGroup()
            && !ExecuteStep(QStringLiteral("INSERT INTO UserDefinedAlarmGroups (AlarmGroup) VALUES (?)"), {g.AlarmGroup}, f))
            return Unit::Failed;
    // SaveUserDefinedAlarmList
    for (const clsUserDefinedAlarmGroups &a : items)
        if (!a.isGroup()
            && !ExecuteStep(QStringLiteral("INSERT INTO UserDefinedAlarmList (AlarmCategory, AlarmType, AlarmGroup) "
                                           "VALUES (?, ?, ?)"),
                            {a.AlarmCategory, a.AlarmType, a.AlarmGroup}, f))
            return Unit::Failed;
    if (!EmailSetupTables::SaveSiteAlarmEmailAssociation(sets.associations, f))
        return Unit::Failed;
    return Unit::Done;
}
}

namespace AlarmGroupStore {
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
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.append({rs.text("MasterGroup"), rs.text("Alarm Type Text"), rs.text("AlarmCategory") + rs.text("AlarmType")});
    return true;
}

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
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (!rs.text("Alarm Type Text").isEmpty())
            rows.append({rs.text("AlarmGroup"), rs.text("Alarm Type Text"), rs.text("AlarmCategory") + rs.text("Alarm Type")});
    return true;
}

void ReadWorkingSets(WorkingSets &sets)
{
    sets.groups.clear();
    sets.associations.clear();
    sets.skipped.clear();
    ReadUserDefinedAlarmList(sets);
    ReadUserDefinedAlarmGroups(sets);
    EmailSetupTables::ReadSiteAlarmEmailAssociation(sets.associations, sets.skipped, kModule);
}

SaveOutcome Save(const WorkingSets &sets, ISenderApi *engine)
{
    return EmailSetupTables::SaveUnderLock(engine, kModule, QStringLiteral("cmdSave_Click"),
                                           [&](ErrorReport::Failure &f) { return rewrite(sets, f); });
}

SaveOutcome Save(const WorkingSets &sets) { return Save(sets, EmailEngine::object()); }
}
