#pragma once
#include "ErrorReport.h"
#include <QDateTime>
#include <QString>

// The site manager's own work on [Polling Queue]: the rebuild at start-up, the clean-ups of
// start-up, shutdown and site removal, and the lookups and the skip behind the queue window's
// Remove button. A poller's rows are spared: rows in process are never deleted here, and a row
// marked as the item being collected is never rescheduled. Results are true when the statements
// ran; a failed statement is reported by the access layer and gives false.
namespace PollDB {
// Empties the queue (start-up, before the build).
bool DeleteAllQueueItems();
// Rows of every collection type for every active site but site 1, with first due times from the clock.
void BuildPollingQueue();
bool ResetAllInProcessFlags();
// Rows of sites that have no [Site Setup] row any more, unless in process (shutdown).
bool DeleteOrphanQueueItems();
// The site's rows that are not in process.
bool DeleteSiteQueueItems(qint32 siteId);

bool IsQueueItemBeingPolled(qint64 id);
// The row's [Period]; -99 when there is no such row of that data type or the query failed.
int GetQueueItemPeriod(qint64 id, const QString &dataType);
// The row's [Collection Type Id] (a schedule row id); -99 when there is no row or the query failed.
qint64 GetQueueItemCollectionTypeId(qint64 id);
// Moves an idle row to its next due time from now: periods 1 to 4 from the clock, daily and weekly
// rows to the first clock time after now, monthly rows to next month. False when a statement
// failed or the schedule could not be used (nothing written then).
bool RescheduleIdleItemFromNow(qint64 id, int period, qint64 scheduleRowId);

// Custom command sets (data types 101 and up) made only of JQX-M2 command codes.
bool IsM2CustomDataType(int dataType);
bool IsM2CommandCode(const QString &code);

// The due time a daily (5) or weekly (6) row skips to: whole periods on from `due`, the first
// that lies after `now`.
QDateTime NextClockTimeAfter(int period, const QDateTime &due, const QDateTime &now);

namespace Steps {
bool DeleteSiteQueueItems(qint32 siteId, ErrorReport::Failure &f);
}
}
