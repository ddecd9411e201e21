/*
 * Reads the alarm groups, their alarms and the site-to-e-mail associations into working sets, and
 * writes those sets back as a whole. ReadWorkingSets fills the sets row by row and leaves out rows
 * that do not fit, noting each in the skipped list and the error log. Save takes the e-mail
 * configuration lock, then deletes the three tables' rows and inserts the sets in one transaction.
 * The Load functions stand apart from this: they run queries that produce display rows and do not
 * touch the sets.
 */
#include "AlarmGroupStore.h"
#include "EmailConfigLock.h"
#include "EmailEngine.h"
#include "OmbrixADODB.h"
#include "modErrorLog.h"
#include <limits>

namespace {
const QString kModule = QStringLiteral("frmAlarmGroups");

// Tests the raw values, because a null can no longer be told from an empty string once it has been
// read as text.
bool hasNull(const Recordset &rs, std::initializer_list<const char *> columns)
{
    for (const char *c : columns)
        if (rs.value(QLatin1String(c)).isNull())
            return true;
    return false;
}

// Records the row twice: in the sets for the caller and in the error log. A skipped row is not in
// the sets, and as Save rewrites the tables from them, the next save removes it from the database.
void skip(AlarmGroupStore::WorkingSets &sets, const QString &routine, const QString &row, const QString &why)
{
    const QString text = row + QStringLiteral(": ") + why;
    sets.skipped.append(text);
    modErrorLog::LogError(QString(), kModule + QLatin1Char(':') + routine, QStringLiteral("Row skipped"), text);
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
        // An empty category is refused along with nulls, because group entries share this set and
        // are stored with an empty category and type. An empty type or group that is not null
        // passes this test.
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
        // A group is kept in the same set as the alarms, as an entry with only its name filled.
        // Its category and type stay empty.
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
        // This check can run only now, after both tables are read: the alarms came first, when no
        // group entry was in the set yet. An alarm of group A stays only if the groups table gave
        // an entry for A.
        if (item.isGroup() || sets.groups.contains(clsUserDefinedAlarmGroups::groupKey(item.AlarmGroup)))
            continue;
        sets.groups.remove(item.key());
        skip(sets, QStringLiteral("ReadUserDefinedAlarmGroups"),
             QStringLiteral("UserDefinedAlarmList (%1, %2, %3)").arg(item.AlarmGroup, item.AlarmCategory, item.AlarmType),
             QStringLiteral("its group does not exist"));
    }
}

void ReadSiteAlarmEmailAssociation(AlarmGroupStore::WorkingSets &sets)
{
    Recordset rs;
    if (!OmbrixADODB::OpenTable(QStringLiteral("SiteToAlarmGroupToEmailGroupAssociation"), rs))
        return;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        bool isNumber = false;
        // Read as 64 bits so that an id too large for 32 bits can still be recognised by the range
        // test below.
        const qint64 id = rs.value(QStringLiteral("SiteOrGroupID")).toLongLong(&isNumber);
        // The id is narrowed before it is checked, which does no harm because a failing row is
        // never added. For example, 2147483648 would become -2147483648 here, but the range test
        // looks at the wide value and skips the row.
        clsSiteAlarmEmailAssociation item{rs.text("SiteOrGroupType"), qint32(id), rs.text("AlarmGroup"),
                                          rs.text("EmailGroup")};
        // Uses the id's text from the table instead of the narrowed number, so the log shows what
        // the row really holds.
        const QString row = QStringLiteral("SiteToAlarmGroupToEmailGroupAssociation (%1, %2, %3, %4)")
                                .arg(item.SiteOrGroupType, rs.text("SiteOrGroupID"), item.AlarmGroup, item.EmailGroup);
        const QString routine = QStringLiteral("ReadSiteAlarmEmailAssociation");
        // The null test comes first because a null id also fails the number conversion and would
        // otherwise be logged with the wrong reason.
        if (hasNull(rs, {"SiteOrGroupType", "SiteOrGroupID", "AlarmGroup", "EmailGroup"}))
            skip(sets, routine, row, QStringLiteral("a column is empty"));
        else if (!isNumber || id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
            skip(sets, routine, row, QStringLiteral("the id is not a 32-bit number"));
        else if (!sets.associations.add(item))
            skip(sets, routine, row, QStringLiteral("duplicate"));
    }
    rs.close();
}

