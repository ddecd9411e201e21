#pragma once
#include <QString>
#include <array>

// One tank of the tank set-up capture file, filled by the tank set-up decoders.
struct TankSetupRecord {
    int TankNumber = 0;
    QString Label;
    double Capacity = 0, Diameter = 0, MaxProduct = 0, HighProduct = 0, OverfillLimit = 0, DeliveryLimit = 0,
           LowProduct = 0;
    QString Spare; // always empty
    std::array<int, 33> ManifoldedWith{}; // 1..32: partner tank number
    double EnteredDensity = 0;
    double ThermalCoefficient = 0;
};

// Entries 0..32; tank n is entry n-1. Read by the tank set-up capture file writer.
using TankSetupCaptureTable = std::array<TankSetupRecord, 33>;
TankSetupCaptureTable &TankSetupCapture();
