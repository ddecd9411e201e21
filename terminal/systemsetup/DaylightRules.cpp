/*
 * Moves the daylight saving rule between the model, the screen's cells and the console's commands.
 * fill corrects out-of-range values in the model while it makes the cells, and defaultCells gives
 * cells for a default rule without touching the model. saveBatch works from the cells alone and
 * leaves the model as it is; its closing inquiries ask the console for the switch and both ends.
 */
#include "DaylightRules.h"
#include "ConsoleSetupModel.h"

namespace DaylightRules {

using SetupClock::Cells;

namespace {
void inRange(qint16 &value, int minimum, int maximum, int fallback)
{
    if (value < minimum || value > maximum) value = qint16(fallback);
}
DaylightSavingRule stored(const Rule &r)
{
    return {qint16(r.month), qint16(r.week), qint16(r.day), qint16(r.hour), qint16(r.minute)};
}
Cells timeCells(int hour, int minute, bool h24)
{
    if (h24) {
        Cells c;
        c.hour = hour;
        c.minute = minute;
        return c;
    }
    return SetupClock::toTwelveHour(hour, minute);
}
}

Rule defaultStart() { return {4, 1, 7, 2, 0}; }
Rule defaultEnd() { return {10, 6, 7, 2, 0}; }

void setDefaultRule(ConsoleSetupModel &m)
{
    m.jqxm1.DaylightSavingStart = stored(defaultStart());
    m.jqxm1.DaylightSavingEnd = stored(defaultEnd());
}

QStringList readBatch()
{
    return {QStringLiteral("i50F00"), QStringLiteral("i51A00"), QStringLiteral("i51B01"), QStringLiteral("i51B02")};
}

End cellsOf(DaylightSavingRule &s, const Rule &d, bool h24)
{
    inRange(s.Month, 1, 12, d.month);
    inRange(s.Week, 1, 6, d.week);
    inRange(s.DayOfWeek, 1, 7, d.day);
    // The minute is corrected before the hour is looked at, because both hour branches below put
    // it in the cells.
    inRange(s.Minute, 0, 59, d.minute);
    End e;
    e.month = s.Month;
    e.week = s.Week;
    e.day = s.DayOfWeek;
    // Only the hour is replaced here; the minute is kept. Hour 25 with minute 30 leaves 2:30 in
    // the model, shown as 2:30 on a 24-hour clock and as 1:30 AM on a 12-hour one.
    if (s.Hour < 0 || s.Hour > 23) {
        s.Hour = qint16(d.hour);
        e.time = h24 ? timeCells(d.hour, s.Minute, true) : Cells{1, s.Minute, SetupClock::AM};
    } else {
        e.time = timeCells(s.Hour, s.Minute, h24);
    }
    return e;
}

Controls fill(ConsoleSetupModel &m)
{
    const bool h24 = m.units.bTime24Hour;
    Controls c;
    c.on = m.jqxm1.DaylightSavingEnabled != 0;
    // While the switch is off, the two ends stay zero in the cells and their values in the model
    // are neither checked nor corrected.
    if (c.on) {
        c.end = cellsOf(m.jqxm1.DaylightSavingEnd, defaultEnd(), h24);
        c.start = cellsOf(m.jqxm1.DaylightSavingStart, defaultStart(), h24);
    }
    return c;
}

End defaultCells(const Rule &d, bool h24)
{
    End e{d.month, d.week, d.day, timeCells(d.hour, d.minute, h24)};
    return e;
}

QString ruleText(const End &e, bool h24)
{
    // The remainders keep week and day to one digit each, so the later fields stay in place. The
    // default start, month 4, week 1, day 7 at 02:00, gives "04" "1" "7" "0200", that is
    // "04170200".
    return SetupClock::twoDigits(e.month) + QString::number(e.week % 10) + QString::number(e.day % 10)
         + SetupClock::hhmm(SetupClock::hour24(e.time.hour, e.time.ampm, h24), e.time.minute);
}

QStringList saveBatch(const Controls &c, bool h24)
{
    QStringList batch;
    // When off, the cells of both ends are ignored and no rule is sent, yet the inquiries still
    // ask for both ends.
    if (c.on)
        batch << QStringLiteral("S51A001") << QStringLiteral("S51B01") + ruleText(c.start, h24)
              << QStringLiteral("S51B02") + ruleText(c.end, h24);
    else
        batch << QStringLiteral("S51A000");
    return batch << QStringLiteral("i51A00") << QStringLiteral("i51B01") << QStringLiteral("i51B02");
}

}
