#pragma once
#include <QDateTime>
#include <QString>

// One console device of a configuration or label reply.
struct DeviceRecord {
    int DeviceNumber = 0;
    int DeviceType = 0; // a DeviceType code
    QString Label;      // up to 20 characters; one blank in configuration replies

    void reset() { *this = DeviceRecord{}; }
};

// One vacuum sensor diagnostics record of an iB38 reply; fields named like the columns of
// [Vac Sensor Diag Data].
struct VacSensorDiagRecord {
    qint32 SiteID = 0;
    QDateTime DiagDate;
    int VantroSensorNumber = 0;
    QString SerialNumber;
    int EvacState = 0;
    int FluidStatus = 0;
    int VacuumControlValveState = 0;
    int ValidLeakRate = 0;
    QDateTime LeakRateDate;
    double LeakRate = 0;
    int ValidTimeToNoVacuum = 0;
    QDateTime TimeToNoVacuumDate;
    qint32 TimeToNoVacuumMins = 0;
    int ValidEvacRatio = 0;
    QDateTime EvacRatioDate;
    double EvacRatio = 0;
    double EvacRatioPressure = 0;
    int SensorFaultBits = 0;
    double CompensatedPressure = 0;
    double UncompensatedPressure = 0;

    void reset() { *this = VacSensorDiagRecord{}; }
};
