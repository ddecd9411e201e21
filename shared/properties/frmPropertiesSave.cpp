// Saving the dialog back to the site record.
#include "VornRegistration.h"
#include "frmProperties.h"
#include <QLineEdit>

void frmProperties::UpdateOrDeleteSiteFromVorn(const SiteSetupRecord &site)
{
    VornRegistration::UpdateOrDeleteSiteFromVorn(m_fetcher, site, txtName->text());
}

bool frmProperties::HasMACAddr(qint32 siteId, const SiteSetupRecord &site)
{
    return VornRegistration::HasMACAddr(m_fetcher, siteId, site);
}

bool frmProperties::SaveSiteProperties()
{
    // The save of the site's settings is not built yet: nothing is written and the dialog stays
    // open, so no edit is lost without the operator knowing.
    return false;
}
