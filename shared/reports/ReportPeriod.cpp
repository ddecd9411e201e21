/*
 * Keeps the two ends of a report period within their ranges and converts them between 12-hour
 * controls and a QDateTime. A date and time become PeriodControls through controlsOf and clamped,
 * and go back through moment, which leaves the hour to hour24. check compares two ends field by
 * field without making dates of them.
 */
#include "ReportPeriod.h"
#include "StringTable.h"

namespace ReportPeriod {
bool isLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int daysInMonth(int month, int year)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 31;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

int dayMaximum(const PeriodControls &c) { return daysInMonth(qBound(1, c.month, 12), qBound(1900, c.year, 2099)); }

// Month and year are settled first because the day's limit depends on them: day 31 with month 2 of
// 2023 becomes 28.
PeriodControls clamped(const PeriodControls &c)
{
    PeriodControls out = c;
    out.month = qBound(1, c.month, 12);
    out.year = qBound(1900, c.year, 2099);
    out.day = qBound(1, c.day, dayMaximum(out));
    out.hour = qBound(1, c.hour, 12);
    out.minute = qBound(0, c.minute, 59);
    out.ampm = qBound(1, c.ampm, 2);
    return out;
}

namespace {
// Hour 0 becomes 12 AM, 12 stays 12 PM and 15 becomes 3 PM.
PeriodControls controlsOf(const QDate &date, const QTime &time)
{
    PeriodControls c;
    c.year = date.year();
    c.month = date.month();
    c.day = date.day();
    const int h = time.hour();
    c.hour = h == 0 ? 12 : (h > 12 ? h - 12 : h);
    c.ampm = h < 12 ? 1 : 2;
    c.minute = time.minute();
    return c;
}
}

void defaultPeriod(const QDateTime &now, PeriodControls &start, PeriodControls &end)
{
    start = clamped(controlsOf(now.date().addDays(-1), now.time()));
    end = clamped(controlsOf(now.date(), now.time()));
}

PeriodLabels labels(const PeriodControls &c)
{
    PeriodLabels l;
    l.month = LoadResString(1063 + qBound(1, c.month, 12));
    l.day = QLatin1Char(' ') + QString::number(c.day);
    l.year = QLatin1Char(' ') + QString::number(c.year);
    l.hour = QLatin1Char(' ') + QString::number(c.hour);
    l.minute = QStringLiteral("%1").arg(c.minute, 2, 10, QLatin1Char('0'));
    l.ampm = LoadResString(c.ampm == 2 ? 1013 : 1012);
    return l;
}

int hour24(int hour, int ampm) { return hour % 12 + (ampm == 2 ? 12 : 0); }

// Expects values in range: a 31 February gives an invalid QDateTime.
QDateTime moment(const PeriodControls &c)
{
    return QDateTime(QDate(c.year, c.month, c.day), QTime(hour24(c.hour, c.ampm), c.minute, 0));
}

// The first field that differs decides, from the year down to the minute; equal ends are accepted.
Check check(const PeriodControls &s, const PeriodControls &e)
{
    if (e.year != s.year)
        return e.year < s.year ? Check::Refused : Check::Accepted;
    if (e.month != s.month)
        return e.month < s.month ? Check::Refused : Check::Accepted;
    // 12 is the first hour of its half.
    const int sHour = s.hour % 12, eHour = e.hour % 12;
    // The half of the day goes before the hour, so 11 AM to 1 PM is accepted although 1 is less
    // than 11.
    const std::pair<int, int> order[] = {{s.day, e.day}, {s.ampm, e.ampm}, {sHour, eHour}, {s.minute, e.minute}};
    for (const auto &[a, b] : order)
        if (a != b)
            return b < a ? Check::RefusedWithNotice : Check::Accepted;
    return Check::Accepted;
}
}
