#pragma once
#include "AlarmRecord.h"
#include "DPXRecord.h"
#include "DeliveryRecords.h"
#include "InventoryRecord.h"
#include "TestRecords.h"
#include <QDateTime>
#include <QString>

// The line writers of the capture files: each writes one line into the current capture file and
// drops it quietly when no file is open or the write fails.
namespace dbutil {
void WriteInventoryLine(const InventoryRecord &r);
void WriteMassDensityInventoryLine(const InventoryRecord &r);
void WriteDeliveryLine(const DeliveryRecord &r);
void WriteMassDensityDeliveryLine(const MassDensityDeliveryRecord &r);
void WriteAdjDeliveryLine(const AdjustedDeliveryRecord &r);
void WriteDPXLine(const DPXRecord &r);
void WriteTankLeakTestLine(const TankLeakTestRecord &r);
void WriteTankerLoadLine(const TankerLoadRecord &r);
void WriteLineLeakTestLine(const LineLeakTestRecord &r);
void WriteSensorStatusLine(const SensorStatusRecord &r);
void WriteZorvSumpTestLine(const ZorvSumpLeakTestRecord &r);

// Opens the alarm history file (new when entry 1 is a priority entry, else appended), writes
// entries count..1 and closes it. No line is written when the file cannot be opened.
void WriteAlarmHistoryLines(int count, const AlarmArray &entries, bool historyFlag);

// The current-alarm snapshot file of the reply's site: one line, the date and five zero fields.
void WriteCurrentAlarmSnapshot(const QDateTime &responseDate);

// One shift-inventory record of the shf file (followed by an empty line).
struct ShiftInventoryLine {
    qint32 SiteID = 0;
    int TankNumber = 0;
    int ShiftNumber = 0;
    QDateTime Opening, Closing;
    double OpenVolume = 0, OpenUllage = 0, OpenTCVolume = 0, OpenHeight = 0, OpenWaterHeight = 0, OpenTemperature = 0;
    double CloseVolume = 0, CloseUllage = 0, CloseTCVolume = 0, CloseHeight = 0, CloseWaterHeight = 0,
           CloseTemperature = 0, TotalShiftValue = 0;
};
void WriteShiftInventoryLine(const ShiftInventoryLine &r);

// Creates the tank set-up file of the reply's site from TankSetupCapture, entries 1 to the tank
// count of CurrentSite; false when the file cannot be created.
bool WriteTankSetupFile();
}
