/*
 * Maps a test method to the schedule fields it uses, and builds the fixed-width commands that
 * write and read one tank's schedule.
 */
#include "TankTestRules.h"
#include "model/TankMembers.h"

namespace TankTestRules {

namespace {
// The value in `width` decimal digits, zeros in front; the last digits of a wider value.
QString digits(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')).right(width); }
}

Fields fieldsOf(int method)
{
    Fields f;
    f.date = method == 1;
    f.month = method == 2;
    f.week = method == 2 || method == 3;
    f.dayOfWeek = method >= 2 && method <= 4;
    f.time = method >= 1 && method <= 5;
    return f;
}

int widest(int width) { return width <= 1 ? 9 : 99; }

// Tank 3, duration 2, rate 1, method 4, year 2025, month and day 0, test time 06:30, week 0 and
// day of the week 2 give "s611030214250000063002". The blanks for an unset hour keep the later
// fields in their columns.
QString setCommand(int tank, const TankTestScheduleEntry &e)
{
    const QString hour = e.TestScheduled != 0 ? digits(e.Hour, 2) : QStringLiteral("  ");
    return QStringLiteral("s611") + digits(tank, 2) + digits(e.TestDuration, 2) + digits(e.TestRate, 1)
           + digits(e.DialMethod, 1) + digits(e.Year % 100, 2) + digits(e.Month, 2) + digits(e.Day, 2) + hour
           + digits(e.Minute, 2) + digits(e.Week, 1) + digits(e.DayOfWeek, 1);
}

QString readCommand(int tank) { return QStringLiteral("i611") + digits(tank, 2); }
}
