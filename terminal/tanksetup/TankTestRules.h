#pragma once
#include <QString>

struct TankTestScheduleEntry;

// The tank test set-up of one tank: which schedule fields a test method carries, and the set
// command that writes the schedule back in the widths the console reports it in (i611).
namespace TankTestRules {
// What the method's schedule holds (1 on a date, 2 yearly, 3 monthly, 4 weekly, 5 daily).
struct Fields {
    bool date = false;      // Year, Month, Day
    bool month = false;     // Month alone (yearly)
    bool week = false;      // Week
    bool dayOfWeek = false; // DayOfWeek
    bool time = false;      // Hour, Minute
};
Fields fieldsOf(int method);

// Largest value of a field of that many decimal digits (9 or 99).
int widest(int digits);

// "s611", the tank (2), then the entry's values in its field order: duration (2), rate (1),
// method (1), year without century (2), month (2), day (2), hour (2; two blanks while no test
// time is set), minute (2), week (1), day of the week (1).
QString setCommand(int tank, const TankTestScheduleEntry &entry);
// "i611" and the tank (2).
QString readCommand(int tank);
}
