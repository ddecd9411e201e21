#pragma once
#include "ConversionRun.h"
#include "clsDBUtilities.h"

// The fix-ups after the copy that need no answer from the operator.
namespace FixUps {
// Period '0' becomes '1' (five minutes). Reports nothing.
void FixCollectionPeriods(ConversionRun &run);
// Each site keeps one [Group Data] row, the one of its lowest group; group rows (site 0) stay.
void RemoveDuplicateGroupRows(ConversionRun &run);
// Unsent alarms of state '2' and then '1' are marked never to be e-mailed (3).
void MarkOldAlarmsNotToSend(ConversionRun &run);
// The Zorv alarm-type renumbering on the new database. False (run failed, message shown) on a failure.
bool RunZorvAlarmTypeFix(ConversionRun &run, clsDBUtilities &utilities);
}
