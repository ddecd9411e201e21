#pragma once
#include "AlarmGroupModel.h"
#include "ErrorReport.h"
#include "OmbrixADODB.h"
#include <QHash>
#include <QStringList>
#include <functional>

class ISenderApi;

// What the saves of the alarm groups, e-mail groups and address book windows share: the copy of
// the assignment table they write back, the report of rows a load skipped, and the rewrite of
// their tables as one transaction under the e-mail sender's configuration lock.
namespace EmailSetupTables {
// True when one of the named columns of the current row is null.
bool hasNull(const Recordset &rs, std::initializer_list<const char *> columns);
// Logs a row that a load skipped (under `module`:`routine`) and keeps its description.
void skipRow(QStringList &skipped, const QString &module, const QString &routine, const QString &row,
             const QString &why);

// One item per SiteToAlarmGroupToEmailGroupAssociation row; rows with a null column, an id
// outside 32 bits or a duplicate key are skipped (and logged when `log`). The [ID] of each row
// taken goes to `loadedIds` under the item's folded key when given. False when the table could
// not be read.
bool ReadSiteAlarmEmailAssociation(AssociationCollection &into, QStringList &skipped, const QString &module,
                                   QHash<QString, qint64> *loadedIds = nullptr, bool log = true);
// The clearing and appending steps of the assignment table, for a rewrite unit.
bool ClearSiteAlarmEmailAssociation(ErrorReport::Failure &f);
// Deletes the rows of these [ID]s only.
bool DeleteSiteAlarmEmailAssociationRows(const QList<qint64> &ids, ErrorReport::Failure &f);
bool SaveSiteAlarmEmailAssociation(const AssociationCollection &items, ErrorReport::Failure &f);

enum class SaveOutcome {
    Saved,     // the tables hold the working sets
    NotSaved,  // a step failed: everything rolled back and reported, the tables as they were
    Cancelled, // the lock prompt was cancelled: nothing written
    Failed,    // the sender could not be reached (2600 shown)
    NoEngine,  // no sender object: nothing done
};
// Runs `rewrite` as one transaction (the access layer's retry rule, reported as `module`:`function`)
// while the sender's configuration lock is held.
SaveOutcome SaveUnderLock(ISenderApi *engine, const QString &module, const QString &function,
                          const std::function<OmbrixADODB::Unit(ErrorReport::Failure &)> &rewrite);
}
