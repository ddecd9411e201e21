#pragma once
#include <QString>

// The clock cells of the time-entry set-up screens: an hour of 1 to 12 with AM (1) or PM (2) on a
// 12-hour console clock, 0 to 23 without AM/PM on a 24-hour clock. The console always takes the
// 24-hour hour.
namespace SetupClock {
enum AmPm { AM = 1, PM = 2 };

struct Cells {
    int hour = 0;
    int minute = 0;
    int ampm = AM; // kept as it was on a 24-hour clock
};

int hourMinimum(bool h24);
int hourMaximum(bool h24);

// 0 to 23 into 12-hour cells: 0 is 12 AM, 12 is 12 PM, 13 to 23 are 1 to 11 PM.
Cells toTwelveHour(int hour24, int minute);
// The cells' hour on the 24-hour clock: PM adds 12 to 1 to 11 and keeps 12; AM turns 12 into 0.
int hour24(int hour, int ampm, bool h24);

// Two-digit texts "HHmm" of a 24-hour time.
QString hhmm(int hour24, int minute);
QString twoDigits(int value);

// The leading number of a text: an optional sign and the digits that follow; 0 without digits.
int leadingNumber(const QString &text);
}
