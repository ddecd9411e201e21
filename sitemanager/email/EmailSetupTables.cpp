/*
 * Reads the assignment table into a collection, writes back only the differences, and runs such
 * writes as one transaction under the sender's lock. The link between load and save is the map
 * from an assignment's key to its row IDs: the load fills it, the save compares it with the
 * current items, and the map it produces replaces the old one after a commit. Rows that could not
 * be taken are described in a list and never enter the map, so a save does not touch them.
 */
#include "EmailSetupTables.h"
#include "EmailConfigLock.h"
#include "modErrorLog.h"
#include <limits>

namespace EmailSetupTables {
bool hasNull(const Recordset &rs, std::initializer_list<const char *> columns)
{
    for (const char *c : columns)
        if (rs.value(QLatin1String(c)).isNull())
            return true;
    return false;
}

void skipRow(QStringList &skipped, const QString &module, const QString &routine, const QString &row,
             const QString &why)
{
    const QString text = row + QStringLiteral(": ") + why;
    skipped.append(text);
    modErrorLog::LogError(QString(), module + QLatin1Char(':') + routine, QStringLiteral("Row skipped"), text);
}

bool ReadSiteAlarmEmailAssociation(AssociationCollection &into, QStringList &skipped, const QString &module,
                                   AssignmentIds *loadedIds, bool log)
{
    Recordset rs;
    if (!OmbrixADODB::OpenTable(QStringLiteral("SiteToAlarmGroupToEmailGroupAssociation"), rs))
        return false;
    const QString routine = QStringLiteral("ReadSiteAlarmEmailAssociation");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        bool isNumber = false;
        const qint64 id = rs.value(QStringLiteral("SiteOrGroupID")).toLongLong(&isNumber);
        // The cast may cut the id, but the range test below rejects such a row before the item is
        // added; 4294967297 would otherwise pass as 1.
        const clsSiteAlarmEmailAssociation item{rs.text("SiteOrGroupType"), qint32(id), rs.text("AlarmGroup"),
                                                rs.text("EmailGroup")};
        const QString row = QStringLiteral("SiteToAlarmGroupToEmailGroupAssociation (%1, %2, %3, %4)")
                                .arg(item.SiteOrGroupType, rs.text("SiteOrGroupID"), item.AlarmGroup, item.EmailGroup);
        QString why;
        // Nulls are tested before the number, so an empty id is reported as an empty column and
        // not as a bad number.
        if (hasNull(rs, {"SiteOrGroupType", "SiteOrGroupID", "AlarmGroup", "EmailGroup"}))
            why = QStringLiteral("a column is empty");
        else if (!isNumber || id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
            why = QStringLiteral("the id is not a 32-bit number");
        if (why.isEmpty()) {
            into.add(item);
            // Two rows with the same four values, say IDs 7 and 12, end up under one key as [7,
            // 12], so removing the assignment later deletes both.
            if (loadedIds)
                (*loadedIds)[item.key()].append(rs.integer("ID"));
        } else if (log) {
            skipRow(skipped, module, routine, row, why);
        } else {
            skipped.append(row + QStringLiteral(": ") + why);
        }
    }
    rs.close();
    return true;
}

bool SaveSiteAlarmEmailAssociationChanges(const AssociationCollection &items, const AssignmentIds &loaded,
                                          AssignmentIds &after, ErrorReport::Failure &f)
{
    using OmbrixADODB::ExecuteStep;
    // The unit can be run again after a failed attempt, so IDs collected by that attempt are
    // dropped first.
    after.clear();
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it) {
        if (items.contains(it.key())) {
            after.insert(it.key(), it.value());
            continue;
        }
        for (qint64 id : it.value())
            if (!ExecuteStep(QStringLiteral("DELETE FROM SiteToAlarmGroupToEmailGroupAssociation WHERE ID = ?"), {id}, f))
                return false;
    }
    for (const clsSiteAlarmEmailAssociation &s : items.items()) {
        // A loaded key already has its rows in the table, and inserting it again would duplicate
        // them.
        if (loaded.contains(s.key()))
            continue;
        Recordset rs;
        // last_insert_rowid() gives the ID of the connection's latest insert, so it has to follow
        // this INSERT directly. Without that ID a later save could not delete the new row.
        if (!ExecuteStep(QStringLiteral("INSERT INTO SiteToAlarmGroupToEmailGroupAssociation (SiteOrGroupType, "
                                        "SiteOrGroupID, AlarmGroup, EmailGroup) VALUES (?, ?, ?, ?)"),
                         {s.SiteOrGroupType, s.SiteOrGroupID, s.AlarmGroup, s.EmailGroup}, f)
            || !ExecuteStep(QStringLiteral("SELECT last_insert_rowid()"), {}, f, &rs) || rs.isEmpty())
            return false;
        rs.moveFirst();
        after.insert(s.key(), {rs.value(0).toLongLong()});
    }
    return true;
}

SaveOutcome SaveUnderLock(ISenderApi *engine, const QString &module, const QString &function,
                          const std::function<OmbrixADODB::Unit(ErrorReport::Failure &)> &rewrite)
{
    bool written = false;
    const EmailConfigLock::Outcome outcome = EmailConfigLock::Run(engine, [&] {
        // A failed unit has been retried, rolled back and reported by the access layer; the
        // sender is not at fault, so the lock is given back as after a save.
        written = OmbrixADODB::InTransaction(function, rewrite, module);
        return true;
    });
    switch (outcome) {
    // Done only says that the locked section ran to its end; whether the transaction committed is
    // known from `written`.
    case EmailConfigLock::Outcome::Done: return written ? SaveOutcome::Saved : SaveOutcome::NotSaved;
    case EmailConfigLock::Outcome::Cancelled: return SaveOutcome::Cancelled;
    case EmailConfigLock::Outcome::NoEngine: return SaveOutcome::NoEngine;
    case EmailConfigLock::Outcome::Failed: break;
    }
    return SaveOutcome::Failed;
}
}
