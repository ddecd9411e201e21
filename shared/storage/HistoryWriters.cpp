/*
 * Stores reconciliation periods and tank leak tests as capture lines, as rows, or both, depending
 * on the storage mode. Both writers settle the parent key before the unit starts, then look for a
 * row with the same key inside it and insert only when there is none. The unit body returns true
 * for a row that was added or already there, and false for a failed statement.
 */
#include "HistoryWriters.h"
#include "TankRowKey.h"
#include "CaptureLines.h"
#include "DecodingContext.h"
#include "DeviceSetupWriters.h"
#include "WriterUnit.h"
#include "ombrixdb.h"

using StoreValues::date;
using StoreValues::minuteRange;

namespace dbutil {
void SaveDPXData(const DPXRecord &r)
{
    const parser::DecodingContext &ctx = parser::context();
    // Comes before the row test because mode 2 writes a line but no row. A PeriodKind outside 0 to
    // 2 gets no line, yet its row is still stored.
    if (ctx.storesCaptureLines() && r.PeriodKind >= 0 && r.PeriodKind <= 2)
        WriteDPXLine(r);
    if (!ctx.storesRows())
        return;
    bool ok = false;
    qint64 productId = ombrixdb::GetProductID(ctx.ParseSiteID, r.ProductNumber, &ok);
    // A failed lookup is kept apart from an unknown product (key 0 with ok true); otherwise a
    // database error would add the product a second time.
    if (!ok)
        return;
    if (productId == 0)
        productId = SaveTankProduct(ctx.ParseSiteID, r);
    WriterUnit::run(QStringLiteral("SaveDPXData"), [&](WriterUnit &u) {
        if (u.exists(QStringLiteral("SELECT 1 FROM [DPX Data] WHERE [Product ID] = ? AND [Opening Date & time] >= ? "
                                    "AND [Opening Date & time] < ? AND [Shift] = ?"),
                     QVariantList{productId} + minuteRange(r.OpeningDate) + QVariantList{r.Shift}))
            return true;
        // A false from exists() can mean no row or a failed query; only the first may go on to the
        // insert.
        if (u.failed())
            return false;
        return u.exec(QStringLiteral("INSERT INTO [DPX Data] ([Product ID], [Opening Date & time], [Closing Date & time], "
                                     "[Shift], [Opening Volume], [deliveries], [Metered Sales], [Manual Adjust], "
                                     "[Calculated Inventory], [Physical Inventory], [Water Height], [variance]) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {productId, date(r.OpeningDate), date(r.ClosingDate), r.Shift, r.OpeningVolume, r.Deliveries,
                       r.MeteredSales, r.ManualAdjust, r.CalculatedInventory, r.PhysicalInventory, r.ProductWaterHeight,
                       r.Variance});
    });
}

void SaveTankLeakTestData(const TankLeakTestRecord &r)
{
    const std::optional<qint64> found = lineThenTankKey(r, &WriteTankLeakTestLine);
    if (!found)
        return;
    const qint64 tankId = *found;
    // Bound as text in both the check and the insert, so the key is compared in the form in which
    // it is stored.
    const QString reportType = QString::number(r.ReportType);
    WriterUnit::run(QStringLiteral("SaveTankLeakTestData"), [&](WriterUnit &u) {
        if (u.exists(QStringLiteral("SELECT 1 FROM [Tank Leak Test Compliance Data] WHERE [Tank ID] = ? "
                                    "AND [Date & time] >= ? AND [Date & time] < ? AND [Report Type] = ?"),
                     QVariantList{tankId} + minuteRange(r.TestDate) + QVariantList{reportType}))
            return true;
        if (u.failed())
            return false;
        return u.exec(QStringLiteral("INSERT INTO [Tank Leak Test Compliance Data] ([Tank ID], [Date & Time], "
                                     "[Report Type], [Duration], [Volume], [% Full Volume]) VALUES (?, ?, ?, ?, ?, ?)"),
                      {tankId, date(r.TestDate), reportType, r.Duration, r.Volume, r.PercentFullVolume});
    });
}
}
