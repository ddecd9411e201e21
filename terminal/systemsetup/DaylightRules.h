#pragma once
#include "SetupClock.h"
#include <QStringList>
#include <QtGlobal>

struct ConsoleSetupModel;
struct DaylightSavingRule;

// The daylight saving screen: the switch and the start and end of daylight saving, each a month,
// week of the month (6 the last), weekday (1 Monday to 7 Sunday), hour and minute.
namespace DaylightRules {

struct Rule {
    int month = 0, week = 0, day = 0, hour = 0, minute = 0;
};
// Sunday of the first week of April, 02:00 and Sunday of the last week of October, 02:00.
Rule defaultStart();
Rule defaultEnd();
void setDefaultRule(ConsoleSetupModel &m);

struct End {
    int month = 0, week = 0, day = 0;
    SetupClock::Cells time;
};
struct Controls {
    bool on = false;
    End start, end;
};

QStringList readBatch();

// One end of the rule into its cells. A month, week, weekday or minute outside its range takes
// its default, in the model too; an hour outside 0 to 23 shows the default hour 2 and the model
// takes 2 (1 AM on a 12-hour clock, as the console's own screens show it).
End cellsOf(DaylightSavingRule &stored, const Rule &defaults, bool h24);
// The switch and both ends; the model's out-of-range values replaced as above.
Controls fill(ConsoleSetupModel &m);
// The default rule as the check box puts it into the cells (not into the model).
End defaultCells(const Rule &defaults, bool h24);

// "MMwdHHmm" of one end on the 24-hour clock.
QString ruleText(const End &e, bool h24);
// On: "S51A001", "S51B01" + start, "S51B02" + end; off: "S51A000" alone; then the read-backs.
QStringList saveBatch(const Controls &c, bool h24);
}
