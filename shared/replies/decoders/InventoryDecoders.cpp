// Inventory (i201), mass and density inventory (i214, i234), tank status (i205) and the live values.
#include "InventoryDecoders.h"
#include "DecodeLog.h"
#include "CaptureScope.h"
#include "CaptureLines.h"
#include "ConsoleSetupModel.h"
#include "DecodingContext.h"
#include "InventoryRows.h"
#include "RecordCursor.h"
#include "ReplyTables.h"
#include <map>

namespace decoders {
namespace tank {
namespace {

struct KeptReading {
    QDateTime replyDate;
    double mass = 0, density = 0, tcDensity = 0;
};

// (site, tank) -> the last reading of that site's tank.
std::map<std::pair<qint32, int>, KeptReading> &keptReadings()
{
    static std::map<std::pair<qint32, int>, KeptReading> kept;
    return kept;
}

enum class MassDensityKind { i214, i234 };

// i214 record: "01" "A" "0000" "06" then six singles: volume, mass, density, height, water height,
// temperature (i234: a seventh, TC density); values after those are skipped.
void parseMassDensity(MassDensityKind kind, bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    try {
        CaptureScope capture(CaptureFiles::mdi);
        RecordCursor c(reply, 18, endPosition);
        InventoryRecord r;
        while (!c.atEnd()) {
            r.TankNumber = checkedTank(c.dec(2));
            c.skip(1);   // product code
            c.hexStatus(4); // status, not used
            const int n = c.hex(2);
            r.Volume = r.Mass = r.Density = r.Height = r.WaterHeight = r.Temperature = r.TCDensity = -1;
            if (kind == MassDensityKind::i214)
                c.singles(n, r, {&InventoryRecord::Volume, &InventoryRecord::Mass, &InventoryRecord::Density,
                                 &InventoryRecord::Height, &InventoryRecord::WaterHeight, &InventoryRecord::Temperature});
            else
                c.singles(n, r, {&InventoryRecord::Volume, &InventoryRecord::Mass, &InventoryRecord::Density,
                                 &InventoryRecord::Height, &InventoryRecord::WaterHeight, &InventoryRecord::Temperature,
                                 &InventoryRecord::TCDensity});
            if (n >= 5 && r.WaterHeight < 0) r.WaterHeight = 0;

            MassDensityReadingTable &md = MassDensityReadings();
            md.Mass[r.TankNumber] = r.Mass;
            md.Density[r.TankNumber] = r.Density;
            KeptReading &k = keptReadings()[{parser::ParseSiteID(), r.TankNumber}];
            k.replyDate = parser::ResponseDate();
            k.mass = r.Mass;
            k.density = r.Density;
            if (kind == MassDensityKind::i234) {
                md.TCDensity[r.TankNumber] = r.TCDensity;
                k.tcDensity = r.TCDensity;
            } else {
                k.tcDensity = 0; // i214 carries no TC density: the row takes this reply's density
            }

            if (parser::context().storesCaptureLines()
                && (r.Mass > 0 || r.Density > 0 || r.Height > 0 || r.WaterHeight > 0 || r.Temperature > 0))
                dbutil::WriteMassDensityInventoryLine(r);
            if (displayFlag) StoreLiveInventory(r);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

} // namespace

LiveTankValueTable &LiveTankValues()
{
    static LiveTankValueTable values;
    return values;
}

void StoreLiveInventory(const InventoryRecord &r)
{
    const int t = r.TankNumber;
    if (t < 0 || t > 32) return;
    LiveTankValueTable &v = LiveTankValues();
    if (r.EnteredDensity != 0) v.EnteredDensity[t] = r.EnteredDensity;
    if (r.Density != 0) {
        v.Volume[t] = r.Volume;
        v.Mass[t] = r.Mass;
        v.Density[t] = r.Density;
        v.Height[t] = r.Height;
        v.WaterHeight[t] = r.WaterHeight;
        v.Temperature[t] = r.Temperature;
    }
    if (r.Volume != 0) {
        v.Volume[t] = r.Volume;
        v.TCVolume[t] = r.TCVolume;
        v.Ullage[t] = r.Ullage;
        v.Height[t] = r.Height;
        v.WaterHeight[t] = r.WaterHeight;
        v.Temperature[t] = r.Temperature;
        v.WaterVolume[t] = r.WaterVolume;
    }
    if (r.TCDensity > 0) v.TCDensity[t] = r.TCDensity;
}

void SelectMassDensityReadings(int tankNumber)
{
    if (tankNumber < 0 || tankNumber > 32) return;
    MassDensityReadingTable &md = MassDensityReadings();
    md.Mass[tankNumber] = md.Density[tankNumber] = md.TCDensity[tankNumber] = 0;
    const auto it = keptReadings().find({parser::ParseSiteID(), tankNumber});
    if (it == keptReadings().end()) return;
    const qint64 age = it->second.replyDate.secsTo(parser::ResponseDate());
    if (age < 0 || age > kMassDensityPairingSecs) return;
    md.Mass[tankNumber] = it->second.mass;
    md.Density[tankNumber] = it->second.density;
    md.TCDensity[tankNumber] = it->second.tcDensity;
}

void ResetMassDensityReadings()
{
    keptReadings().clear();
    MassDensityReadings() = MassDensityReadingTable{};
}

// i201 record: "01" "A" "0002" "07" then singles: volume, TC volume, ullage, height, water height,
//              temperature, water volume ("3F800000" ...); values after the seventh are skipped.
void ParseInventoryReport(bool displayFlag, qint16, const QByteArray &reply, qint32 endPosition)
{
    // The tanks go to the writer together, also those read before a damaged record.
    dbutil::InventoryRows rows;
    try {
        CaptureScope capture(CaptureFiles::inv);
        RecordCursor c(reply, 18, endPosition);
        InventoryRecord r;
        while (!c.atEnd()) {
            r.TankNumber = checkedTank(c.dec(2));
            c.skip(1); // product code
            const int status = c.hexStatus(4);
            const int n = c.hex(2);
            // Bit 1 of the status: a leak test runs on the tank.
            // (the binary text of the status gives all zeros for a negative number)
            consoleSetupModel().tankSetup.TankTestSchedule[r.TankNumber].TestRunning = qint16(status >= 0 ? (status >> 1) & 1 : 0);

            r.Volume = r.TCVolume = r.Ullage = r.Height = r.WaterHeight = r.Temperature = r.WaterVolume = -1;
            c.singles(n, r, {&InventoryRecord::Volume, &InventoryRecord::TCVolume, &InventoryRecord::Ullage,
                             &InventoryRecord::Height, &InventoryRecord::WaterHeight, &InventoryRecord::Temperature,
                             &InventoryRecord::WaterVolume});
            if (n >= 5 && r.WaterHeight < 0) r.WaterHeight = 0;

            if (r.Volume > 0 || r.TCVolume > 0 || r.Ullage > 0 || r.Height > 0 || r.WaterHeight > 0
                || r.Temperature > 0 || r.WaterVolume > 0) {
                SelectMassDensityReadings(r.TankNumber);
                rows.add(r);
            }
            if (displayFlag) StoreLiveInventory(r);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
    rows.store();
}

void ParseMassDensityInventoryReport(bool displayFlag, qint16, const QByteArray &reply, qint32 endPosition)
{
    parseMassDensity(MassDensityKind::i214, displayFlag, reply, endPosition);
}

void ParseMassDensityInventoryReport234(bool displayFlag, qint16, const QByteArray &reply, qint32 endPosition)
{
    parseMassDensity(MassDensityKind::i234, displayFlag, reply, endPosition);
}

// i205 record: "01" "02" "05" "07" (tank, code count, codes). Read to walk the reply only.
void ParseTankStatusReport(const QByteArray &reply, qint32 endPosition)
{
    try {
        RecordCursor c(reply, 18, endPosition);
        while (!c.atEnd()) {
            checkedTank(c.dec(2));
            const int n = c.dec(2);
            for (int i = 0; i < n; ++i) c.dec(2);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}
}
