// Tank configuration, labels, product codes, limits, coefficients, densities and profiles.
#include "TankConfigDecoders.h"
#include "DecodeLog.h"
#include "CaptureLines.h"
#include "ConsoleSetupModel.h"
#include "DecodingContext.h"
#include "InventoryDecoders.h"
#include "InventoryRecord.h"
#include "SiteSetupRecord.h"
#include "TankSetupArrays.h"
#include "TankSetupRecord.h"
#include "TankSetupWriter.h"
#include "utilities.h"
#include <cmath>

namespace decoders {
namespace tank {
namespace {
namespace u = utilities;
namespace sel = dbutil::TankSetupSelector;

bool atRecordEnd(const QByteArray &reply, qint32 pos, qint32 end)
{
    // One '&' is enough to stop, and the end position itself no longer belongs to the data.
    return u::CharCodeAt(reply, pos) == '&' || pos >= end;
}

// Per-tank arrays take tank numbers 0..32; any other ends the decoding.
int slot(int tank)
{
    if (tank < 0 || tank > 32) throw u::FieldError("tank number out of range");
    return tank;
}

// The tank's entry of the capture (tank n is entry n - 1).
TankSetupRecord &capture(int tank)
{
    // Tank 0 passes slot but is refused here, because its entry would be -1.
    if (tank < 1 || tank > 33) throw u::FieldError("tank number out of range");
    return TankSetupCapture()[tank - 1];
}

// Records of tank number (2 digits) and one value of eight hex digits.
template <class F>
void eachSingle(const QByteArray &reply, qint32 endPosition, F perRecord)
{
    try {
        for (qint32 pos = 18; !atRecordEnd(reply, pos, endPosition);) {
            qint16 tank = 0;
            double value = 0;
            pos += u::ReadIntField(reply, pos, 2, tank);
            pos += u::ReadHexSingle(reply, pos, value);
            InventoryRecord r;
            r.TankNumber = tank;
            // Called only when both fields have been read, with a fresh record for each tank, so
            // no value carries over from the tank before. A raise inside the callback lands in the
            // trap below and ends the loop as a bad field does.
            perRecord(r, value);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}
} // namespace

qint32 WholeNumber(double value)
{
    const double r = std::nearbyint(value);
    // The condition is written as a negation so that NaN, which fails every comparison, raises as
    // well and never reaches the conversion to an integer.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw u::FieldError("overflow");
    return qint32(r);
}

qint16 PercentOf(double part, qint32 whole)
{
    // Keeps the division away from a capacity that is zero or not yet known.
    if (whole <= 0) return 0;
    // Rounded with halves to the even neighbour: 2500 of 10000 gives 25, and 1 of 8 (12.5) gives
    // 12.
    const double r = std::nearbyint(part / whole * 100);
    if (!(r >= -32768.0 && r <= 32767.0)) throw u::FieldError("overflow");
    return qint16(r);
}

void ParseTankConfiguration(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    try {
        int highest = 0;
        for (qint32 pos = 18; !atRecordEnd(reply, pos, endPosition);) {
            qint16 tank = 0, inUse = 0;
            pos += u::ReadIntField(reply, pos, 2, tank);
            pos += u::ReadIntField(reply, pos, 1, inUse);
            // The tank count is at most 32, with or without the display flag.
            slot(tank);
            InventoryRecord r;
            r.TankNumber = tank;
            // The stored flag is 2 for a tank in use and 1 for one that is not; 0 is not written
            // here.
            r.ActiveFlag = inUse != 0 ? 2 : 1;
            // This tracks the highest number in use and not how many tanks are in use: with tanks
            // 1, 2 and 5 in use the count becomes 5.
            if (inUse != 0 && tank > highest) highest = tank;
            dbutil::SaveTankSetup(sel::ActiveFlag, r);
            if (displayFlag) TankSetupArrays().TankActiveFlag[slot(tank)] = inUse == 1 ? 2 : 1;
        }
        // Reached only when all records were read. After an error the site keeps its former count,
        // while the flags already saved stay saved.
        CurrentSite().TankCount = highest;
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseTankProductLabels(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    try {
        for (qint32 pos = 18; !atRecordEnd(reply, pos, endPosition);) {
            qint16 tank = 0;
            InventoryRecord r;
            pos += u::ReadIntField(reply, pos, 2, tank);
            pos += u::ReadTextField(reply, pos, 20, r.Label);
            r.TankNumber = tank;
            // The save comes before the range checks of slot and capture, so a raise from those
            // ends the loop with this record already handed to the writer.
            dbutil::SaveTankSetup(sel::Label, r);
            if (displayFlag) TankSetupArrays().TankLabel[slot(tank)] = r.Label;
            capture(tank).Label = r.Label;
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseTankProductCodes(const QByteArray &reply, qint32 endPosition)
{
    try {
        for (qint32 pos = 18; !atRecordEnd(reply, pos, endPosition);) {
            qint16 tank = 0;
            InventoryRecord r;
            pos += u::ReadIntField(reply, pos, 2, tank);
            // The code goes to the writer alone; neither the set-up arrays nor the capture receive
            // it.
            pos += u::ReadTextField(reply, pos, 1, r.ProductCode);
            r.TankNumber = tank;
            dbutil::SaveTankSetup(sel::ProductCode, r);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseTankLimits(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    eachSingle(reply, endPosition, [&](InventoryRecord &r, double v) {
        TankSetupArrayTable &a = TankSetupArrays();
        TankLimitMembers &lim = consoleSetupModel().tankLimits;
        const int t = r.TankNumber;
        // The replies share one layout, and the function code decides which limit the value is. In
        // each case the writer comes first, then the screen array if the display flag is set, then
        // the capture regardless of the flag.
        switch (functionCode) {
        case 0x04:
            r.Capacity = v;
            dbutil::SaveTankSetup(sel::Capacity, r);
            if (displayFlag) a.TankCapacity[slot(t)] = v;
            capture(t).Capacity = v;
            // The rounded capacity is the base of the delivery percentage below and of the leak
            // test minimum percentages in TankSetupDecoders.cpp, so capacities have to be decoded
            // before those replies.
            lim.TankCapacityWhole[slot(t)] = WholeNumber(v);
            break;
        case 0x07:
            r.Diameter = v;
            dbutil::SaveTankSetup(sel::Diameter, r);
            if (displayFlag) a.TankDiameter[slot(t)] = v;
            capture(t).Diameter = v;
            break;
        case 0x21:
            r.LowProduct = v;
            dbutil::SaveTankSetup(sel::LowProduct, r);
            if (displayFlag) a.TankLowProduct[slot(t)] = v;
            capture(t).LowProduct = v;
            lim.TankLowProductWhole[slot(t)] = WholeNumber(v);
            break;
        case 0x22:
            r.HighProduct = v;
            dbutil::SaveTankSetup(sel::HighProduct, r);
            if (displayFlag) a.TankHighProduct[slot(t)] = v;
            capture(t).HighProduct = v;
            break;
        case 0x23:
            r.OverfillLimit = v;
            dbutil::SaveTankSetup(sel::OverfillLimit, r);
            if (displayFlag) a.TankOverfillLimit[slot(t)] = v;
            capture(t).OverfillLimit = v;
            break;
        case 0x28:
            r.MaxProduct = v;
            dbutil::SaveTankSetup(sel::MaxProduct, r);
            if (displayFlag) a.TankMaxProduct[slot(t)] = v;
            capture(t).MaxProduct = v;
            lim.TankMaxProductWhole[slot(t)] = WholeNumber(v);
            break;
        case 0x29:
            r.DeliveryLimit = v;
            dbutil::SaveTankSetup(sel::DeliveryLimit, r);
            if (displayFlag) a.TankDeliveryLimit[slot(t)] = v;
            capture(t).DeliveryLimit = v;
            lim.TankDeliveryLimitWhole[slot(t)] = WholeNumber(v);
            // A delivery limit of 1500 with a capacity of 10000 gives 15. Without a capacity the
            // result is 0, and a capacity that arrives later does not recompute it. The plain
            // index t is in range because slot has checked it just above.
            lim.TankDeliveryNeededPercent[t] =
                PercentOf(lim.TankDeliveryLimitWhole[t], lim.TankCapacityWhole[t]);
            break;
        // With another code the records are still walked through, but nothing is stored.
        default:
            break;
        }
    });
}

void ParseThermalCoefficients(const QByteArray &reply, qint32 endPosition)
{
    eachSingle(reply, endPosition, [](InventoryRecord &r, double v) {
        // Here the array comes first, so a tank number above 32 raises before anything is saved.
        TankSetupArrays().TankThermalCoefficient[slot(r.TankNumber)] = v;
        r.ThermalCoefficient = v;
        dbutil::SaveTankSetup(sel::ThermalCoefficient, r);
        capture(r.TankNumber).ThermalCoefficient = v;
    });
}

void ParseEnteredDensities(const QByteArray &reply, qint32 endPosition)
{
    eachSingle(reply, endPosition, [](InventoryRecord &r, double v) {
        r.EnteredDensity = v;
        // The live inventory is updated before the set-up is saved and the capture filled, so it
        // already has the density if a later step raises.
        StoreLiveInventory(r);
        dbutil::SaveTankSetup(sel::EnteredDensity, r);
        capture(r.TankNumber).EnteredDensity = v;
    });
}

void ParseTankProfiles(const QByteArray &reply, qint32 endPosition)
{
    try {
        for (qint32 pos = 18; !atRecordEnd(reply, pos, endPosition);) {
            qint16 tank = 0, profile = 0;
            pos += u::ReadIntValField(reply, pos, 2, tank);
            pos += u::ReadIntValField(reply, pos, 2, profile);
            // The slot check stands before the save, so a tank number out of range never reaches
            // the writer.
            TankSetupArrays().TankProfile[slot(tank)] = profile;
            InventoryRecord r;
            r.TankNumber = tank;
            r.Profile = profile;
            dbutil::SaveTankSetup(sel::Profile, r);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ClearTankSetupArray()
{
    TankSetupCaptureTable &table = TankSetupCapture();
    // Entry i belongs to tank i + 1, the same shift that capture uses, while the partners in
    // ManifoldedWith are indexed from 1 by their tank number.
    for (int i = 0; i <= 31; ++i) {
        TankSetupRecord &e = table[i];
        e.TankNumber = i + 1;
        e.Label.clear();
        e.Spare.clear();
        e.Capacity = e.Diameter = e.MaxProduct = e.HighProduct = e.OverfillLimit = e.DeliveryLimit = e.LowProduct = 0;
        for (int p = 1; p <= 32; ++p) e.ManifoldedWith[p] = 0;
    }
}

bool WriteTankSetupFile()
{
    // The dbutil qualifier is essential: without it the name would mean this very function, which
    // would call itself without end.
    return dbutil::WriteTankSetupFile();
}

}
}
