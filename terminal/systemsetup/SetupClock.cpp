/*
 * Converts hours between the console's 24-hour clock and the 12-hour cells, and turns times into
 * two-digit text and text back into numbers without keeping any state.
 */
#include "SetupClock.h"

namespace SetupClock {

int hourMinimum(bool h24) { return h24 ? 0 : 1; }
int hourMaximum(bool h24) { return h24 ? 23 : 12; }

Cells toTwelveHour(int hour24, int minute)
{
    Cells c;
    c.minute = minute;
    c.ampm = hour24 >= 12 ? PM : AM;
    c.hour = hour24 % 12 == 0 ? 12 : hour24 % 12;
    return c;
}

int hour24(int hour, int ampm, bool h24)
{
    if (h24) return hour;
    if (ampm == PM) return hour >= 1 && hour <= 11 ? hour + 12 : hour;
    return hour == 12 ? 0 : hour;
}

QString twoDigits(int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }

QString hhmm(int hour24, int minute) { return twoDigits(hour24) + twoDigits(minute); }

int leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) negative = t[i++] == QLatin1Char('-');
    int value = 0;
    // Only ASCII digits count, and reading stops once the value has six digits, so the result
    // stays at or below 999999 and cannot overflow an int.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128 && value < 100000; ++i) value = value * 10 + t[i].digitValue();
    return negative ? -value : value;
}

}
