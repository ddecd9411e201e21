/*
 * Turns decoded records into comma-separated text: each value takes a fixed field form, the fields
 * are joined in a set order, and the line goes to CaptureFile. The writers of a single record
 * neither open nor close a file, so the caller must have the right one open first. The alarm
 * history, the current-alarm snapshot and the tank set-up open their own file through
 * CaptureFiles, fill it and close it. No heading line is written, so a field is known by its
 * position alone and a new or moved field shifts what a reader finds.
 */
#include "CaptureLines.h"
#include "CaptureFile.h"
#include "CaptureFiles.h"
#include "CaptureFormat.h"
#include "DecodingContext.h"
#include "DeviceType.h"
#include "SiteSetupRecord.h"
#include "TankSetupRecord.h"
#include <QStringList>

using dbutil::FormatRealColumn;
using dbutil::FormatSmallIntColumn;
using dbutil::FormatStatusColumn;
using namespace CaptureFormat;

namespace {
// A field may itself hold a comma: the text of DateTimeFields is one list element here but two
// fields in the line.
void write(const QStringList &fields) { CaptureFile::WriteLine(fields.join(QLatin1Char(','))); }

QStringList reals(std::initializer_list<double> values)
{
    QStringList out;
    for (double v : values)
        out << FormatRealColumn(v);
    return out;
}
}

