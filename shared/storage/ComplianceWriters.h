#pragma once
#include "TestRecords.h"

// Compliance history of lines and sensors: capture line in modes 2 and 3, a row in modes 1 and 3
// when none with the same key is stored.
namespace dbutil {
// [Line Leak Test Compliance Data] keyed by line, test minute and test type.
void SaveLineLeakTestResult(const LineLeakTestRecord &r);
// [Zorv Sump Leak Test Compliance Data] keyed by sensor (type 28) and test minute.
void SaveZorvSumpLeakTestResult(const ZorvSumpLeakTestRecord &r);
// [Sensor Test Compliance Data] keyed by sensor, minute and status; only for a site that collects
// sensor tests or compliance data.
void SaveSensorStatus(const SensorStatusRecord &r);
}
