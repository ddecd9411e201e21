/*
 * Carries shift and day-close times between the console setup model, the screen's cells and the
 * console's command texts. On the way in, fill parses each stored text through cellsOfText and
 * cellsOf; on the way out, saveBatch turns the cells back into HHmm. Only the on states go back
 * into the model here, through storeSwitches.
 */
#include "ShiftTimesRules.h"
#include "ConsoleSetupModel.h"

namespace ShiftTimesRules {

using SetupClock::Cells;

QStringList readBatch()
{
    return {QStringLiteral("i50F00"), QStringLiteral("i50201"), QStringLiteral("i50202"),
            QStringLiteral("i50203"), QStringLiteral("i50204"), QStringLiteral("i79300")};
}

Cells cellsOf(int hour, int minute, bool h24)
{
    Cells c;
    if (!h24) {
        c.ampm = hour < 12 ? SetupClock::AM : SetupClock::PM;
        if (hour > 12) hour -= 12;
    }
    // On a 12-hour clock hour 0 is below the minimum of 1, so it takes the top, 12, with AM
    // already set: "0030" shows as 12:30 AM.
    const bool inRange = hour >= SetupClock::hourMinimum(h24) && hour <= SetupClock::hourMaximum(h24);
    c.hour = inRange ? hour : SetupClock::hourMaximum(h24);
    c.minute = minute < 0 || minute > 59 ? 59 : minute;
    return c;
}

Cells cellsOfText(const QString &hhmm, bool h24)
{
    return cellsOf(SetupClock::leadingNumber(hhmm.left(2)), SetupClock::leadingNumber(hhmm.right(2)), h24);
}

Cells midnight(bool h24)
{
    Cells c;
    c.hour = h24 ? 0 : 12;
    return c;
}

Controls fill(const ConsoleSetupModel &m, bool reconciliation)
{
    const bool h24 = m.units.bTime24Hour;
    Controls c;
    for (int n = 0; n < 4; ++n) {
        // The model's array holds shift 1 at index 1, while the controls hold it at index 0.
        const ShiftTime &s = m.shifts.ShiftTimeSettings[size_t(n + 1)];
        c.shifts[size_t(n)].on = s.Enabled;
        c.shifts[size_t(n)].time = s.Enabled ? cellsOfText(s.Time, h24) : midnight(h24);
    }
    c.dayClose = midnight(h24);
    if (reconciliation && !m.shifts.DpxShiftSetting.isEmpty())
        c.dayClose = cellsOfText(m.shifts.DpxShiftSetting, h24);
    return c;
}

void storeSwitches(const Controls &c, ConsoleSetupModel &m)
{
    for (int n = 0; n < 4; ++n) m.shifts.ShiftTimeSettings[size_t(n + 1)].Enabled = c.shifts[size_t(n)].on;
}

QStringList saveBatch(const Controls &c, bool h24, bool reconciliation)
{
    const auto time = [h24](const Cells &t) { return SetupClock::hhmm(SetupClock::hour24(t.hour, t.ampm, h24), t.minute); };
    QStringList batch;
    for (int n = 0; n < 4; ++n) {
        const Shift &s = c.shifts[size_t(n)];
        // Shift 2 on at 1:05 PM gives "S50202" followed by "1305". A shift that is off sends EE00,
        // and its cells are not read.
        batch << QStringLiteral("S5020") + QString::number(n + 1) + (s.on ? time(s.time) : QStringLiteral("EE00"));
    }
    // A console without a day close has no value to send: only its read-back stays.
    if (reconciliation) batch << QStringLiteral("S79300") + time(c.dayClose);
    for (int n = 1; n <= 4; ++n) batch << QStringLiteral("i5020") + QString::number(n);
    batch << QStringLiteral("i79300");
    return batch;
}

}
