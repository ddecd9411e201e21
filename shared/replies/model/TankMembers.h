#pragma once
#include <QtGlobal>
#include <array>

// Per-tank members are arrays indexed by console tank number 0 to 32 (1 to 32 used).
constexpr int kTankSlots = 33;

// A tank's leak test schedule (i611); TestRunning comes from the inventory reply.
struct TankTestScheduleEntry {
    qint16 TestDuration = 0; // hours
    qint16 TestRate = 0;     // 0 the larger rate, 1 the smaller
    qint16 DialMethod = 0;   // 1 on a date, 2 yearly, 3 monthly, 4 weekly, 5 daily
    qint16 Year = 0, Month = 0, Day = 0;
    qint16 Hour = 0, Minute = 0;
    qint16 Week = 0;
    qint16 DayOfWeek = 0;
    qint16 TestScheduled = 0; // -1 when the reply held a test time
    qint16 TestRunning = 0;   // 1 while a leak test runs on the tank
};

// Tank limits (i604, i621, i628, i629).
struct TankLimitMembers {
};

// Tank set-up values (i608 to i638, i612, i61D).
struct TankSetupValueMembers {
    std::array<TankTestScheduleEntry, kTankSlots> TankTestSchedule{};
    bool bM2LongSetupReply = false; // a 197-character model-M2 set-up reply with units code 2; never cleared
};

// Charts and probes (i606, i219, i63B, iA01, iA02, iA12, iA30, iXFF).
struct ChartProbeMembers {
    bool FiftyPointChartFormat = false; // i219; when set, 50-point chart replies are not decoded
};
