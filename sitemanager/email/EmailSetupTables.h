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

// The [ID]s of the SiteToAlarmGroupToEmailGroupAssociation rows behind each assignment a window
// loaded, by the assignment's key (rows with the same four values share one assignment).
using AssignmentIds = QHash<QString, QList<qint64>>;

// One item per SiteToAlarmGroupToEmailGroupAssociation row; rows with a null column or an id
// outside 32 bits are skipped (and logged when `log`), a row with the four values of one taken
// before joins it. The [ID]s of the rows taken go to `loadedIds` when given. False when the table
// could not be read.
bool ReadSiteAlarmEmailAssociation(AssociationCollection &into, QStringList &skipped, const QString &module,
                                   AssignmentIds *loadedIds = nullptr, bool log = true);
// The assignment table's part of a rewrite unit: the rows of the loaded assignments that `items`
// no longer holds are deleted, the assignments without a loaded row are inserted. Rows never
// loaded (skipped, or written by another program since) stay as they are. `after` gets the rows
// behind every assignment of `items`, which count as loaded once the unit has committed.
bool SaveSiteAlarmEmailAssociationChanges(const AssociationCollection &items, const AssignmentIds &loaded,
                                          AssignmentIds &after, ErrorReport::Failure &f);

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

// The save of a window's working sets (`groups` with what was `loaded` of them, and the
// assignments with the rows behind them): `rewrite` writes the changes and gives the assignment
// rows after them; once it committed, what the sets hold counts as loaded.
template <typename Sets, typename Rewrite>
SaveOutcome SaveWorkingSets(Sets &sets, ISenderApi *engine, const QString &module, Rewrite rewrite)
{
    AssignmentIds after;
    const SaveOutcome outcome = SaveUnderLock(engine, module, QStringLiteral("cmdSave_Click"),
                                              [&](ErrorReport::Failure &f) { return rewrite(sets, after, f); });
    if (outcome == SaveOutcome::Saved) {
        sets.loaded = sets.groups;
        sets.associationIds = after;
    }
    return outcome;
}
}
