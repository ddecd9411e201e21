#pragma once
#include <QDateTime>

// One delivery of an i202 or model-M2 150 reply.
struct DeliveryRecord {
    int TankNumber = 0;
    QDateTime StartDate;
    QDateTime EndDate;
    double StartVolume = 0, EndVolume = 0;
    double StartTCVolume = 0, EndTCVolume = 0;
    double StartWaterHeight = 0, EndWaterHeight = 0;
    double StartTemperature = 0, EndTemperature = 0;
    double StartHeight = 0, EndHeight = 0;

    void reset() { *this = DeliveryRecord{}; }
};

// One delivery of an i215 or i235 reply.
struct MassDensityDeliveryRecord {
    int TankNumber = 0;
    QDateTime StartDate;
    QDateTime EndDate;
    double StartVolume = 0, EndVolume = 0;
    double StartMass = 0, EndMass = 0;
    double StartDensity = 0, EndDensity = 0;
    double StartWaterHeight = 0, EndWaterHeight = 0;
    double StartTemperature = 0, EndTemperature = 0;
    double StartHeight = 0, EndHeight = 0;

    void reset() { *this = MassDensityDeliveryRecord{}; }
};

// One adjusted delivery of an i20B reply.
struct AdjustedDeliveryRecord {
    int TankNumber = 0;
    QDateTime StartDate;
    QDateTime EndDate;
    double StartVolume = 0, EndVolume = 0;
    double AdjustedDelivery = 0, AdjustedTCVolume = 0;

    void reset() { *this = AdjustedDeliveryRecord{}; }
};

// One tanker load of an i391 or i392 reply.
struct TankerLoadRecord {
    int TankNumber = 0;
    QDateTime StartDate;
    double StartVolume = 0;
    double StartTCVolume = 0;
    double StartTemp = 0;
    QDateTime EndDate;
    double EndVolume = 0;
    double EndTCVolume = 0;
    double EndTemp = 0;
    double Total = 0;
    double TotalTC = 0;

    void reset() { *this = TankerLoadRecord{}; }
};