namespace dbutil {
// The time comes from the reply being parsed, not from the record, so call this while that reply
// is still the current one. The line has 1 + 2 + 7 = 10 fields.
void WriteInventoryLine(const InventoryRecord &r)
{
    write(QStringList{FormatSmallIntColumn(r.TankNumber), DateTimeFields(parser::ResponseDate())}
          + reals({r.Volume, r.Ullage, r.TCVolume, r.Height, r.WaterVolume, r.WaterHeight, r.Temperature}));
}

// Takes the same record as WriteInventoryLine but leaves out ullage, corrected volume and water
// volume and ends with mass and density, which makes 1 + 2 + 6 = 9 fields.
void WriteMassDensityInventoryLine(const InventoryRecord &r)
{
    write(QStringList{FormatSmallIntColumn(r.TankNumber), DateTimeFields(parser::ResponseDate())}
          + reals({r.Volume, r.Height, r.WaterHeight, r.Temperature, r.Mass, r.Density}));
}

void WriteDeliveryLine(const DeliveryRecord &r)
{
    write(QStringList{FormatSmallIntColumn(r.TankNumber), DateTimeFields(r.StartDate), DateTimeFields(r.EndDate)}
          + reals({r.StartVolume, r.StartTCVolume, r.StartWaterHeight, r.StartTemperature, r.EndVolume, r.EndTCVolume,
                   r.EndWaterHeight, r.EndTemperature, r.StartHeight, r.EndHeight}));
}

// Mass and density pairs follow the heights, giving 1 + 4 + 12 = 17 fields against the 15 of
// WriteDeliveryLine.
void WriteMassDensityDeliveryLine(const MassDensityDeliveryRecord &r)
{
    write(QStringList{FormatSmallIntColumn(r.TankNumber), DateTimeFields(r.StartDate), DateTimeFields(r.EndDate)}
          + reals({r.StartVolume, r.StartWaterHeight, r.StartTemperature, r.EndVolume, r.EndWaterHeight,
                   r.EndTemperature, r.StartHeight, r.EndHeight, r.StartMass, r.EndMass, r.StartDensity, r.EndDensity}));
}

void WriteAdjDeliveryLine(const AdjustedDeliveryRecord &r)
{
    write(QStringList{FormatSmallIntColumn(r.TankNumber), DateTimeFields(r.StartDate), DateTimeFields(r.EndDate)}
          + reals({r.StartVolume, r.EndVolume, r.AdjustedDelivery, r.AdjustedTCVolume}));
}

// Only the first tank of the product is named, after the tank count. Tanks is indexed from 1.
void WriteDPXLine(const DPXRecord &r)
{
    write(QStringList{FormatSmallIntColumn(r.ProductNumber), FormatSmallIntColumn(r.ProductTankCount),
                      FormatSmallIntColumn(r.Tanks[1]), DateTimeFields(r.OpeningDate), DateTimeFields(r.ClosingDate)}
          + reals({r.OpeningVolume, r.Deliveries, r.MeteredSales, r.ManualAdjust, r.CalculatedInventory,
                   r.PhysicalInventory, r.ProductWaterHeight, r.Variance}));
}

// The closing 0.0 is a constant that fills the fourth number column; no record value stands behind
// it.
void WriteTankLeakTestLine(const TankLeakTestRecord &r)
{
    write(QStringList{FormatSmallIntColumn(r.TankNumber), DateTimeFields(r.TestDate), FormatSmallIntColumn(r.ReportType)}
          + reals({r.Duration, r.Volume, r.PercentFullVolume, 0.0}));
}

// Uses the zero-padded short forms instead of the 14-character one: a volume of 412.5 gives
// "000412" (half to even) and a temperature of 61.5 gives "061.5" with a point as separator.
void WriteTankerLoadLine(const TankerLoadRecord &r)
{
    write({FormatSmallIntColumn(r.TankNumber), DateTimeFields(r.StartDate), WholeSix(r.StartVolume),
           OneDecimal(r.StartTemp), DateTimeFields(r.EndDate), WholeSix(r.EndVolume), OneDecimal(r.EndTemp),
           WholeSix(r.Total), WholeSix(r.StartTCVolume), WholeSix(r.EndTCVolume), WholeSix(r.TotalTC)});
}

// The line carries the slot of the device type, while SaveLineLeakTestResult looks up its database
// key with the raw type.
void WriteLineLeakTestLine(const LineLeakTestRecord &r)
{
    write({FormatSmallIntColumn(r.LineNumber), DateTimeFields(r.TestDate),
           FormatSmallIntColumn(jqxhdr::GetDeviceTypeSlot(r.LineType)), FormatSmallIntColumn(r.TestType)});
}

void WriteSensorStatusLine(const SensorStatusRecord &r)
{
    write({FormatSmallIntColumn(jqxhdr::GetDeviceTypeSlot(r.SensorType)), FormatSmallIntColumn(r.SensorNumber),
           DateTimeFields(r.StatusDate), FormatStatusColumn(r.SensorStatus)});
}

// The sensor number takes the four-digit form here, so 3 becomes "0003" and not " 3" as in the
// other sensor line.
void WriteZorvSumpTestLine(const ZorvSumpLeakTestRecord &r)
{
    write(QStringList{FormatStatusColumn(r.SensorNumber), DateTimeFields(r.TestDate)}
          + reals({r.StartHeight, r.EndHeight, r.StartTemperature, r.EndTemperature, r.DurationMinutes}));
}

void WriteAlarmHistoryLines(int count, const AlarmArray &entries, bool historyFlag)
{
    Q_UNUSED(historyFlag);
    // Entry 0 is never written and entry 1 decides how the file is opened, so fewer than two
    // elements leave nothing to do and the file stays untouched.
    if (count < 1 || entries.size() <= 1)
        return;
    // The last valid index is size - 1: with 11 elements and a count of 20, entries 10 to 1 are
    // written.
    count = qMin(count, int(entries.size()) - 1);
    const bool opened = entries[1].IsPriority != 0 ? CaptureFiles::OpenNew(CaptureFiles::alh)
                                                   : CaptureFiles::OpenAppend(CaptureFiles::alh);
    if (!opened)
        return;
    // Runs downwards, so entry 1 ends up as the last line of the batch.
    for (int i = count; i >= 1; --i) {
        const AlarmRecord &a = entries[i];
        write({DateTimeFields(a.DateTime), FormatSmallIntColumn(a.Category), FormatSmallIntColumn(a.SensorCategory),
               FormatSmallIntColumn(a.AlarmType), FormatSmallIntColumn(a.DeviceNumber), FormatSmallIntColumn(a.State)});
    }
    CaptureFile::Close();
}

void WriteCurrentAlarmSnapshot(const QDateTime &responseDate)
{
    if (!CaptureFiles::OpenNew(CaptureFiles::als))
        return;
    // The date gives two fields and the literal five, the same seven as in an alarm history line.
    CaptureFile::WriteLine(DateTimeFields(responseDate) + QStringLiteral(", 0, 0, 0, 0, 0"));
    CaptureFile::Close();
}

// Uses plain numbers and General instead of the fixed-width forms, so a long site number is not
// cut to two characters.
void WriteShiftInventoryLine(const ShiftInventoryLine &r)
{
    const QStringList fields{QString::number(r.SiteID), QString::number(r.TankNumber), QString::number(r.ShiftNumber),
                             GeneralDateTime(r.Opening), GeneralDateTime(r.Closing), General(r.OpenVolume),
                             General(r.OpenUllage), General(r.OpenTCVolume), General(r.OpenHeight),
                             General(r.OpenWaterHeight), General(r.OpenTemperature), General(r.CloseVolume),
                             General(r.CloseUllage), General(r.CloseTCVolume), General(r.CloseHeight),
                             General(r.CloseWaterHeight), General(r.CloseTemperature), General(r.TotalShiftValue)};
    CaptureFile::WriteLine(fields.join(QLatin1Char(',')) + QStringLiteral("\r\n"));
}

bool WriteTankSetupFile()
{
    if (!CaptureFiles::OpenNew(CaptureFiles::tks))
        return false;
    // The limit of 32 bounds the table index below whatever count the site record holds; a
    // negative count gives an empty file and still returns true.
    const int count = qBound(0, CurrentSite().TankCount, 32);
    const TankSetupCaptureTable &table = TankSetupCapture();
    for (int n = 1; n <= count; ++n) {
        // The table is indexed from 0, while ManifoldedWith below is indexed from 1.
        const TankSetupRecord &t = table[n - 1];
        // The empty text keeps a column free between the low product limit and the thermal
        // coefficient; without it the later fields would move up by one.
        QStringList f{QString::number(t.TankNumber), t.Label, General(t.Capacity), General(t.Diameter),
                      General(t.MaxProduct), General(t.HighProduct), General(t.OverfillLimit), General(t.DeliveryLimit),
                      General(t.LowProduct), QString(), General(t.ThermalCoefficient), General(t.EnteredDensity)};
        // All 32 entries are written whatever the tank count, so a line has 12 + 32 = 44 fields.
        for (int m = 1; m <= 32; ++m)
            f << QString::number(t.ManifoldedWith[m]);
        CaptureFile::WriteLine(f.join(QLatin1Char(',')));
    }
    CaptureFile::Close();
    return true;
}
}
