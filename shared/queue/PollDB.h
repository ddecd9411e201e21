#pragma once
#include "MonthlyRule.h"
#include "PollingQueueItem.h"
#include <QDateTime>
#include <QString>

// The polling queue: [Polling Queue] rows of each site's schedule items, marked, counted, read and
// moved on to their next due time. Every "now" is Clock::now(); due times are bound as dates.
// A boolean result is false when a statement failed (the access layer has reported it) or an input
// could not be used; a read that fails sets *ok to false rather than looking empty.
namespace PollDB {
// --- marks and counts ---
bool MarkDueItemsInProcess(qint32 siteId);  // terminal program: due rows with attempts left
bool MarkSiteItemsInProcess(qint32 siteId); // poller: every due row, exhausted ones included
// poller: takes the site's due rows in process in one statement, only when no row of the site is
// in process already (another run holds it). The rows taken; 0 when none; -1 when it failed.
int ClaimSiteItems(qint32 siteId);
// A row of the site is in process (a run holds the site).
bool IsSiteInProcess(qint32 siteId, bool *ok = nullptr);
bool CountSiteAttempt(qint32 siteId);
bool MarkItemPolling(qint64 id);
bool MarkItemCurrent(qint64 id);
bool ClearSiteInProcess(qint32 siteId);
// The site's rows marked in process, by id.
QList<qint64> InProcessItemIds(qint32 siteId);
// Clears the in-process marks of these rows only.
bool ClearItemsInProcess(const QList<qint64> &ids);

// --- reads ---
PollingQueueItem GetCurrentQueueItem(qint32 siteId, bool *ok = nullptr);
PollingQueueItem GetNextDueItem(qint32 siteId, bool *ok = nullptr);
bool IsAnyPollInProcess(bool *ok = nullptr);
// The row's due time; invalid when there is no such row or the read failed.
QDateTime GetQueueItemTime(qint64 id, bool *ok = nullptr);
// Sites that have open items: due, not in process, attempts left, site not removed; by site id.
QList<qint32> GetSitesWithOpenItems(bool *ok = nullptr);

// --- next due times ---
bool ScheduleNextPoll(qint64 id, int period, qint64 collectionTypeId);
// Next due time after a collection (periods 1 to 6); invalid for another period or unusable input.
QDateTime GetNextPollTime(qint64 id, int period, qint64 collectionTypeId, QString *why = nullptr);
bool RescheduleFromNow(qint64 id, int period, qint64 collectionTypeId);
QString GetMinutesPastHour(qint64 collectionTypeId, bool *ok = nullptr);
bool ScheduleMonthlyPoll(qint64 id, qint64 collectionTypeId);

// --- building rows from a collection type (the caller deletes the old rows first) ---
// Periods 1 to 6 of one site.
bool InsertPeriodicQueueItems(qint32 collectionType, qint32 siteId, const QString &consoleType,
                              bool boxSite, bool setUpCollected);
// Period 7 of one site, when the site uses that collection type.
bool InsertMonthlyQueueItems(qint32 collectionType, qint32 siteId, const QString &consoleType,
                             bool boxSite, bool setUpCollected);
// Period 7 of every active site of the type except site 1.
bool RebuildMonthlyQueue(qint32 collectionType);
// Deletes the queue rows of every active site of the type, then builds their rows of all periods.
bool RebuildTypeQueue(qint32 collectionType);

// Site flags as [Site Setup] holds them.
bool IsBoxSite(const QVariant &dispType);        // a leading number above 0
bool IsSetUpCollected(const QVariant &collected); // not Null and not 0
}
