#pragma once
#include <QString>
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

template <typename T> using PerTankArray = std::array<T, kTankSlots>;

// Tank limits (i604, i621, i628, i629), rounded to whole numbers (halves to even).
struct TankLimitMembers {
    PerTankArray<qint32> TankCapacityWhole{};
    PerTankArray<qint32> TankMaxProductWhole{};
    PerTankArray<qint32> TankLowProductWhole{};
    PerTankArray<qint32> TankDeliveryLimitWhole{};
    PerTankArray<qint16> TankDeliveryNeededPercent{}; // delivery limit as a percentage of capacity
};

// Tank set-up values (i608 to i638, i612, i61D).
struct TankSetupValueMembers {
    PerTankArray<double> TankTilt{};
    PerTankArray<double> TankStickOffset{};
    PerTankArray<qint16> TankFixedLabel{};
    PerTankArray<qint16> TankFloatSize{};
    PerTankArray<qint16> TankMeterDataEnabled{};
    PerTankArray<qint16> TankDeliveryDelay{}; // minutes
    PerTankArray<double> TankHighWaterLimit{};
    PerTankArray<qint16> TankOverfillPercent{};
    PerTankArray<qint16> TankGrossTestFailAlarm{};
    PerTankArray<qint16> TankPeriodicTestFailAlarm{};
    PerTankArray<qint16> TankAnnualTestFailAlarm{};
    PerTankArray<double> TankAnnualTestMinVolume{};
    PerTankArray<qint16> TankAnnualTestMinPercent{};
    PerTankArray<double> TankPeriodicTestMinVolume{};
    PerTankArray<qint16> TankPeriodicTestMinPercent{};
    PerTankArray<qint16> TankQuickMode{};
    // (t, p) is 1 when tank t is manifolded with tank p.
    std::array<PerTankArray<qint16>, kTankSlots> TankManifoldMatrix{};
    std::array<TankTestScheduleEntry, kTankSlots> TankTestSchedule{};
    bool bM2LongSetupReply = false; // a 197-character model-M2 set-up reply with units code 2; never cleared
};

// A tank's chart (i606, iA30, iXFF).
struct TankChartEntry {
    qint16 ChartType = 0; // 0 one-point, 1 four-point, 2 linear, 3 20-point
    std::array<qint32, 21> ChartPoints{}; // 1..20: volumes, rounded
};

struct ChartPair {
    double Height = 0;
    double Volume = 0;
};

// A tank's 50-point chart (i63B).
struct FiftyPointChartEntry {
    double TankDiameter = 0;
    double FullVolume = 0;
    qint16 PointCount = 0;
    std::array<ChartPair, 51> ChartPairs{}; // 1..50
};

// A tank's probe (iA01, iA02, iA12).
struct ProbeConfigEntry {
    qint16 ProbeType = 0;
    QString ProbeId; // probe table code; density probes D041, D042, D043
    double ProbeLength = 0;
    QString SerialNumber;
    double Gradient = 0;
    qint16 SampleCount = 0;
    qint16 HasProbe = 0; // -1 when the tank has a configured probe
};

// Charts and probes (i606, i219, i63B, iA01, iA02, iA12, iA30, iXFF).
struct ChartProbeMembers {
    bool FiftyPointChartFormat = false; // i219; when set, 50-point chart replies are not decoded
    PerTankArray<TankChartEntry> TankChartTable{};
    PerTankArray<FiftyPointChartEntry> FiftyPointCharts{};
    PerTankArray<ProbeConfigEntry> ProbeConfig{};
};
