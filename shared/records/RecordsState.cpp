/*
 * Resets all shared state in one call. The tables are overwritten in place, so references handed
 * out earlier stay valid and see the start values.
 */
#include "RecordsState.h"
#include "DecodingContext.h"
#include "FoundationState.h"
#include "ReplyTables.h"
#include "TankSetupRecord.h"
#include "ombrixdb.h"

namespace records {
void ResetState()
{
    foundation::ResetState();
    parser::resetContext();
    ombrixdb::ResetKeyCaches();
    ombrixdb::ResetAlarmTypeInformation();
    HoseLabelList() = HoseLabelTable{};
    HoseList() = HoseTable{};
    MassDensityReadings() = MassDensityReadingTable{};
    TankSetupCapture() = TankSetupCaptureTable{};
}
}
