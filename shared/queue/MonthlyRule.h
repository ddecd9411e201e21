#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The day rules of monthly (period 7) items. Weekdays are numbered 1 (Sunday) to 7 (Saturday).
namespace PollDB {
int DaysInMonth(const QDate &date);
// First day of `weekday` on or after `date`, moved on by `weeks` weeks.
QDate GetNthWeekday(const QDate &date, int weekday, int weeks);
// Last day of `weekday` on or before `date`.
QDate MoveToWeekday(const QDate &date, int weekday);

// The monthly day of year/month: [Day-of-Month] 1..31 (cut to the month's length), or with 0
// the rule code 0..34 of [Day-of-Week]. nullopt (with `why`) for a value out of range.
std::optional<QDate> MonthlyDay(int year, int month, int dayOfMonth, int ruleCode, QString *why = nullptr);

// Due moment of a monthly schedule in the month of `monthOf`, at `timeOfDay` text.
std::optional<QDateTime> MonthlyDueTime(const QDate &monthOf, int dayOfMonth, const QString &dayOfWeek,
                                        const QString &timeOfDay, QString *why = nullptr);
}
