// The lines of the tank setup menu's screens and the tank test set command, from model values.
#include "ConsoleSetupModel.h"
#include "TankSetupArrays.h"
#include "TankSetupText.h"
#include "TankTestRules.h"
#include <array>
#include <gtest/gtest.h>

namespace L = TankSetupText;

// The tank test set command: the entry's values in their field order and the widths of the
// console's reply; no test time is two blanks; the fields each method shows.
TEST(TankTestRules, SetCommandAndFieldsByMethod)
{
    TankTestScheduleEntry e;
    e.TestDuration = 4, e.TestRate = 1, e.Year = 2005, e.Month = 4, e.Day = 9, e.Week = 2, e.DayOfWeek = 5;
    e.Hour = 7, e.Minute = 5, e.TestRunning = 1;
    const struct {
        int method;
        bool scheduled;
        const char *command;
        bool date, month, week, dayOfWeek, time;
    } cases[] = {
        {1, true, "s61103041105040907052" "5", true, false, false, false, true},
        {2, true, "s61103041205040907052" "5", false, true, true, true, true},
        {3, false, "s611030413050409  052" "5", false, false, true, true, true},
        {4, true, "s61103041405040907052" "5", false, false, false, true, true},
        {5, true, "s61103041505040907052" "5", false, false, false, false, true},
        {0, false, "s611030410050409  052" "5", false, false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method);
        e.DialMethod = qint16(c.method);
        e.TestScheduled = c.scheduled ? -1 : 0;
        EXPECT_EQ(TankTestRules::setCommand(3, e), QLatin1String(c.command));
        const TankTestRules::Fields f = TankTestRules::fieldsOf(c.method);
        EXPECT_EQ((std::array{f.date, f.month, f.week, f.dayOfWeek, f.time}),
                  (std::array{c.date, c.month, c.week, c.dayOfWeek, c.time}));
    }
    EXPECT_EQ(TankTestRules::readCommand(3), "i61103");
}

// The stick offset only when the console reports it in use; no manifold is "NONE"; a tank
// outside 1..32 has no lines; configured tanks are those with the active flag 2.
TEST(TankSetupText, SetUpLinesAndConfiguredTanks)
{
    ConsoleSetupModel m;
    m.jqxm1.StickHeightOffset = 0;
    QStringList lines = L::SetUpLines(m, 4);
    EXPECT_FALSE(lines.join('|').contains("STICK OFFSET"));
    EXPECT_EQ(lines.last(), L::Line("MANIFOLD STATUS", "NONE"));
    m.jqxm1.StickHeightOffset = 1;
    m.tankSetup.TankManifoldMatrix[4][1] = m.tankSetup.TankManifoldMatrix[4][32] = 1;
    lines = L::SetUpLines(m, 4);
    EXPECT_TRUE(lines.contains(L::Line("STICK OFFSET", "0.00")));
    EXPECT_EQ(lines.last(), L::Line("MANIFOLD STATUS", "1, 32"));
    for (int bad : {0, -1, 33})
        EXPECT_TRUE(L::SetUpLines(m, bad).isEmpty() && L::LimitLines(m, bad).isEmpty());
    auto &a = TankSetupArrays();
    const auto kept = a.TankActiveFlag;
    a.TankActiveFlag.fill(1);
    a.TankActiveFlag[2] = a.TankActiveFlag[7] = a.TankActiveFlag[32] = 2;
    EXPECT_EQ(L::ConfiguredTanks(6), QList<int>({2}));
    EXPECT_EQ(L::ConfiguredTanks(32), QList<int>({2, 7, 32}));
    a.TankActiveFlag = kept;
}
