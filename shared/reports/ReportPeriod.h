#pragma once
#include <QDateTime>
#include <QString>

// The six up-down values of one end of the report period.
struct PeriodControls {
    int month = 1, day = 1, year = 2000;
    int hour = 12;  // 1 to 12
    int minute = 0; // 0 to 59
    int ampm = 1;   // 1 AM, 2 PM
    bool operator==(const PeriodControls &) const = default;
};

// The six label texts of one end.
struct PeriodLabels {
    QString month, day, year, hour, minute, ampm;
    bool operator==(const PeriodLabels &) const = default;
};

namespace ReportPeriod {
// Days of that month (February of a leap year 29).
int daysInMonth(int month, int year);
bool isLeapYear(int year);
// Up-down ranges: month 1-12, day 1-days of the month shown, year 1900-2099, hour 1-12, minute
// 0-59, AM/PM 1-2. Values outside are moved to the nearest end; the day follows the month.
PeriodControls clamped(const PeriodControls &c);
int dayMaximum(const PeriodControls &c);
// The default period: from the same minute of yesterday to now.
void defaultPeriod(const QDateTime &now, PeriodControls &start, PeriodControls &end);
// The labels of the date display.
PeriodLabels labels(const PeriodControls &c);

// The hour on the 24-hour clock: 12 AM is 0, 12 PM is 12.
int hour24(int hour, int ampm);
// The moment of the controls, seconds 0.
QDateTime moment(const PeriodControls &c);

// The period check: the end before the start is refused. The day, the half of the day, the
// hour and the minute are refused with the notice that the start lies after the end; the year
// and the month without it.
enum class Check { Accepted, Refused, RefusedWithNotice };
Check check(const PeriodControls &start, const PeriodControls &end);
}
