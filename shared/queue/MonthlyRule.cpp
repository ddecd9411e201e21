/*
 * Works out the due day of a monthly schedule. MonthlyDueTime parses the texts and MonthlyDay
 * picks the day, either a fixed one or through the weekday helpers; failures come back as nullopt
 * with a reason.
 */
#include "MonthlyRule.h"
#include "QueueTime.h"

namespace PollDB {
int DaysInMonth(const QDate &date)
{
    // Going back by the next month's day number lands on this month's last day: January 31 becomes
    // February 28, and 28 days back is January 31.
    const QDate next = date.addMonths(1);
    return next.addDays(-next.day()).day();
}

QDate GetNthWeekday(const QDate &date, int weekday, int weeks)
{
    const int k = QueueTime::weekday(date);
    QDate d = date;
    // From weekday 5 to weekday 2 this adds 4 days, into the next week.
    if (k > weekday)
        d = d.addDays(7 - k + weekday);
    else if (k < weekday)
        d = d.addDays(weekday - k);
    return d.addDays(7 * weeks);
}

QDate MoveToWeekday(const QDate &date, int weekday)
{
    const int k = QueueTime::weekday(date);
    if (k > weekday)
        return date.addDays(-(k - weekday));
    if (k < weekday)
        return date.addDays(-(7 - (weekday - k)));
    return date;
}

std::optional<QDate> MonthlyDay(int year, int month, int dayOfMonth, int ruleCode, QString *why)
{
    const QDate first(year, month, 1);
    const auto fail = [&](const QString &text) -> std::optional<QDate> {
        if (why)
            *why = text;
        return std::nullopt;
    };
    if (dayOfMonth < 0 || dayOfMonth > 31)
        return fail(QStringLiteral("Invalid day of month %1").arg(dayOfMonth));
    if (dayOfMonth != 0) {
        const int n = DaysInMonth(first);
        // Day 31 in April gives April 30.
        return QDate(year, month, dayOfMonth < n ? dayOfMonth : n);
    }
    // Code 16 means weekday 3 and two weeks on: the third Tuesday.
    if (ruleCode >= 0 && ruleCode <= 27)
        return GetNthWeekday(first, ruleCode % 7 + 1, ruleCode / 7);
    // Codes 28 to 34 pick the month's last Sunday to Saturday.
    if (ruleCode >= 28 && ruleCode <= 34)
        return MoveToWeekday(QDate(year, month, DaysInMonth(first)), ruleCode - 27);
    return fail(QStringLiteral("Invalid monthly rule code %1").arg(ruleCode));
}

std::optional<QDateTime> MonthlyDueTime(const QDate &monthOf, int dayOfMonth, const QString &dayOfWeek,
                                        const QString &timeOfDay, QString *why)
{
    const auto t = QueueTime::parseTimeOfDay(timeOfDay);
    if (!t) {
        if (why)
            *why = QStringLiteral("Invalid time of day '%1'").arg(timeOfDay);
        return std::nullopt;
    }
    // Stays 0 with a fixed day, so the weekday text is then not even parsed.
    int code = 0;
    if (dayOfMonth == 0) {
        bool ok = false;
        code = dayOfWeek.trimmed().toInt(&ok);
        if (!ok) {
            if (why)
                *why = QStringLiteral("Invalid monthly rule code '%1'").arg(dayOfWeek);
            return std::nullopt;
        }
    }
    const auto day = MonthlyDay(monthOf.year(), monthOf.month(), dayOfMonth, code, why);
    if (!day)
        return std::nullopt;
    return QDateTime(*day, *t);
}
}
