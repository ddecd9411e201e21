#pragma once
#include <QString>
#include <QtGlobal>

// Whether a site's new alarm rows may ever be e-mailed. Rows that may keep [Sent To Email Engine]
// 0 and are forwarded later by the site manager; rows that may not are marked 3 (never).
namespace General {
// After an alarm report of the site: keeps the site's unsent rows at 0 when an e-mail server is
// set, the site or a group above it has an alarm-group/e-mail-group assignment and the site's
// set-up has been collected; otherwise marks them 3. When the database cannot answer, nothing is
// marked: the rows are screened again after the next alarm report.
void ScreenAlarmsForEmail(qint32 siteId);

// The setting Email/ServerName is not empty.
bool IsEmailServerConfigured();
// An e-mail server is set and the site or one of its ancestor groups has an assignment row.
bool areSiteAndAncestorsConfiguredForEmail(qint32 siteId);
// The group and every group above it, "17,5,2"; the walk stops with the root "2" at a group
// without a group row or one met twice (the tree is broken: reported once).
QString getAncestorGroupIds(qint32 groupId);
// No [Site Setup] row of the site has [Site Set Up Collected] = -1.
bool SiteFirstManualDataCollect(qint32 siteId);
// [Sent To Email Engine] 0 -> 3 on all the site's alarm rows.
void MarkAllMessagesNotYetSentToEmailAsNeverToBeSent(qint32 siteId);

// The error number of a broken groups-and-sites tree (hexadecimal 800403E8 as a signed number).
inline constexpr qint64 kBrokenTreeError = -2147220504;
}
