#pragma once
#include "DeliveryRecords.h"
#include "InventoryRecord.h"

// Inventory and delivery rows. Each writer writes its capture line in storage modes 2 and 3 and
// adds its row in modes 1 and 3, only when no row with the same key is stored yet; the duplicate
// check and the insert are one transaction.
namespace dbutil {
// [Inventory Data] keyed by tank and reply minute; [Mass] and [Density] from MassDensityReadings.
// A reply's tanks go together through InventoryRows.
void SaveTankInventoryData(const InventoryRecord &r);
// [Delivery Data] keyed by site, tank and start minute; an existing row gets its TC volumes.
void SaveDeliveryData(const DeliveryRecord &r);
// The same; an existing row gets its mass and density.
void SaveDeliveryDataMassDensity(const MassDensityDeliveryRecord &r);
// [Adjusted Delivery Data] keyed by tank, site and start minute. No capture line and no storage
// mode test: the caller writes the line and calls it only in modes 1 and 3.
void SaveAdjDeliveryData(const AdjustedDeliveryRecord &r);
}
