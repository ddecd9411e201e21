#pragma once
#include <QDateTime>

// Dates and times as a console's clock shows them. The console's clock need not follow this
// computer's zone: a time in the hour a change of offset skips here is still a time it sends.
namespace WallClock {
// A value whose date() and time() are day and time: local time where it exists; in the hour a
// change skips, the same clock time at the offset in force before the change.
QDateTime at(const QDate &day, const QTime &time);
// Clock arithmetic, as on date serials: the result shows the clock time that many milliseconds
// (days) later, whatever change of offset lies between.
QDateTime addMSecs(const QDateTime &when, qint64 msecs);
QDateTime addDays(const QDateTime &when, qint64 days);
}
