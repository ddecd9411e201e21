#pragma once

// The records layer's program-wide state back at its start values, and everything below it
// (foundation::ResetState): the decoding context, the key caches, the alarm type table, the hose
// tables, the mass and density readings and the tank set-up capture table.
namespace records {
void ResetState();
}
