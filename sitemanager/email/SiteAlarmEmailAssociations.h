#pragma once
#include "AlarmGroupModel.h"
#include "EmailSetupTables.h"

class ISenderApi;

// The assignment window's set of pairs (SiteToAlarmGroupToEmailGroupAssociation): loaded when the
// window opens and written back by its save.
namespace SiteAlarmEmailAssociations {
// Fills `into` from the table in table order, and `loaded` with the rows behind each pair; rows
// that cannot join the set (a null column, an id outside 32 bits) are logged and left out. False
// when the table could not be read.
bool LoadAssignments(AssociationCollection &into, QStringList &skipped, EmailSetupTables::AssignmentIds &loaded);

using SaveOutcome = EmailSetupTables::SaveOutcome;
// Deletes the loaded rows of the pairs the set no longer holds and inserts the pairs added, as one
// transaction, while the e-mail sender's configuration lock is held (the lock prompt, 2599 and 2600
// as every set-up window). Rows that were not loaded stay. After a save `loaded` holds the rows of
// the set's pairs.
SaveOutcome Save(const AssociationCollection &assignments, EmailSetupTables::AssignmentIds &loaded, ISenderApi *engine);
SaveOutcome Save(const AssociationCollection &assignments, EmailSetupTables::AssignmentIds &loaded);
}
