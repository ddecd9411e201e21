/*
 * Returns the site layer's shared objects to their start values by assigning over them, so
 * references already held stay valid.
 */
#include "SiteState.h"
#include "CustomAlarmLabels.h"
#include "RecordsState.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "TankSetupArrays.h"

namespace site {
void ResetState()
{
    records::ResetState();
    CurrentSite() = SiteSetupRecord{};
    CustomAlarmLabels() = CustomAlarmLabelTable{};
    TankSetupArrays() = TankSetupArrayTable{};
    SiteCharset() = 0;
    SiteSEtupADOR::bSiteSetUpCollected() = false;
}
}
