#include "InventoryRows.h"
#include "TankRowKey.h"
#include "CaptureLines.h"
#include "DecodingContext.h"
#include "OmbrixADODB.h"
#include "ReplyTables.h"
#include "WriterUnit.h"
#include <QSet>

using StoreValues::date;
using StoreValues::minuteRange;

namespace dbutil {
namespace {
const QString &columns()
{
    static const QString text = QStringLiteral(
        "[Tank ID], [Date & time], [Inventory Type], [Volume], [Ullage], [TC Volume], [Height], "
        "[Water Volume], [Water Height], [Temperature], [Mass], [Density]");
    return text;
}

// A reply names each tank once or a few times: more rows than this are written one by one.
constexpr int kMostRowsTogether = 64;

// INSERT ... SELECT over the rows as a VALUES list, each row unless one of its tank is stored for
// the minute. The reply date, the inventory type and the minute are bound once. OR FAIL: a refused
// row ends the statement and keeps the rows added before it, so SQLite needs no statement journal
// (which spills to a temporary file for a reply's worth of pages); the rows written one by one
// after it then find those rows stored.
QString togetherStatement(int rows)
{
    QString values;
    for (int i = 0; i < rows; ++i)
        values += i == 0 ? QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return QStringLiteral("INSERT OR FAIL INTO [Inventory Data] (") + columns()
         + QStringLiteral(") SELECT v.column1, ?, ?, v.column2, v.column3, v.column4, v.column5, v.column6, v.column7, "
                          "v.column8, v.column9, v.column10 FROM (VALUES ")
         + values
         + QStringLiteral(") AS v WHERE NOT EXISTS (SELECT 1 FROM [Inventory Data] WHERE [Tank ID] = v.column1 "
                          "AND [Date & time] >= ? AND [Date & time] < ?)");
}
}

void InventoryRows::add(const InventoryRecord &r)
{
    const std::optional<qint64> found = lineThenTankKey(r, &WriteInventoryLine);
    if (!found)
        return;
    const qint64 tankId = *found;
    const parser::DecodingContext &ctx = parser::context();
    const MassDensityReadingTable &md = MassDensityReadings();
    const double mass = md.Mass[r.TankNumber];
    const double density = md.TCDensity[r.TankNumber] > 0 ? md.TCDensity[r.TankNumber] : md.Density[r.TankNumber];
    m_rows.append(Row{tankId, date(ctx.ResponseDate),
                      {r.Volume, r.Ullage, r.TCVolume, r.Height, r.WaterVolume, r.WaterHeight, r.Temperature, mass, density}});
}

void InventoryRows::store()
{
    QList<Row> rows;
    rows.swap(m_rows);
    if (rows.isEmpty())
        return;
    if (rows.size() > 1 && OmbrixADODB::TransactionDepth() > 0 && storeTogether(rows))
        return;
    for (const Row &row : rows)
        storeOne(row);
}

bool InventoryRows::storeOne(const Row &row)
{
    const std::array<double, 9> &v = row.values;
    return WriterUnit::insertUnlessPresent(
        QStringLiteral("SaveTankInventoryData"), QStringLiteral("[Inventory Data]"), columns(),
        {row.tankId, row.when, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]},
        QStringLiteral("[Tank ID] = ? AND [Date & time] >= ? AND [Date & time] < ?"),
        QVariantList{row.tankId} + minuteRange(row.when));
}

// False when the rows are not of one minute or the statement fails (then some of them may be stored).
bool InventoryRows::storeTogether(const QList<Row> &rows)
{
    const QDateTime when = rows.first().when;
    QSet<qint64> tanks;
    QVariantList params{when, 0};
    for (const Row &row : rows) {
        if (row.when != when)
            return false;
        if (tanks.contains(row.tankId))
            continue; // the first row of a tank stands; the next would find it stored
        tanks.insert(row.tankId);
        params << row.tankId;
        for (double value : row.values)
            params << value;
    }
    if (tanks.size() > kMostRowsTogether)
        return false;
    params << minuteRange(when);
    WriterUnit unit;
    return unit.exec(togetherStatement(int(tanks.size())), params);
}
}
