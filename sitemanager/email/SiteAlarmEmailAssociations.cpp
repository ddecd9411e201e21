/*
 * Loads the assignment window's pairs together with the ids of the rows behind them, and hands
 * both back on save so that the difference can be written in one go under the sender's lock.
 */
#include "SiteAlarmEmailAssociations.h"
#include "EmailEngine.h"

namespace {
const QString kModule = QStringLiteral("frmAssignment");
}

namespace SiteAlarmEmailAssociations {
bool LoadAssignments(AssociationCollection &into, QStringList &skipped, EmailSetupTables::AssignmentIds &loaded)
{
    into.clear();
    loaded.clear();
    return EmailSetupTables::ReadSiteAlarmEmailAssociation(into, skipped, kModule, &loaded);
}

SaveOutcome Save(const AssociationCollection &assignments, EmailSetupTables::AssignmentIds &loaded, ISenderApi *engine)
{
    EmailSetupTables::AssignmentIds after;
    const SaveOutcome outcome =
        EmailSetupTables::SaveUnderLock(engine, kModule, QStringLiteral("cmdSave_Click"), [&](ErrorReport::Failure &f) {
            return EmailSetupTables::SaveSiteAlarmEmailAssociationChanges(assignments, loaded, after, f)
                       ? OmbrixADODB::Unit::Done
                       : OmbrixADODB::Unit::Failed;
        });
    // The ids advance only after a successful save. After a cancelled or failed one `loaded` must
    // still describe the rows as last known, since the next save compares the set against it.
    if (outcome == SaveOutcome::Saved)
        loaded = after;
    return outcome;
}

SaveOutcome Save(const AssociationCollection &assignments, EmailSetupTables::AssignmentIds &loaded)
{
    return Save(assignments, loaded, EmailEngine::object());
}
}
