#pragma once
#include "InventoryRecord.h"

// Single columns of a tank's [Tank Setup Information] row, chosen by a selector.
namespace dbutil {
namespace TankSetupSelector {
enum : int {
    ActiveFlag = 2, ProductCode = 3, Label = 4, Capacity = 5, Diameter = 6, MaxProduct = 7, HighProduct = 8,
    OverfillLimit = 9, DeliveryLimit = 10, LowProduct = 11,
    FirstManifold = 12, // 11 + n: [Manifolds w/ tank n], n = 1..32
    LastManifold = 43,
    EnteredDensity = 44, ActualDensity = 45, ThermalCoefficient = 46, Profile = 47
};
}
// In storage modes 1 and 3, writes the selector's column of the record's tank from the record;
// any other selector or mode touches nothing.
void SaveTankSetup(int selector, const InventoryRecord &r);
// [Active Flag] of the site's tank (a model-M2 inventory reply that is stored or shown); nothing
// when the tank has no set-up row.
void SaveTankActiveFlag(qint32 siteId, int tankNumber, int activeFlag);
}
