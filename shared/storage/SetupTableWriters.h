#pragma once

// Per-site set-up tables that a console reports whole. In storage modes 1 and 3 each writer
// replaces the site's rows with the used entries of its table, up to the first empty one; the
// delete and the appends are one transaction, so a failure leaves the old rows as they were.
namespace dbutil {
void SaveHoseLabels();   // [Hose Labels] from HoseLabelList
void SaveHoses();        // [Hoses] from HoseList
void SaveCustomAlarms(); // [Custom Alarms] from CustomAlarmLabels
}
