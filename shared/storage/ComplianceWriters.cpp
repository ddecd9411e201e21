/*
 * Records test and status results of lines and sensors on two separate paths chosen by the storage
 * mode of the decoding context: a text line and a database row. Where both apply, the line goes
 * out first and without a duplicate check, so a repeated reply can repeat a line but not its row.
 * The row path finds the device key, then lets a WriterUnit look for a matching row within the
 * same minute and insert one if there is none. A stored row is never updated here.
 */
#include "ComplianceWriters.h"
#include "CaptureLines.h"
#include "DecodingContext.h"
#include "SiteSetupRecord.h"
#include "WriterUnit.h"
#include "ombrixdb.h"

using StoreValues::date;
using StoreValues::minuteRange;

namespace dbutil {
void SaveLineLeakTestResult(const LineLeakTestRecord &r)
{
    const parser::DecodingContext &ctx = parser::context();
    if (ctx.storesCaptureLines())
        WriteLineLeakTestLine(r);
    if (!ctx.storesRows())
        return;
    // A failed key lookup ends the row path only; the capture line has already been handed over.
    bool ok = false;
    const qint64 key = ombrixdb::GetLineID(ctx.ParseSiteID, r.LineType, r.LineNumber, &ok);
    if (!ok)
        return;
    // The test type is compared and stored as text, and the same string serves both statements so
    // that a stored row is found again.
    const QString testType = QString::number(r.TestType);
    // The body returns true when the work is done, which includes finding the row already there,
    // and false when a statement failed.
    WriterUnit::run(QStringLiteral("SaveLineLeakTestResult"), [&](WriterUnit &u) {
        // The values must follow the order of the question marks: key, start and end of the
        // minute, test type. The end is exclusive, so a test at 14:06:00 does not match one at
        // 14:05:59.
        if (u.exists(QStringLiteral("SELECT 1 FROM [Line Leak Test Compliance Data] WHERE [Line ID] = ? "
                                    "AND [Date & time] >= ? AND [Date & time] < ? AND [Test Type] = ?"),
                     QVariantList{key} + minuteRange(r.TestDate) + QVariantList{testType}))
            return true;
        // A false from exists can mean either no row or a failed query; this check keeps a failed
        // query from leading to an insert.
        if (u.failed())
            return false;
        return u.exec(QStringLiteral("INSERT INTO [Line Leak Test Compliance Data] ([Line ID], [Date & Time], [Test Type]) "
                                     "VALUES (?, ?, ?)"),
                      {key, date(r.TestDate), testType});
    });
}

void SaveZorvSumpLeakTestResult(const ZorvSumpLeakTestRecord &r)
{
    const parser::DecodingContext &ctx = parser::context();
    if (ctx.storesCaptureLines())
        WriteZorvSumpTestLine(r);
    if (!ctx.storesRows())
        return;
    bool ok = false;
    // Sensors are keyed by type and number together; the type is fixed at 28 because the record
    // brings only a number.
    const qint64 key = ombrixdb::GetSensorID(ctx.ParseSiteID, 28, r.SensorNumber, &ok);
    if (!ok)
        return;
    const QDateTime d = date(r.TestDate);
    // Seconds are dropped before both the search and the insert, so 14:05:37 is stored as
    // 14:05:00. The other two writers keep the time that date() returns.
    const QDateTime when(d.date(), QTime(d.time().hour(), d.time().minute()));
    WriterUnit::run(QStringLiteral("SaveZorvSumpLeakTestResult"), [&](WriterUnit &u) {
        if (u.exists(QStringLiteral("SELECT 1 FROM [Zorv Sump Leak Test Compliance Data] WHERE [Sensor ID] = ? "
                                    "AND [Date & time] >= ? AND [Date & time] < ?"),
                     QVariantList{key} + minuteRange(when)))
            return true;
        if (u.failed())
            return false;
        return u.exec(QStringLiteral("INSERT INTO [Zorv Sump Leak Test Compliance Data] ([Sensor ID], [Date & Time], "
                                     "[Start Height], [Start Temp], [End Height], [End Temp], [Duration Mins]) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {key, when, r.StartHeight, r.StartTemperature, r.EndHeight, r.EndTemperature, r.DurationMinutes});
    });
}

void SaveSensorStatus(const SensorStatusRecord &r)
{
    // Both settings must be 0 to skip the record, and the skip covers the capture line as well as
    // the row.
    if (CurrentSite().CollectSensorTest == 0 && CurrentSite().CollectCompliance == 0)
        return;
    const parser::DecodingContext &ctx = parser::context();
    if (ctx.storesCaptureLines())
        WriteSensorStatusLine(r);
    if (!ctx.storesRows())
        return;
    bool ok = false;
    const qint64 key = ombrixdb::GetSensorID(ctx.ParseSiteID, r.SensorType, r.SensorNumber, &ok);
    if (!ok)
        return;
    // One four-digit text is used for search and insert. Since the status is part of the match,
    // two different statuses of a sensor within one minute give two rows.
    const QString status = StoreValues::fourDigits(r.SensorStatus);
    WriterUnit::run(QStringLiteral("SaveSensorStatus"), [&](WriterUnit &u) {
        if (u.exists(QStringLiteral("SELECT 1 FROM [Sensor Test Compliance Data] WHERE [Sensor ID] = ? "
                                    "AND [Date & time] >= ? AND [Date & time] < ? AND [Sensor Status] = ?"),
                     QVariantList{key} + minuteRange(r.StatusDate) + QVariantList{status}))
            return true;
        if (u.failed())
            return false;
        return u.exec(QStringLiteral("INSERT INTO [Sensor Test Compliance Data] ([Sensor ID], [Date & Time], [Sensor Status]) "
                                     "VALUES (?, ?, ?)"),
                      {key, date(r.StatusDate), status});
    });
}
}