// The five steps of the rewrite, in their order; the first failure ends the unit (rolled back).
OmbrixADODB::Unit rewrite(const AlarmGroupStore::WorkingSets &sets, ErrorReport::Failure &f)
{
    using OmbrixADODB::ExecuteStep;
    using OmbrixADODB::Unit;
    // One list serves two passes, first the groups and then the alarms. The alarms are deleted
    // before the groups and inserted after them, so no alarm row stands in the database without
    // its group on the way. Each step fills f on failure, and returning Failed keeps the later
    // steps from running.
    const QList<clsUserDefinedAlarmGroups> items = sets.groups.items();
    // ClearUserDefinedAlarmGroups, with the list rows the cascade would take.
    if (!ExecuteStep(QStringLiteral("DELETE FROM UserDefinedAlarmList"), {}, f)
        || !ExecuteStep(QStringLiteral("DELETE FROM UserDefinedAlarmGroups"), {}, f))
        return Unit::Failed;
    // ClearSiteAlarmEmailAssociation
    if (!ExecuteStep(QStringLiteral("DELETE FROM SiteToAlarmGroupToEmailGroupAssociation"), {}, f))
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
    // SaveSiteAlarmEmailAssociation
    for (const clsSiteAlarmEmailAssociation &s : sets.associations.items())
        if (!ExecuteStep(QStringLiteral("INSERT INTO SiteToAlarmGroupToEmailGroupAssociation "
                                        "(SiteOrGroupType, SiteOrGroupID, AlarmGroup, EmailGroup) VALUES (?, ?, ?, ?)"),
                         {s.SiteOrGroupType, s.SiteOrGroupID, s.AlarmGroup, s.EmailGroup}, f))
            return Unit::Failed;
    // Reached only when each delete and insert has succeeded; empty sets also end here, with the
    // three tables left empty.
    return Unit::Done;
}
}

namespace AlarmGroupStore {
// The inner join leaves out alarms that have no entry in the type table. The last field joins
// category and type into one code, so category 02 and type 07 give 0207. Rows are appended to what
// the caller passes in, and a failed query adds nothing.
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

// Reads the names from the groups table itself, so a group without alarms is listed too, although
// LoadUserAlarmRows gives no row for it. Names are appended without clearing the list first.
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

// Builds the same kind of row as LoadMasterAlarmRows, with the user's group in place of the master
// group. Alarms whose type text is empty are left out here, while the master list keeps them.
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

// The sets are emptied first, so reading again does not report the old entries as duplicates. The
// alarm list must be read before the groups, because the groups step ends by removing alarms whose
// group is missing.
void ReadWorkingSets(WorkingSets &sets)
{
    sets.groups.clear();
    sets.associations.clear();
    sets.skipped.clear();
    ReadUserDefinedAlarmList(sets);
    ReadUserDefinedAlarmGroups(sets);
    ReadSiteAlarmEmailAssociation(sets);
}

SaveOutcome Save(const WorkingSets &sets, ISenderApi *engine)
{
    // Carries the result of the transaction out of the callback, whose own return value speaks
    // only for the lock.
    bool written = false;
    const EmailConfigLock::Outcome outcome = EmailConfigLock::Run(engine, [&] {
        // A failed unit has been retried, rolled back and reported by the access layer; the
        // sender is not at fault, so the lock is given back as after a save.
        written = OmbrixADODB::InTransaction(
            QStringLiteral("cmdSave_Click"), [&](ErrorReport::Failure &f) { return rewrite(sets, f); }, kModule);
        return true;
    });
    // Done means that the callback ran under the lock, not that the data was written. A
    // rolled-back transaction therefore arrives as Done with written false and becomes NotSaved,
    // while Failed stands for trouble with the lock itself.
    switch (outcome) {
    case EmailConfigLock::Outcome::Done: return written ? SaveOutcome::Saved : SaveOutcome::NotSaved;
    case EmailConfigLock::Outcome::Cancelled: return SaveOutcome::Cancelled;
    case EmailConfigLock::Outcome::NoEngine: return SaveOutcome::NoEngine;
    case EmailConfigLock::Outcome::Failed: break;
    }
    return SaveOutcome::Failed;
}

// Saves with the program's own e-mail engine; the overload above lets a caller supply another
// sender.
SaveOutcome Save(const WorkingSets &sets) { return Save(sets, EmailEngine::object()); }
}
