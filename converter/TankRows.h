#pragma once
#include "ConversionRun.h"

// Tank rows up to tank 32 for the sites that the old release kept 16 tanks or fewer for.
namespace TankRows {
// The tank a added tank takes its picture style and colours from: its number among tanks 1 to 16.
int defaultsTankFor(int tankNumber);
// For every site of the copied [Tank Setup Information] with at most 16 tank rows, adds each tank
// number of 1 to 32 that the site lacks, with the picture style and the six colours of the same tank
// of the defaults row (site 1), 0 where that row has none. False (run failed, message shown) when a
// read or an insert fails.
bool AppendMissingTanks(ConversionRun &run);
}
