#pragma once
#include <QDateTime>
#include <array>

// Reconciliation report kinds.
enum DPXPeriodKind : int { DPXDaily = 0, DPXShift = 1, DPXPeriodic = 2 };

// One product's reconciliation record of a group C reply.
struct DPXRecord {
    int Shift = 0; // 0 daily and periodic; the shift number for shift reports, -1 when not found
    int ProductNumber = 0;
    int ProductTankCount = 0;
    std::array<int, 33> Tanks{}; // entries 1..ProductTankCount; the entry after the last is 0
    int PeriodKind = DPXDaily;
    QDateTime OpeningDate;
    QDateTime ClosingDate;
    double OpeningVolume = 0;
    double Deliveries = 0;
    double MeteredSales = 0;
    double ManualAdjust = 0;
    double CalculatedInventory = 0;
    double PhysicalInventory = 0;
    double ProductWaterHeight = 0;
    double Variance = 0;

    void reset() { *this = DPXRecord{}; }
};
