#pragma once
#include "SiteSetupRecord.h"
#include "Recordset.h"
#include <QString>

// Loading the site record and the small operations on a site's stored configuration.
namespace SiteSEtupADOR {
// The record of the site's [Site Setup] row (SiteID -99 when there is none) and, as a side
// effect, the site's tank rows 1..32 into TankSetupArrays. Never fails to the caller: database
// failures are reported by the access layer and give the record of a missing row.
SiteSetupRecord LoadSiteSetup(qint32 siteId);

// 16-bit collection type id; -99 when the site has no row; 0 when the query fails.
int GetSiteCollectionType(qint32 siteId);
// [Site Setup] opened for editing, standing on the site's row (at its end when there is none).
bool OpenSiteSetupForEdit(qint32 siteId, Recordset &rs);
// The same on the site's first tank row.
bool OpenTankSetupForEdit(qint32 siteId, Recordset &rs);
// True when some other site (removed ones included) already has that label (case ignored).
bool IsSiteLabelInUse(const QString &label, qint32 siteId);
QString GetSiteLanguage(qint32 siteId);
// Site rows placed in the groups of a comma-separated id list; 0 when the query fails.
int CountSitesInGroups(const QString &groupIds);
// The group and every group below it, level by level, as a comma-separated list.
QString GetDescendantGroupIds(qint32 groupId);
// SiteCharset from CurrentSite's language ("10" Greek, "11" Cyrillic, "12" Turkish, else 0).
void SetSiteCharset();

// Clears the equipment flags of CurrentSite and its [Site Setup] row, and every tank's product
// code, before a console's set-up is read again (JQX-M1 family identified).
void ResetSiteFeatures();
// The same, with the Collect rules of a set-up collection of a console without computer format.
void ResetSiteFeaturesForCollection();
// Set by the request engine when the set-up collection's end marker is reached.
bool &bSiteSetUpCollected();
// Marks the current site's set-up collected, when bSiteSetUpCollected is set.
void SetSiteSetUpCollected();
// All 32 manifold columns of the current site's tanks to 0.
void ClearSiteManifolds();
// Manifold columns 1..16 of one tank of the current site to 0.
void ClearTankManifolds(int tankNumber);

// CustomAlarmLabels from the site's [Custom Alarms] rows (the first row read into element 1).
void LoadCustomAlarms(qint32 siteId);
// DeviceType 0 in every element; the other fields keep their values.
void ClearCustomAlarms();
}
