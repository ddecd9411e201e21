#pragma once
#include "ErrorReport.h"
#include "SiteSetupRecord.h"
#include <QString>

// The site manager's writers and lookups of [Site Setup] rows. Labels and ids travel only as
// bound values; a site row is never deleted, only marked removed.
namespace SiteSEtupADOR {
// Adds a row from the record (the copied columns) with the new label (its first 60 characters),
// the site active, end-of-text settings off and its set-up not collected. No retry and no report:
// the new [Site ID], or 0 with `failure` describing why.
qint32 AddNewSiteSetup(const SiteSetupRecord &record, const QString &label, ErrorReport::Failure *failure = nullptr);
// The site's label to the first 60 characters of `label`; a site without a row changes nothing.
void ModifySiteLabel(qint32 siteId, const QString &label);
// Marks the site removed: [Collection Type Id] 0, [Remove] 1.
void DeleteSiteSetup(qint32 siteId);
// The [Site ID] of the first row with that label; -99 when there is none or the query failed.
qint32 GetSiteIdFromLabel(const QString &label);
// Label, phone text (modem sites), TCP address (TCP/IP sites) and box flag (only ever set true)
// of the site; outputs stay as they were for what cannot be read.
void GetSiteConnectInfo(const QString &siteId, QString &label, QString &phone, QString &tcpAddress, bool &boxSite);

// The statement steps, for units that run them inside a larger transaction.
namespace Steps {
bool DeleteSiteSetup(qint32 siteId, ErrorReport::Failure &f);
}
}

namespace ombrixdb {
// The [Site ID] of the last row read with that label; 0 when there is none or the query failed.
qint32 LookupSiteIdByLabel(const QString &label);
}
