// Dispenser hose set-up (iV49, iV4A) and Zorv sump leak tests (i319).
#include "CaptureScope.h"
#include "DecodeLog.h"
#include "ComplianceWriters.h"
#include "RecordCursor.h"
#include "ReplyTables.h"
#include "SensorDeviceDecoders.h"
#include "SetupTableWriters.h"
#include "TestRecords.h"
#include <QList>

namespace decoders {
namespace modParseISD {

// Records "01" "NOZZLE 1  " (label id, label of 10 characters). The whole list is read before the
// table changes: a damaged reply leaves the table and its rows as they were; labels beyond the
// table's ten are not kept.
void ParseHoseLabels(const QByteArray &reply, qint32 endPosition)
{
    try {
        QList<HoseLabelEntry> read;
        if (utilities::CharCodeAt(reply, 18) != '&' && endPosition > 18) {
            RecordCursor c(reply, 18, endPosition);
            do {
                HoseLabelEntry e;
                e.HoseLabelID = c.dec(2);
                e.HoseLabel = QString::fromLatin1(c.text(10));
                read.append(e);
            } while (!c.atEnd());
        }
        ClearHoseLabelList();
        HoseLabelTable &table = HoseLabelList();
        for (int i = 0; i < read.size() && i + 1 < int(table.size()); ++i) table[i + 1] = read[i];
        dbutil::SaveHoseLabels();
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// Records "01" "01" "02" "03" "01" (hose, MFP, VFP, AFM and label ids, two hex digits each).
void ParseHoses(const QByteArray &reply, qint32 endPosition)
{
    using F = Field<HoseEntry>;
    static const F layout[] = {
        {F::Hex, 2, &HoseEntry::HoseID}, {F::Hex, 2, &HoseEntry::MFPID}, {F::Hex, 2, &HoseEntry::VFPID},
        {F::Hex, 2, &HoseEntry::AFMID},  {F::Hex, 2, &HoseEntry::HoseLabelID},
    };
    try {
        QList<HoseEntry> read;
        if (utilities::CharCodeAt(reply, 18) != '&' && endPosition > 18) {
            RecordCursor c(reply, 18, endPosition);
            do {
                HoseEntry e;
                readRecord(c, e, layout);
                read.append(e);
            } while (!c.atEnd());
        }
        ClearHoseList();
        HoseTable &table = HoseList();
        for (int i = 0; i < read.size() && i + 1 < int(table.size()); ++i) table[i + 1] = read[i];
        dbutil::SaveHoses();
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}

namespace modMiscParsing {

// Per sensor "01" "01" (sensor, test count in hex), then per test "0512310200" "05" and singles:
// start height, start temperature, end height, end temperature, duration in minutes.
void ParseZorvSumpLeakTests(const QByteArray &reply, qint32 endPosition)
{
    try {
        CaptureScope capture(CaptureFiles::mst);
        RecordCursor c(reply, 18, endPosition);
        ZorvSumpLeakTestRecord r;
        using Z = ZorvSumpLeakTestRecord;
        const auto values = {&Z::StartHeight, &Z::StartTemperature, &Z::EndHeight, &Z::EndTemperature, &Z::DurationMinutes};
        while (!c.atEnd()) {
            const int sensor = c.dec(2);
            const int t = c.hex(2);
            for (int i = 0; i < t; ++i) {
                // Each test starts fresh: a value it does not report is -1.
                r.reset();
                r.SensorNumber = sensor;
                for (double Z::*v : values) r.*v = -1;
                r.TestDate = c.date();
                c.singles(c.dec(2), r, values);
                dbutil::SaveZorvSumpLeakTestResult(r);
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}
}
