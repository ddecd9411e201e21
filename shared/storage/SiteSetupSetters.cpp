/*
 * Writes single settings of the current site from its record in memory to [Site Setup], and also
 * stores and loads shift data. Most setters are one call to set(), which updates the row of
 * ParseSiteID, so the caller has to change CurrentSite() first. The shift routines take the site
 * ID as a parameter instead. Shift inventory goes into [Inventory Data] as insert-only rows.
 */
#include "SiteSetupSetters.h"
#include "DecodingContext.h"
#include "OmbrixADODB.h"
#include "SiteSetupRecord.h"
#include "WriterUnit.h"
#include "ombrixdb.h"

namespace {
// The site ID is appended after the given values because its placeholder comes last. The values
// must match the assignments in number and order: SaveHeaders passes four and five are bound.
void set(const char *assignments, const QVariantList &values)
{
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Site Setup] SET ") + QString::fromLatin1(assignments)
                                     + QStringLiteral(" WHERE [Site ID] = ?"),
                                 values + QVariantList{parser::ParseSiteID()});
}
// True is stored as -1, the same value the sensor flags of the site use.
int flag(bool b) { return b ? -1 : 0; }
}

namespace dbutil {
void SaveHeaders()
{
    if (parser::ParseSiteID() == 0)
        return;
    const SiteSetupRecord &s = CurrentSite();
    set("[Header1] = ?, [Header2] = ?, [Header3] = ?, [Header4] = ?", {s.Header1, s.Header2, s.Header3, s.Header4});
}

void SaveUnits() { set("[Units] = ?", {CurrentSite().Units}); }
void SaveLanguage() { set("[Language] = ?", {CurrentSite().Language}); }
void SaveDPXThreshold() { set("[DPX Threshold] = ?", {CurrentSite().DPXThreshold}); }
void SaveDPXOffset() { set("[DPX Offset] = ?", {CurrentSite().DPXOffset}); }
void SaveDPXEnabled() { set("[dpx] = ?", {CurrentSite().dpx}); }
void SaveSoftwareVersion() { set("[Software Version] = ?", {CurrentSite().SoftwareVersion}); }
void SaveEquipmentType() { set("[Type] = ?", {CurrentSite().EquipmentType}); }
void SaveMassDensityEnabled() { set("[MassDensity] = ?", {CurrentSite().MassDensity}); }
// Converted through flag(), as is ISD; dpx, MassDensity and TankerLoad are bound just as the
// record holds them.
void SaveSiteETXEnabled() { set("[SiteETXEnabled] = ?", {flag(CurrentSite().SiteETXEnabled)}); }

void SaveSiteETXDisplay()
{
    SiteSetupRecord &s = CurrentSite();
    set("[SiteETXDisplay1] = ?, [SiteETXDisplay2] = ?", {s.SiteETXDisplay1, s.SiteETXDisplay2});
    // DisplayETX is derived from the two parts, so it is rebuilt here to keep the record in step
    // when either changes. It does not depend on the outcome of the update.
    s.DisplayETX = EndString(s.SiteETXDisplay1, s.SiteETXDisplay2);
}

void SaveSiteETXComputer()
{
    SiteSetupRecord &s = CurrentSite();
    set("[SiteETXComputer1] = ?, [SiteETXComputer2] = ?", {s.SiteETXComputer1, s.SiteETXComputer2});
    // Rebuilt from both parts for the same reason as DisplayETX.
    s.ComputerETX = EndString(s.SiteETXComputer1, s.SiteETXComputer2);
}

void SaveTankerLoadEnabled() { set("[Tanker Load] = ?", {CurrentSite().TankerLoad}); }
void SaveISDEnabled() { set("[ISD] = ?", {flag(CurrentSite().ISD)}); }

void SaveShiftTime(qint32 siteId, const QString &shiftNumber, const QString &startTime)
{
    // ParseSiteID only decides whether anything is written; the row updated is that of siteId.
    if (parser::ParseSiteID() == 0)
        return;
    bool ok = false;
    const int n = shiftNumber.toInt(&ok);
    // Accepts exactly one digit from 1 to 8, since the number becomes part of a column name: "3"
    // gives [ShiftTime3], while "03", "0" and "9" are ignored.
    if (!ok || shiftNumber.size() != 1 || n < 1 || n > 8)
        return;
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Site Setup] SET [ShiftTime%1] = ? WHERE [Site ID] = ?").arg(n),
                                 {startTime, siteId});
}

void SaveShiftInventory(qint32 siteId, int tankNumber, const QDateTime &when, int inventoryType, double volume,
                        double ullage, double tcVolume, double height, double waterHeight, double temperature,
                        double totalShiftValue)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // volumes.
    if (!parser::context().storesRows() || !(volume > 0))
        return;
    const qint64 key = ombrixdb::QueryTankID(siteId, tankNumber);
    const QDateTime d = StoreValues::date(when);
    // Drops the seconds, so a reading of 14:30:45 is stored as 14:30:00.
    const QDateTime minute(d.date(), QTime(d.time().hour(), d.time().minute()));
    WriterUnit::run(QStringLiteral("SaveShiftInventory"), [&](WriterUnit &u) {
        // The inventory type is part of the key here, so a shift row can stand beside the type 0
        // row that InventoryRows stores for the same tank and minute.
        if (u.exists(QStringLiteral("SELECT 1 FROM [Inventory Data] WHERE [Tank ID] = ? AND [Date & time] >= ? "
                                    "AND [Date & time] < ? AND [Inventory Type] = ?"),
                     QVariantList{key} + StoreValues::minuteRange(minute) + QVariantList{inventoryType}))
            return true;
        if (u.failed())
            return false;
        // Water volume is not among the parameters and is written as a literal 0, so eleven
        // columns take ten bound values.
        return u.exec(QStringLiteral("INSERT INTO [Inventory Data] ([Tank ID], [Date & time], [Inventory Type], [Volume], "
                                     "[Ullage], [TC Volume], [Height], [Water Volume], [Water Height], [Temperature], "
                                     "[Total Shift Value]) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                      {key, minute, inventoryType, volume, ullage, tcVolume, height, waterHeight, temperature,
                       totalShiftValue});
    });
}

// Fills times[1] to times[8] and never touches times[0]. After a failed query or for an unknown
// site the array stays as the caller passed it.
void LoadShiftTimes(qint32 siteId, std::array<QString, 9> &times)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [ShiftTime1], [ShiftTime2], [ShiftTime3], [ShiftTime4], "
                                                    "[ShiftTime5], [ShiftTime6], [ShiftTime7], [ShiftTime8] "
                                                    "FROM [Site Setup] WHERE [Site Id] = ?"),
                                     rs, {siteId})
        || rs.eof())
        return;
    for (int n = 1; n <= 8; ++n) {
        const QVariant v = rs.value(QStringLiteral("ShiftTime%1").arg(n));
        // The first null ends the list: if ShiftTime3 is null, times[3] to times[8] keep the
        // caller's values even when ShiftTime4 is set.
        if (v.isNull())
            return;
        times[n] = v.toString();
    }
}
}
