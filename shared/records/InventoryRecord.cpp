/*
 * Clears readings between records, so no tank shows the previous tank's values.
 */
#include "InventoryRecord.h"

void InventoryRecord::markInventoryNotReported()
{
    Volume = Ullage = TCVolume = Height = WaterVolume = WaterHeight = Temperature = -1;
    Mass = Density = TCDensity = -1;
}
