#pragma once
#include "AlarmGroupModel.h"
#include "EmailSetupTables.h"

class ISenderApi;

// The assignment window's set of pairs (SiteToAlarmGroupToEmailGroupAssociation): loaded when the
// window opens and written back by its save.
namespace SiteAlarmEmailAssociations {
// Fills `into` from the table in table order; rows that cannot join the set (a null column, an
// id outside 32 bits, a duplicate) are logged and left out. False when the table could not be read.
bool LoadAssignments(AssociationCollection &into, QStringList &skipped);

using SaveOutcome = EmailSetupTables::SaveOutcome;
// Deletes every row and inserts one per pair, as one transaction, while the e-mail sender's
// configuration lock is held (the lock prompt, 2599 and 2600 as every set-up window).
SaveOutcome Save(const AssociationCollection &assignments, ISenderApi *engine);
SaveOutcome Save(const AssociationCollection &assignments);
}
