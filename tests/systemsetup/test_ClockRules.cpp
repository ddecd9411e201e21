/*
 * Checks how clock values travel between the text a console stores, the hour, minute and AM/PM
 * cells of the set-up screens, and the commands that go back. For shifts, daylight saving and
 * date/time the path is the same: fill turns a ConsoleSetupModel into Controls, and saveBatch
 * turns Controls into a list of "S" commands followed by "i" commands. Cells may hold a 12-hour
 * clock, while the commands carry 24-hour times. The tests share no state, so they can run in any
 * order.
 */
#include "DateTimeRules.h"
#include "DaylightRules.h"
#include "ShiftTimesRules.h"
#include "ConsoleSetupModel.h"
#include <gtest/gtest.h>

using SetupClock::AM;
using SetupClock::PM;

namespace {
struct StoredTime {
    const char *stored;
    bool h24;
    int hour, minute, ampm; // ampm 0: not checked
};
}

TEST(ClockRules, ShiftTimesShowStoredTimesInTheCells)
{
    // Texts outside the clock's range still give cells that can be shown. On the 24-hour clock
    // "2560" becomes 23:59; on the 12-hour clock "2400" and "2600" both become 12 PM and "-100"
    // becomes 12:00 AM. The two halves are read apart: "xx30" loses its hour but keeps minute 30.
    const StoredTime cases[] = {
        {"0015", false, 12, 15, AM}, {"0730", false, 7, 30, AM}, {"1200", false, 12, 0, PM},
        {"1345", false, 1, 45, PM},  {"2359", false, 11, 59, PM}, {"2400", false, 12, 0, PM},
        {"2600", false, 12, 0, PM},  {"-100", false, 12, 0, AM},  {"1345", true, 13, 45, 0},
        {"2560", true, 23, 59, 0},   {"xx30", true, 0, 30, 0},    {"0099", false, 12, 59, AM},
    };
    for (const StoredTime &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.h24 ? " 24h" : " 12h"));
        const SetupClock::Cells got = ShiftTimesRules::cellsOfText(QString::fromLatin1(c.stored), c.h24);
        EXPECT_EQ(got.hour, c.hour);
        EXPECT_EQ(got.minute, c.minute);
        if (c.ampm) EXPECT_EQ(got.ampm, c.ampm);
    }
}

TEST(ClockRules, TwelveHourCellsGoToTheConsoleOnTheTwentyFourHourClock)
{
    struct Case { int hour, ampm; bool h24; int expected; };
    // The 12 o'clock hours are the special ones: 12 AM is 0 and 12 PM stays 12, while 1 PM is 1 +
    // 12 = 13. With h24 set the hour comes back unchanged.
    const Case cases[] = {{12, AM, false, 0}, {12, PM, false, 12}, {1, PM, false, 13}, {11, PM, false, 23},
                          {1, AM, false, 1},  {12, PM, true, 12},  {0, AM, true, 0}};
    for (const Case &c : cases) EXPECT_EQ(SetupClock::hour24(c.hour, c.ampm, c.h24), c.expected) << c.hour;
    // Going to twelve-hour cells and back must return the same hour for the whole day, for example
    // 0 to 12 AM to 0.
    for (int h = 0; h < 24; ++h) {
        const SetupClock::Cells cells = SetupClock::toTwelveHour(h, 0);
        EXPECT_EQ(SetupClock::hour24(cells.hour, cells.ampm, false), h);
    }
}

TEST(ClockRules, ShiftSaveSendsEachShiftAndTheDayCloseOnlyWhereThereIsOne)
{
    ShiftTimesRules::Controls c;
    c.shifts[0] = {true, {7, 30, PM}};
    // A shift that is off sends EE00 in place of its time, so the 3:00 AM here never reaches the
    // batch.
    c.shifts[1] = {false, {3, 0, AM}};
    c.shifts[2] = {true, {12, 15, AM}};
    c.shifts[3] = {true, {12, 30, PM}};
    c.dayClose = {11, 59, PM};
    const QStringList tail{"i50201", "i50202", "i50203", "i50204", "i79300"};
    // The last argument decides whether the S79300 command is sent. The closing requests are the
    // same either way, i79300 included.
    EXPECT_EQ(ShiftTimesRules::saveBatch(c, false, true),
              QStringList({"S502011930", "S50202EE00", "S502030015", "S502041230", "S793002359"}) + tail);
    EXPECT_EQ(ShiftTimesRules::saveBatch(c, false, false),
              QStringList({"S502011930", "S50202EE00", "S502030015", "S502041230"}) + tail);
}

