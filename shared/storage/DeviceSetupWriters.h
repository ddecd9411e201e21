#pragma once
#include "DPXRecord.h"
#include "DeviceRecords.h"
#include <QString>

// The site's copy of the console's device configuration (one row per device in the set-up table
// of its kind) and the feature flags of [Site Setup] and CurrentSite that follow it.
// Unless stated, a writer does nothing outside storage modes 1 and 3.
namespace dbutil {
// Insert or update by the device's key; the label becomes one blank (contacts: the record's label).
void SaveSensorSetup(const DeviceRecord &r);           // also raises the type's flag (2-/3-wire: follow-ups)
void SaveZorvSensorSetup(const DeviceRecord &r);       // also CurrentSite's Zorv flag and the Zorv follow-ups
void SaveLinePressureSensorSetup(const DeviceRecord &r);
void SaveRelaySetup(const DeviceRecord &r);
void SaveInputSetup(const DeviceRecord &r);
void SaveContactSetup(const DeviceRecord &r);
void SaveCommSetup(const DeviceRecord &r);
void SavePumpSetup(const DeviceRecord &r);
void SaveLineSetup(const DeviceRecord &r);             // lines 6, 21, 26 raise LineLeak and their flag

// [Zorv] of the site's row.
void SaveZorvFlag(bool flag);
// Lowers the flag of the record's device type in CurrentSite and (modes 1, 3) in [Site Setup].
void ClearSensorFeatureFlags(const DeviceRecord &r);

// Labels of existing rows (no row is created).
void SaveSensorLabel(const DeviceRecord &r);
void SaveZorvSensorLabel(const DeviceRecord &r);
void SaveLinePressureLabel(const DeviceRecord &r);
void SaveRelayLabel(const DeviceRecord &r);
void SaveInputLabel(const DeviceRecord &r);
void SaveCommLabel(const DeviceRecord &r);
void SaveLineLabel(const DeviceRecord &r);
void SaveLineLabelByNumber(const DeviceRecord &r);
void SavePumpLabel(const DeviceRecord &r);

// [Smart Type] of a Vantro sensor; types 8 and 9 raise [ZSLD] and [Vac].
void SaveVantroSensorType(int sensorNumber, int smartType);
// One [Vac Sensor Diag Data] row per call.
void SaveVacSensorDiag(const VacSensorDiagRecord &r);
void SaveLineShutdownRate(int lineNumber, int lineType, int shutdownRate);
// [Manifold] of the site's line-group row (type 66) of that number.
void SaveLineManifold(int lineNumber, int manifold);

// Adds the record's product (unless another program just did) and links its tanks to it;
// returns the product key (0 when it cannot be stored). In every storage mode.
qint64 SaveTankProduct(qint32 siteId, const DPXRecord &r);
// Deletes the site's rows of a table (name without brackets). In every storage mode.
bool DeleteSiteRows(const QString &table, qint32 siteId);
}
