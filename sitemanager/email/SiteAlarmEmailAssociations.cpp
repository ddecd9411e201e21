#include "SiteAlarmEmailAssociations.h"
#include "EmailEngine.h"

namespace {
const QString kModule = QStringLiteral("frmAssignment");
}

namespace SiteAlarmEmailAssociations {
bool LoadAssignments(AssociationCollection &into, QStringList &skipped)
{
    into.clear();
    return EmailSetupTables::ReadSiteAlarmEmailAssociation(into, skipped, kModule);
}

SaveOutcome Save(const AssociationCollection &assignments, ISenderApi *engine)
{
    return EmailSetupTables::SaveUnderLock(engine, kModule, QStringLiteral("cmdSave_Click"), [&](ErrorReport::Failure &f) {
        if (!EmailSetupTables::ClearSiteAlarmEmailAssociation(f)
            || !EmailSetupTables::SaveSiteAlarmEmailAssociation(assignments, f))
            return OmbrixADODB::Unit::Failed;
        return OmbrixADODB::Unit::Done;
    });
}

SaveOutcome Save(const AssociationCollection &assignments) { return Save(assignments, EmailEngine::object()); }
}
