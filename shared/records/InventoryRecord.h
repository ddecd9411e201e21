#pragma once
#include <QString>
#include <array>

// One tank's values of an inventory, mass and density or tank set-up reply.
// A value the reply does not carry is -1 (not reported).
struct InventoryRecord {
    int TankNumber = 0;  // console tank number 1..32
    int ActiveFlag = 0;  // 2 active, 1 not active (0 from model-M2 replies)
    QString ProductCode;
    QString Label;
    std::array<int, 33> ManifoldedWith{}; // 1 when manifolded with tank n (1..32)

    double Volume = 0;
    double Ullage = 0;
    double TCVolume = 0;
    double Height = 0;
    double WaterVolume = 0;
    double WaterHeight = 0;
    double Temperature = 0;

    double Capacity = 0;
    double Diameter = 0;
    double LowProduct = 0;
    double HighProduct = 0;
    double OverfillLimit = 0;
    double MaxProduct = 0;
    double DeliveryLimit = 0;

    double Mass = 0;
    double Density = 0; // the actual density
    double EnteredDensity = 0;
    double ThermalCoefficient = 0;
    double TCDensity = 0;

    int Profile = 0;

    // Numbers 0, texts empty: what a decoder starts a reply with.
    void reset() { *this = InventoryRecord{}; }
    // The seven inventory values and the mass and density values to -1 (not reported),
    // before each record of an inventory reply; the set-up fields keep what they hold.
    void markInventoryNotReported();
};
