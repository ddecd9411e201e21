/*
 * Translates between the console's clock and format code and the cells and list positions of the
 * date and time screen. fill makes the controls from the model without changing it, switchClock
 * converts the hour when the time format changes, and formatCode gives the code that saveBatch
 * sends with the time. No state is kept between calls, so the caller must keep h24 in step with
 * the hour cells: saveBatch reads the hour by it.
 */
#include "DateTimeRules.h"
#include "ConsoleSetupModel.h"
#include <QDate>

namespace DateTimeRules {

using SetupClock::Cells;

QStringList readBatch() { return {QStringLiteral("i50F00"), QStringLiteral("i50100")}; }

QList<int> dateFormatTexts() { return {4890, 4891, 4892}; }

QList<int> timeFormatTexts(int datePosition)
{
    // Position 1 means 24-hour only in this two-entry list. With the other date orders the 24-hour
    // entry is alone at position 0, which is why codes 5 and 6 fill timePosition with 0.
    if (datePosition == 1) return {kTwelveHourText, kTwentyFourHourText};
    return {kTwentyFourHourText};
}

Controls fill(const ConsoleSetupModel &m, const QDateTime &now)
{
    Controls c;
    c.h24 = m.units.bTime24Hour;
    const QDateTime d = m.jqxm1.ConsoleDateTime.isValid() ? m.jqxm1.ConsoleDateTime : now;
    c.year = d.date().year();
    c.month = d.date().month();
    c.day = d.date().day();
    const int h = d.time().hour();
    c.time = c.h24 ? Cells{h, d.time().minute(), SetupClock::AM} : SetupClock::toTwelveHour(h, d.time().minute());
    switch (m.units.SystemDateTimeFormat) {
    case 4: c.datePosition = 1; c.timePosition = 1; break;
    case 5: c.datePosition = 0; c.timePosition = 0; break;
    case 6: c.datePosition = 2; c.timePosition = 0; break;
    // Code 3 lands here, and so does any code not known to the screen.
    default: c.datePosition = 1; c.timePosition = 0; break;
    }
    return c;
}

int daysInMonth(int year, int month)
{
    // A month such as 0 or 13 gives an invalid date; 31 then leaves the day unrestricted.
    const QDate d(year, month, 1);
    return d.isValid() ? d.daysInMonth() : 31;
}

qint16 formatCode(int datePosition, int timePosition, qint16 current)
{
    switch (datePosition) {
    case 0: return 5;
    case 1: return timePosition == 1 ? 4 : 3;
    case 2: return 6;
    default: return current;
    }
}

Cells switchClock(const Cells &cells, bool toTwentyFour, bool fromTwelve)
{
    Cells c = cells;
    if (toTwentyFour) {
        if (fromTwelve) c.hour = SetupClock::hour24(cells.hour, cells.ampm, false);
        return c;
    }
    if (fromTwelve) return c;
    // Hour 15 becomes 3 PM, 0 becomes 12 AM and 12 stays 12 but turns PM; 1 to 11 keep their
    // number and turn AM.
    if (cells.hour >= 13 && cells.hour <= 23) {
        c.hour = cells.hour - 12;
        c.ampm = SetupClock::PM;
    } else if (cells.hour == 0) {
        c.hour = 12;
        c.ampm = SetupClock::AM;
    } else {
        c.ampm = cells.hour == 12 ? SetupClock::PM : SetupClock::AM;
    }
    return c;
}

QStringList saveBatch(const Controls &c, qint16 code)
{
    // The day cell may not fit after a change of month or year: day 31 in a 30-day month is sent
    // as 30, and day 0 as 1.
    const int day = qBound(1, c.day, daysInMonth(c.year, c.month));
    const QString year = QString::number(c.year).right(2);
    return {QStringLiteral("S50100") + year + SetupClock::twoDigits(c.month) + SetupClock::twoDigits(day)
                + SetupClock::hhmm(SetupClock::hour24(c.time.hour, c.time.ampm, c.h24), c.time.minute),
            QStringLiteral("S50F00") + SetupClock::twoDigits(code), QStringLiteral("i50100"), QStringLiteral("i50F00")};
}

}
