/*
 * Writes tank inventory, deliveries and adjusted deliveries. Inventory goes through InventoryRows
 * as a batch of one. Volume data and mass data of one delivery meet in a single [Delivery Data]
 * row: whichever writer comes first inserts it, and the other then finds it by the shared key and
 * fills in its own columns. Adjusted deliveries have their own table, where the first row stored
 * for a key stands.
 */
#include "InventoryWriters.h"
#include "TankRowKey.h"
#include "InventoryRows.h"
#include "CaptureLines.h"
#include "DecodingContext.h"
#include "WriterUnit.h"
#include "ombrixdb.h"

using StoreValues::date;
using StoreValues::minuteRange;

namespace dbutil {
void SaveTankInventoryData(const InventoryRecord &r)
{
    InventoryRows rows;
    rows.add(r);
    // One row takes the row-by-row path in store(), which empties the list first, so the
    // destructor's own store() finds nothing left to write.
    rows.store();
}

namespace {
// The delivery key: tank, site and start minute. The site keeps deliveries of tanks that have no
// set-up row (key 0) of different sites apart.
QVariantList deliveryKey(qint64 tankId, qint32 siteId, const QDateTime &start)
{
    // The order must follow the placeholders of kDeliveryWhere: tank, site, then the two bounds of
    // the minute, the lower included and the upper excluded.
    return QVariantList{tankId, siteId} + minuteRange(start);
}

// Begins with a space because it is appended directly to the SELECT and UPDATE texts.
const char *kDeliveryWhere = " WHERE [Tank ID] = ? AND [Site ID] = ? AND [Starting Date & time] >= ? "
                             "AND [Starting Date & time] < ?";
}

void SaveDeliveryData(const DeliveryRecord &r)
{
    const std::optional<qint64> found = lineThenTankKey(r, &WriteDeliveryLine);
    if (!found)
        return;
    const qint64 tankId = *found;
    const parser::DecodingContext &ctx = parser::context();
    const QVariantList key = deliveryKey(tankId, ctx.ParseSiteID, r.StartDate);
    const QString where = QString::fromLatin1(kDeliveryWhere);
    WriterUnit::run(QStringLiteral("SaveDeliveryData"), [&](WriterUnit &u) {
        // A known delivery gets only its two TC volumes; its other columns stay as stored. The key
        // is bound last because the WHERE follows the SET: two volumes, then four key values, six
        // in all.
        if (u.exists(QStringLiteral("SELECT 1 FROM [Delivery Data]") + where, key))
            return u.exec(QStringLiteral("UPDATE [Delivery Data] SET [Starting TC Volume] = ?, [Ending TC Volume] = ?") + where,
                          QVariantList{r.StartTCVolume, r.EndTCVolume} + key);
        // Without this test a failed existence query would look like a missing row and lead to a
        // duplicate insert.
        if (u.failed())
            return false;
        // Mass and density are not named here; SaveDeliveryDataMassDensity sets them when it finds
        // this row.
        return u.exec(QStringLiteral("INSERT INTO [Delivery Data] ([Tank ID], [Site ID], [Starting Date & time], "
                                     "[Ending Date & time], [Starting Volume], [Ending Volume], [Starting Height], "
                                     "[Ending Height], [Starting TC Volume], [Ending TC Volume], [Starting Water Height], "
                                     "[Ending Water Height], [Starting Temperature], [Ending Temperature]) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {tankId, ctx.ParseSiteID, date(r.StartDate), date(r.EndDate), r.StartVolume, r.EndVolume,
                       r.StartHeight, r.EndHeight, r.StartTCVolume, r.EndTCVolume, r.StartWaterHeight, r.EndWaterHeight,
                       r.StartTemperature, r.EndTemperature});
    });
}

void SaveDeliveryDataMassDensity(const MassDensityDeliveryRecord &r)
{
    const std::optional<qint64> found = lineThenTankKey(r, &WriteMassDensityDeliveryLine);
    if (!found)
        return;
    const qint64 tankId = *found;
    const parser::DecodingContext &ctx = parser::context();
    // Built exactly as in SaveDeliveryData, since both writers have to find the same row.
    const QVariantList key = deliveryKey(tankId, ctx.ParseSiteID, r.StartDate);
    const QString where = QString::fromLatin1(kDeliveryWhere);
    WriterUnit::run(QStringLiteral("SaveDeliveryDataMassDensity"), [&](WriterUnit &u) {
        // Eight values are bound: four readings for the SET, then the four of the key. Volumes,
        // heights and temperatures of the existing row are not touched.
        if (u.exists(QStringLiteral("SELECT 1 FROM [Delivery Data]") + where, key))
            return u.exec(QStringLiteral("UPDATE [Delivery Data] SET [Starting Mass] = ?, [Ending Mass] = ?, "
                                         "[Starting Density] = ?, [Ending Density] = ?") + where,
                          QVariantList{r.StartMass, r.EndMass, r.StartDensity, r.EndDensity} + key);
        if (u.failed())
            return false;
        // The TC volumes are left out because this record is not used for them; SaveDeliveryData
        // updates them if it comes later for the same key.
        return u.exec(QStringLiteral("INSERT INTO [Delivery Data] ([Tank ID], [Site ID], [Starting Date & time], "
                                     "[Ending Date & time], [Starting Volume], [Ending Volume], [Starting Height], "
                                     "[Ending Height], [Starting Water Height], [Ending Water Height], "
                                     "[Starting Temperature], [Ending Temperature], [Starting Mass], [Ending Mass], "
                                     "[Starting Density], [Ending Density]) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {tankId, ctx.ParseSiteID, date(r.StartDate), date(r.EndDate), r.StartVolume, r.EndVolume,
                       r.StartHeight, r.EndHeight, r.StartWaterHeight, r.EndWaterHeight, r.StartTemperature,
                       r.EndTemperature, r.StartMass, r.EndMass, r.StartDensity, r.EndDensity});
    });
}

void SaveAdjDeliveryData(const AdjustedDeliveryRecord &r)
{
    const parser::DecodingContext &ctx = parser::context();
    bool ok = false;
    // Looks up the key itself instead of using lineThenTankKey, which would also write a capture
    // line. Only a failed lookup stops here: a key of 0 with ok true goes on, and the site in the
    // key then keeps such rows of different sites apart.
    const qint64 tankId = ombrixdb::GetTankID(ctx.ParseSiteID, r.TankNumber, &ok);
    if (!ok)
        return;
    WriterUnit::run(QStringLiteral("SaveAdjDeliveryData"), [&](WriterUnit &u) {
        // This WHERE is written out for another table but takes its values from deliveryKey, so
        // its placeholders must keep the same order. A row found is left unchanged, unlike in
        // [Delivery Data].
        if (u.exists(QStringLiteral("SELECT 1 FROM [Adjusted Delivery Data] WHERE [Tank ID] = ? AND [Site ID] = ? "
                                    "AND [Starting Date & time] >= ? AND [Starting Date & time] < ?"),
                     deliveryKey(tankId, ctx.ParseSiteID, r.StartDate)))
            return true;
        if (u.failed())
            return false;
        return u.exec(QStringLiteral("INSERT INTO [Adjusted Delivery Data] ([Tank ID], [Site ID], [Starting Date & time], "
                                     "[Ending Date & time], [Starting Volume], [Ending Volume], [Adjusted Delivery], "
                                     "[Adjusted TC Volume]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {tankId, ctx.ParseSiteID, date(r.StartDate), date(r.EndDate), r.StartVolume, r.EndVolume,
                       r.AdjustedDelivery, r.AdjustedTCVolume});
    });
}
}
