#pragma once
#include <QDateTime>
#include <QString>
#include <array>

// Console facts copied from CurrentSite into the site's [Site Setup] row (the row of ParseSiteID),
// the shift start times, and the shift inventories of the shift report.
namespace dbutil {
void SaveHeaders();          // [Header1]..[Header4]; nothing when ParseSiteID is 0
void SaveUnits();            // [Units]
void SaveLanguage();         // [Language]
void SaveDPXThreshold();     // [DPX Threshold]
void SaveDPXOffset();        // [DPX Offset]
void SaveDPXEnabled();       // [dpx]
void SaveSoftwareVersion();  // [Software Version]
void SaveEquipmentType();    // [Type]
void SaveMassDensityEnabled(); // [MassDensity]
void SaveSiteETXEnabled();   // [SiteETXEnabled]
// [SiteETXDisplay1/2] and CurrentSite's display-format end string.
void SaveSiteETXDisplay();
// [SiteETXComputer1/2] and CurrentSite's computer-format end string.
void SaveSiteETXComputer();
void SaveTankerLoadEnabled(); // [Tanker Load]
void SaveISDEnabled();        // [ISD]

// [ShiftTime<n>] of the site for shift "1".."8" (the start "06:00", or "D" for a disabled shift).
void SaveShiftTime(qint32 siteId, const QString &shiftNumber, const QString &startTime);
// One shift inventory row (type 1 opening, 2 closing) unless it is stored already or its volume
// is not above 0. Rows in storage modes 1 and 3.
void SaveShiftInventory(qint32 siteId, int tankNumber, const QDateTime &when, int inventoryType, double volume,
                        double ullage, double tcVolume, double height, double waterHeight, double temperature,
                        double totalShiftValue);
// times[1]..times[8] := the site's shift start times, up to the first column without a value.
void LoadShiftTimes(qint32 siteId, std::array<QString, 9> &times);
}
