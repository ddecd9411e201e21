#pragma once
#include <QString>
#include <array>

// Program-wide tables that decoders fill and writers read; they keep their contents for the
// life of the program.

struct HoseLabelEntry {
    int HoseLabelID = 0; // 0 marks an empty entry
    QString HoseLabel;   // 10 characters
};

struct HoseEntry {
    int HoseID = 0; // 0 marks an empty entry
    int MFPID = 0;
    int VFPID = 0;
    int AFMID = 0;
    int HoseLabelID = 0;
};

// Entries 1..10 (iV49 reply).
using HoseLabelTable = std::array<HoseLabelEntry, 11>;
// Entries 1..99 (iV4A reply).
using HoseTable = std::array<HoseEntry, 100>;

// The mass and density of each tank from the latest i214/i234 reply, by tank number 0..32.
struct MassDensityReadingTable {
    std::array<double, 33> Mass{};
    std::array<double, 33> Density{};
    std::array<double, 33> TCDensity{};
};

HoseLabelTable &HoseLabelList();
HoseTable &HoseList();
MassDensityReadingTable &MassDensityReadings();

// Sets every id to 0, as the decoders do before they fill a table.
void ClearHoseLabelList();
void ClearHoseList();
