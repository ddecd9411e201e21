#pragma once
#include "ConversionRun.h"

// The move of a PC-edition database's one site to site 2, after the fix-ups.
namespace PcEdition {
// The twelve steps in order; a failing step shows its message and the next follows.
void MoveToSite2(ConversionRun &run);
// One [Site Setup] row for site 2 (label "JQX PC32 Site") from the defaults row, when site 2 has none.
qint32 InsertPcSiteSetup(ConversionRun &run, DbError *error);
// Every tank row the table holds copied once as a row of site 2, from [Product ID] on.
qint32 InsertPcTankSetup(ConversionRun &run, DbError *error);
}
