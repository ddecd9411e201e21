#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

// The calendar rules of the queue's due times, free of any database: every "now" is passed in
// (callers take it from Clock::now()). Differences count boundaries crossed, as the queue always
// counted them: a new minute, a midnight, a Sunday.
namespace QueueTime {
QDateTime minuteOf(const QDateTime &t);           // seconds and milliseconds cut off
QDateTime dueLimit(const QDateTime &now);         // start of the minute after now: due rows lie before it
qint64 minuteDiff(const QDateTime &from, const QDateTime &to);
qint64 dayDiff(const QDateTime &from, const QDateTime &to);
qint64 weekDiff(const QDateTime &from, const QDateTime &to); // weeks begin on Sunday

// Weekday numbered 1 (Sunday) to 7 (Saturday).
int weekday(const QDate &d);

// "07:05 PM", "12:01 AM" (also a 24-hour "19:05"); nullopt when it is not a clock time.
std::optional<QTime> parseTimeOfDay(const QString &text);
// [Minutes Past Hour] "00" to "59"; nullopt otherwise.
std::optional<int> parseMinutes(const QString &text);

// The hourly rule: hour of `now`, minute m, on date d; the next hour when `reference` lies in that
// minute or later; past midnight 00:m of the next day (00:01 for minute 0).
QDateTime hourlyRule(const QDate &d, const QDateTime &reference, const QDateTime &now, int minute);

// Next due time after a collection, periods 1 to 6 (row due at `due`, collected at `now`).
// nullopt for another period or unusable minutes.
std::optional<QDateTime> nextPollTime(int period, const QDateTime &due, const QDateTime &now,
                                      const QString &minutesPastHour);

// Due time counted from now after a failure, periods 1 to 4 (5 and 6 move the stored time on).
std::optional<QDateTime> rescheduleFromNow(int period, const QDateTime &now, const QString &minutesPastHour);

// Daily and weekly rows moved on after a failure: one period after the due time; a row due more
// than one period back comes to its clock time within the last period instead.
QDateTime moveOnFromDue(int period, const QDateTime &due, const QDateTime &now);

// Fields of a schedule row that time its first due moment.
struct ScheduleTiming {
    int period = 0;
    QString minutesPastHour;
    QString timeOfDay;
    QString dayOfWeek;   // weekday 0..6, or the monthly rule code 0..34
    int dayOfMonth = 0;
};

// First due time of a new queue row built at `now`; nullopt (with `why`) for an unusable schedule.
std::optional<QDateTime> firstDueTime(const ScheduleTiming &s, const QDateTime &now, QString *why = nullptr);
}
