#pragma once
#include <QDateTime>

// One tank leak test of an i203, i207 or i208 reply.
struct TankLeakTestRecord {
    int TankNumber = 0;
    QDateTime TestDate;
    int Marker = 0; // 1 from the i207 and i208 decoders
    int FirstCode = 0, SecondCode = 0, ThirdCode = 0;
    int ReportType = 0;
    double Duration = 0;
    double Volume = 0;
    double PercentFullVolume = 0;

    void reset() { *this = TankLeakTestRecord{}; }
};

// One line leak test result (i351, i373, i374, i383, i388).
struct LineLeakTestRecord {
    QDateTime TestDate;
    int LineNumber = 0;
    int LineType = 0;  // device type of the line (6, 21, 26, ...)
    int TestType = 0;  // 0, 1 or 2
    int TestStatus = 0; // handed to the writer only when 1

    void reset() { *this = LineLeakTestRecord{}; }
};

// One line's shutdown setting (i752, i757, i784, i785, i7A4, i7A5).
struct LineShutdownRecord {
    int LineNumber = 0;
    int LineType = 0;
    int ShutdownRate = 0;

    void reset() { *this = LineShutdownRecord{}; }
};

// One sensor reading of a sensor status reply.
struct SensorStatusRecord {
    QDateTime StatusDate; // always the reply date
    int SensorType = 0;
    int SensorNumber = 0;
    int SensorStatus = 0;

    void reset() { *this = SensorStatusRecord{}; }
};

// One sump leak test of an i319 reply.
struct ZorvSumpLeakTestRecord {
    QDateTime TestDate;
    int SensorNumber = 0;
    double StartHeight = 0;
    double StartTemperature = 0;
    double EndHeight = 0;
    double EndTemperature = 0;
    double DurationMinutes = 0;

    void reset() { *this = ZorvSumpLeakTestRecord{}; }
};
