/*
 * Holds each table as a static built on first call and shared by reference. The clear functions
 * zero only the ids, so other fields keep old values behind an empty mark.
 */
#include "ReplyTables.h"

HoseLabelTable &HoseLabelList()
{
    static HoseLabelTable table;
    return table;
}

HoseTable &HoseList()
{
    static HoseTable table;
    return table;
}

MassDensityReadingTable &MassDensityReadings()
{
    static MassDensityReadingTable table;
    return table;
}

void ClearHoseLabelList()
{
    for (HoseLabelEntry &e : HoseLabelList())
        e.HoseLabelID = 0;
}

void ClearHoseList()
{
    for (HoseEntry &e : HoseList())
        e.HoseID = 0;
}

#include "TankSetupRecord.h"

TankSetupCaptureTable &TankSetupCapture()
{
    static TankSetupCaptureTable table;
    return table;
}
