/*
 * Writes product, tanker load and labelled sensor rows, and turns data kinds into names and back.
 * Tanker loads are insert-only, while a sensor row is updated when it exists. A sensor also marks
 * its type on the current site, both in the record in memory and in [Site Setup]. Kind names come
 * from a built-in table first and from the CustomCommands table otherwise.
 */
#include "ProductWriters.h"
#include "TankRowKey.h"
#include "CaptureLines.h"
#include "DecodingContext.h"
#include "OmbrixADODB.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "WriterUnit.h"
#include "ombrixdb.h"

namespace dbutil {
void SaveProductSetup(qint32 siteId, int productNumber, const QString &label)
{
    // A 30-character label loses its last six characters; one of 24 or fewer is stored whole.
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("INSERT INTO [Product Setup Information] ([Site ID], [Product Number], "
                                                "[Label]) VALUES (?, ?, ?)"),
                                 {siteId, productNumber, label.left(24)});
}

void SaveTankerLoadData(const TankerLoadRecord &r)
{
    const std::optional<qint64> found = lineThenTankKey(r, &WriteTankerLoadLine);
    if (!found)
        return;
    const qint64 key = *found;
    WriterUnit::run(QStringLiteral("SaveTankerLoadData"), [&](WriterUnit &u) {
        // A load already stored for this tank and start minute counts as done and is not updated.
        if (u.exists(QStringLiteral("SELECT 1 FROM [Tanker Load Data] WHERE [TankID] = ? AND [StartDate] >= ? "
                                    "AND [StartDate] < ?"),
                     QVariantList{key} + StoreValues::minuteRange(r.StartDate)))
            return true;
        if (u.failed())
            return false;
        return u.exec(QStringLiteral("INSERT INTO [Tanker Load Data] (TankID, StartDate, startVolume, StartTCVolume, "
                                     "StartTemp, EndDate, endVolume, EndTCVolume, EndTemp, Total, TotalTC) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {key, StoreValues::date(r.StartDate), r.StartVolume, r.StartTCVolume, r.StartTemp,
                       StoreValues::date(r.EndDate), r.EndVolume, r.EndTCVolume, r.EndTemp, r.Total, r.TotalTC});
    });
}

void SaveSensorSetupWithLabel(const DeviceRecord &r)
{
    const parser::DecodingContext &ctx = parser::context();
    if (!ctx.storesRows())
        return;
    const qint32 site = ctx.ParseSiteID;
    bool ok = false;
    const qint64 key = ombrixdb::GetSensorID(site, r.DeviceType, r.DeviceNumber, &ok);
    // A failed key lookup skips only the sensor's row; the site's flag further down is still set.
    if (ok) {
        bool inserted = false;
        WriterUnit::run(QStringLiteral("SaveSensorSetupWithLabel"), [&](WriterUnit &u) {
            // The variable outlives the unit body, so it is cleared at the start of each run and
            // can only report an insert made by that run.
            inserted = false;
            if (u.exists(QStringLiteral("SELECT 1 FROM [Sensor Setup Information] WHERE [Site ID] = ? AND [Sensor ID] = ?"),
                         {site, key}))
                return u.exec(QStringLiteral("UPDATE [Sensor Setup Information] SET [Sensor Number] = ?, [Label] = ?, "
                                             "[Type] = ? WHERE [Site ID] = ? AND [Sensor ID] = ?"),
                              {r.DeviceNumber, r.Label, r.DeviceType, site, key});
            if (u.failed())
                return false;
            inserted = u.exec(QStringLiteral("INSERT INTO [Sensor Setup Information] ([Site ID], [Sensor Number], "
                                             "[Label], [Type]) VALUES (?, ?, ?, ?)"),
                              {site, r.DeviceNumber, r.Label, r.DeviceType});
            return inserted;
        });
        // The key cache does not know the new row yet. It is marked as not loaded, and the lookup,
        // whose result is dropped, makes it load again. This comes after the unit because a cache
        // load must not run inside one.
        if (inserted) {
            ombrixdb::MarkNotLoaded(ombrixdb::KeyCache::Sensor);
            ombrixdb::GetSensorID(site, r.DeviceType, r.DeviceNumber);
        }
    }
    SiteSetupRecord &s = CurrentSite();
    const char *column = nullptr;
    // The record and the column get the same -1, so memory and table agree. Device type 8, for
    // example, sets TwoWire, after which HasTwoWireSensors returns true. A type without a case
    // leaves column null and updates nothing.
    switch (r.DeviceType) {
    case 3: s.Liquid = -1; column = "[Liquid]"; break;
    case 4: s.Vapor = -1; column = "[Vapor]"; break;
    case 7: s.Groundwater = -1; column = "[Groundwater]"; break;
    case 8: s.TwoWire = -1; column = "[2-Wire]"; break;
    case 12: s.ThreeWire = -1; column = "[3-Wire]"; break;
    case 13: s.Universal = -1; column = "[Universal]"; break;
    default: break;
    }
    // A column name cannot be a bound parameter, so it is put into the text, always from one of
    // the literals above.
    if (column)
        OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Site Setup] SET %1 = -1 WHERE [Site ID] = ?")
                                         .arg(QString::fromLatin1(column)),
                                     {site});
}

QString GetDataTypeLabel(const QVariant &dataKind)
{
    // Null counts as kind 0, and so does a value that does not convert to a number, because toInt
    // then gives 0.
    const int kind = dataKind.isNull() ? 0 : dataKind.toInt();
    // Pairs of data kind and string table number. Kinds 1 and 14 share text 752. A kind missing
    // here, such as 13, falls through to the custom commands.
    static const struct {
        int kind;
        int text;
    } labels[] = {{0, 751}, {1, 752}, {14, 752}, {2, 753}, {3, 754}, {4, 755}, {5, 756}, {6, 757}, {7, 758},
                  {8, 759}, {9, 760}, {10, 761}, {11, 4743}, {12, 5083}, {15, 3705}, {16, 6102}, {23, 6173}};
    for (const auto &l : labels)
        if (l.kind == kind)
            return StringTable::text(l.text);
    return GetCustomCommandName(kind);
}

int GetCustomCommandDataType(const QString &name)
{
    // A failed query gives 0 just like an unknown name. If several rows match, the first one
    // returned counts.
    Recordset rs;
    if (!OmbrixADODB::ExecuteSQL(QStringLiteral("SELECT DataType FROM CustomCommands WHERE Command_Name = ?"),
                                 OmbrixADODB::MainConnection(), &rs, {name})
        || rs.eof())
        return 0;
    return int(rs.integer(QStringLiteral("DataType")));
}

QString GetCustomCommandName(int dataKind)
{
    Recordset rs;
    // A failed query and an unknown kind both give an empty string, which GetDataTypeLabel passes
    // on as its label.
    if (!OmbrixADODB::ExecuteSQL(QStringLiteral("SELECT Command_Name FROM CustomCommands WHERE DataType = ?"),
                                 OmbrixADODB::MainConnection(), &rs, {dataKind})
        || rs.eof())
        return QString();
    return rs.text(QStringLiteral("Command_Name"));
}
}
