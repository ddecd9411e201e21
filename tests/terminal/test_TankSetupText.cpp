// The lines of the tank setup menu's screens, from model values.
#include "ConsoleSetupModel.h"
#include "TankSetupArrays.h"
#include "TankSetupText.h"
#include <gtest/gtest.h>

namespace L = TankSetupText;

// The schedule by test method; the time only when a test time was reported.
TEST(TankSetupText, TankTestScheduleByMethod)
{
    ConsoleSetupModel m;
    TankTestScheduleEntry &e = m.tankSetup.TankTestSchedule[3];
    e.Year = 2026, e.Month = 4, e.Day = 9, e.Week = 2, e.DayOfWeek = 5, e.Hour = 7, e.Minute = 5;
    const struct {
        int method;
        bool scheduled;
        const char *schedule;
    } cases[] = {{1, true, "ON 2026-04-09"}, {2, true, "YEARLY, MONTH 04 WEEK 2 DAY 5"}, {3, true, "MONTHLY, WEEK 2 DAY 5"},
                 {4, false, "WEEKLY, DAY 5"}, {5, true, "DAILY"}, {7, false, "NONE"}};
    for (const auto &c : cases) {
        e.DialMethod = qint16(c.method);
        e.TestScheduled = c.scheduled ? -1 : 0;
        const QStringList lines = L::TankTestLines(m, 3);
        EXPECT_EQ(lines.at(3), L::Line("TEST SCHEDULE", c.schedule)) << c.method;
        EXPECT_EQ(lines.size(), c.scheduled ? 5 : 4) << c.method;
        if (c.scheduled) EXPECT_EQ(lines.at(4), L::Line("TEST TIME", "07:05"));
    }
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
        EXPECT_TRUE(L::SetUpLines(m, bad).isEmpty() && L::LimitLines(m, bad).isEmpty() && L::TankTestLines(m, bad).isEmpty());
    auto &a = TankSetupArrays();
    const auto kept = a.TankActiveFlag;
    a.TankActiveFlag.fill(1);
    a.TankActiveFlag[2] = a.TankActiveFlag[7] = a.TankActiveFlag[32] = 2;
    EXPECT_EQ(L::ConfiguredTanks(6), QList<int>({2}));
    EXPECT_EQ(L::ConfiguredTanks(32), QList<int>({2, 7, 32}));
    a.TankActiveFlag = kept;
}