TEST(ClockRules, ShiftFillTakesTheModelAndStartsTheDayCloseAtMidnight)
{
    ConsoleSetupModel m;
    m.units.bTime24Hour = false;
    // The model counts shifts from 1 and the controls from 0, so setting 1 is read back from
    // shifts[0].
    m.shifts.ShiftTimeSettings[1] = {true, "1345"};
    m.shifts.ShiftTimeSettings[2] = {false, "D"};
    ShiftTimesRules::Controls c = ShiftTimesRules::fill(m, true);
    EXPECT_TRUE(c.shifts[0].on);
    EXPECT_EQ(c.shifts[0].time.hour, 1);
    EXPECT_EQ(c.shifts[0].time.ampm, PM);
    EXPECT_FALSE(c.shifts[1].on);
    EXPECT_EQ(c.dayClose.hour, 12);
    EXPECT_EQ(c.dayClose.ampm, AM);
    // A stored day close replaces the midnight start, but only when fill's second argument is
    // true; with false the hour stays 12 although the model still holds "0600".
    m.shifts.DpxShiftSetting = "0600";
    EXPECT_EQ(ShiftTimesRules::fill(m, true).dayClose.hour, 6);
    EXPECT_EQ(ShiftTimesRules::fill(m, false).dayClose.hour, 12);
}

TEST(ClockRules, DaylightFillReplacesWhatTheCellsCannotShow)
{
    ConsoleSetupModel m;
    m.jqxm1.DaylightSavingEnabled = 1;
    // Month 13 and hour 25 are out of range here; below, week 7, day 0 and minute 60 are.
    m.jqxm1.DaylightSavingStart = {13, 1, 7, 25, 0};
    m.jqxm1.DaylightSavingEnd = {10, 7, 0, 13, 60};
    m.units.bTime24Hour = false;
    // fill also writes its replacements into the model, which is why m is not const. Month 13
    // becomes 4 in both places, but hour 25 becomes 1 AM in the cells and 2 in the model.
    const DaylightRules::Controls c = DaylightRules::fill(m);
    EXPECT_EQ(c.start.month, 4);
    EXPECT_EQ(m.jqxm1.DaylightSavingStart.Month, 4);
    EXPECT_EQ(c.start.time.hour, 1);
    EXPECT_EQ(c.start.time.ampm, AM);
    EXPECT_EQ(m.jqxm1.DaylightSavingStart.Hour, 2);
    EXPECT_EQ(c.end.week, 6);
    EXPECT_EQ(m.jqxm1.DaylightSavingEnd.Week, 6);
    EXPECT_EQ(c.end.day, 7);
    EXPECT_EQ(c.end.time.minute, 0);
    EXPECT_EQ(c.end.time.hour, 1);
    EXPECT_EQ(c.end.time.ampm, PM);
}

TEST(ClockRules, DaylightSaveSendsTheRuleOrTheSwitchAlone)
{
    DaylightRules::Controls c;
    c.on = true;
    c.start = DaylightRules::defaultCells(DaylightRules::defaultStart(), false);
    c.end = DaylightRules::defaultCells(DaylightRules::defaultEnd(), false);
    const QStringList tail{"i51A00", "i51B01", "i51B02"};
    // A rule is sent as month, week, day and time: S51B01 followed by 04, 1, 7 and 0200.
    EXPECT_EQ(DaylightRules::saveBatch(c, false), QStringList({"S51A001", "S51B0104170200", "S51B0210670200"}) + tail);
    // The same cells give 0030 on the 12-hour clock and 1230 on the 24-hour clock, where AM is not
    // looked at.
    c.end.time = {12, 30, AM};
    EXPECT_EQ(DaylightRules::saveBatch(c, false)[2], "S51B0210670030");
    c.end.time = {12, 30, AM};
    EXPECT_EQ(DaylightRules::saveBatch(c, true)[2], "S51B0210671230");
    // With the switch off no rule is sent, yet the closing requests still ask for both rules.
    c.on = false;
    EXPECT_EQ(DaylightRules::saveBatch(c, false), QStringList({"S51A000"}) + tail);
}

