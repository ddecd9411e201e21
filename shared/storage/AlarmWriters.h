#pragma once
#include "AlarmRecord.h"

// [Alarm Data]: the current alarms a console reports (priority code '3'), the entries of its
// alarm histories ('1' priority, '2' non-priority) and the programs' own communication alarms
// (category '99'). Arrays carry entries 1..count.
//
// The current-alarm writers store in every storage mode (the site window's display refresh
// decodes with mode 0); only SaveAlarmHistory follows the mode.
namespace dbutil {
// The site's current alarm rows.
void DeleteCurrentAlarms(qint32 siteId);
// The site's current communication alarm rows.
void DeleteCurrentCommAlarms(qint32 siteId);
// Inserts each reported current alarm not stored yet (site, device, category, type).
void AddCurrentAlarms(int count, AlarmArray &alarms);
// Deletes each stored current alarm (other than category 99) that no reported entry vouches for;
// each reported entry vouches for one stored row, and matched entries get Category 9999.
void SyncCurrentAlarms(int count, AlarmArray &alarms);
// The same for the model-M2 console: mode 1 looks only at categories 05 and 02, mode 2 at 05
// and 98, any other mode at all.
void SyncCurrentAlarmsM2(int count, AlarmArray &alarms, int mode);
// A current-alarm reply's writers in one unit, in their order: DeleteCurrentCommAlarms, then
// AddCurrentAlarms, then SyncCurrentAlarmsM2 with the mode (0: every category), with their result.
void StoreCurrentAlarms(int count, AlarmArray &alarms, int m2Mode = 0);
// Inserts one current alarm row (entry 1 of the array) without any check.
void InsertCurrentAlarm(const AlarmArray &alarms);
void InsertCurrentAlarm(const AlarmRecord &alarm);
// Capture lines (modes 2, 3), then the entries later than the newest stored history row of their
// kind that are not stored yet (same site, device, minute, category, type, sensor category).
void SaveAlarmHistory(int count, const AlarmArray &entries, bool historyFlag);
}
