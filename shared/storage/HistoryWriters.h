#pragma once
#include "DPXRecord.h"
#include "TestRecords.h"

// Reconciliation periods and tank leak tests: capture line in modes 2 and 3, a row in modes 1
// and 3 when none with the same key is stored.
namespace dbutil {
// [DPX Data] keyed by product, opening minute and shift. A product the site does not know yet is
// added first (with its tanks linked to it).
void SaveDPXData(const DPXRecord &r);
// [Tank Leak Test Compliance Data] keyed by tank, test minute and report type.
void SaveTankLeakTestData(const TankLeakTestRecord &r);
}