TEST(ClockRules, DateTimeFormatsAndClockSwitches)
{
    struct Format { qint16 code; int date, time; qint16 saved; };
    // Codes 3 to 6 survive a fill and a save. The other two, 1 and 9, are shown as date position 1
    // and time position 0 and so are saved as 3.
    const Format formats[] = {{3, 1, 0, 3}, {4, 1, 1, 4}, {5, 0, 0, 5}, {6, 2, 0, 6}, {1, 1, 0, 3}, {9, 1, 0, 3}};
    for (const Format &f : formats) {
        ConsoleSetupModel m;
        m.units.SystemDateTimeFormat = f.code;
        const DateTimeRules::Controls c = DateTimeRules::fill(m, QDateTime(QDate(2024, 1, 31), QTime(14, 7)));
        EXPECT_EQ(c.datePosition, f.date) << f.code;
        EXPECT_EQ(c.timePosition, f.time) << f.code;
        EXPECT_EQ(DateTimeRules::formatCode(c.datePosition, c.timePosition, f.code), f.saved) << f.code;
    }
    // With no date position chosen (-1), the code passed in last is kept.
    EXPECT_EQ(DateTimeRules::formatCode(-1, 0, 4), 4);

    struct Switch { int hour, ampm; bool to24, from12; int hour2, ampm2; };
    // Going to 12 hours, the old AM/PM cell is ignored: 15 with AM becomes 3 PM. Going to 24
    // hours, the hour is converted only if the cells held a 12-hour time (from12); otherwise 15
    // stays 15.
    const Switch switches[] = {{0, AM, false, false, 12, AM}, {15, AM, false, false, 3, PM}, {12, AM, false, false, 12, PM},
                               {12, AM, true, true, 0, AM},   {3, PM, true, true, 15, PM},   {15, AM, true, false, 15, AM}};
    for (const Switch &s : switches) {
        const SetupClock::Cells got = DateTimeRules::switchClock({s.hour, 0, s.ampm}, s.to24, s.from12);
        EXPECT_EQ(got.hour, s.hour2) << s.hour;
        EXPECT_EQ(got.ampm, s.ampm2) << s.hour;
    }
}

TEST(ClockRules, DateTimeSaveKeepsTheDayWithinTheMonth)
{
    ConsoleSetupModel m;
    m.units.bTime24Hour = true;
    m.units.SystemDateTimeFormat = 5;
    m.jqxm1.ConsoleDateTime = QDateTime(QDate(2024, 1, 31), QTime(14, 7));
    DateTimeRules::Controls c = DateTimeRules::fill(m, QDateTime());
    // The time is packed as two digits each of year, month, day, hour and minute: 2401311407 is 31
    // January 2024, 14:07.
    EXPECT_EQ(DateTimeRules::saveBatch(c, 5), QStringList({"S501002401311407", "S50F0005", "i50100", "i50F00"}));
    // Day 31 does not exist in February, so the save lowers it to 29 in the leap year 2024 and to
    // 28 in 2023.
    c.month = 2;
    EXPECT_EQ(DateTimeRules::saveBatch(c, 5)[0], "S501002402291407");
    c.year = 2023;
    EXPECT_EQ(DateTimeRules::saveBatch(c, 5)[0], "S501002302281407");
    m.units.bTime24Hour = false;
    m.jqxm1.ConsoleDateTime = QDateTime(QDate(2024, 1, 31), QTime(0, 5));
    c = DateTimeRules::fill(m, QDateTime());
    EXPECT_EQ(c.time.hour, 12);
    EXPECT_EQ(c.time.ampm, AM);
    EXPECT_EQ(DateTimeRules::saveBatch(c, 3)[0], "S501002401310005");
}
