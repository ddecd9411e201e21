#pragma once
#include "SetupClock.h"
#include <QStringList>
#include <array>

struct ConsoleSetupModel;

// The shift times screen: the start of shifts 1 to 4 and, on a reconciliation console, the daily
// close time.
namespace ShiftTimesRules {

struct Shift {
    bool on = false;
    SetupClock::Cells time; // shown only while on
};
struct Controls {
    std::array<Shift, 4> shifts{};
    SetupClock::Cells dayClose;
};

QStringList readBatch();

// A stored time into the cells: on a 12-hour clock AM below 12, else PM with 12 taken off above
// 12; an hour outside the cell's range shows the range's top, a minute outside 0 to 59 shows 59.
SetupClock::Cells cellsOf(int hour, int minute, bool h24);
// "HHmm" as the console sent it: the leading numbers of its first and last two characters.
SetupClock::Cells cellsOfText(const QString &hhmm, bool h24);
// Midnight: 12 AM, or 0 on a 24-hour clock.
SetupClock::Cells midnight(bool h24);

// The day close only on a reconciliation console (type "C").
Controls fill(const ConsoleSetupModel &m, bool reconciliation);
// SAVE's one write into the model: the on states of shifts 1 to 4.
void storeSwitches(const Controls &c, ConsoleSetupModel &m);
// "S5020n" + HHmm or "EE00" for shifts 1 to 4; "S79300" + HHmm on a console with a day close
// only; then the five read-back inquiries.
QStringList saveBatch(const Controls &c, bool h24, bool reconciliation);
}
