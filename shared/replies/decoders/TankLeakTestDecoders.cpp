#include "TankLeakTestDecoders.h"
#include "DecodeLog.h"
#include "CaptureScope.h"
#include "HistoryWriters.h"
#include "RecordCursor.h"
#include "TankSetupArrays.h"
#include "TestRecords.h"
#include <cmath>

namespace decoders {
namespace tank {
namespace {

// Volume as a percentage of the tank's capacity (0 without a capacity; -1 without a volume).
double percentFull(int tank, double volume)
{
    if (volume == -1) return -1;
    const double capacity = TankSetupArrays().TankCapacity[checkedTank(tank)];
    return capacity > 0 ? volume / capacity * 100 : 0;
}

bool afterDateZero(const QDateTime &when) { return when > parser::zeroDate(); }

// A test date; ten zeros (an empty test slot) is the date 0, not a day of November 1999.
QDateTime testDate(RecordCursor &c)
{
    const QByteArray text = c.dateText();
    return text == "0000000000" ? parser::zeroDate() : utilities::ParseResponseDate(text);
}

} // namespace

int ReportTypeOf(int firstCode, int thirdCode)
{
    static const int table[9] = {2, 1, 0, 5, 6, 7, 3, 4, 8};
    const bool inRange = firstCode >= 0 && firstCode <= 2 && thirdCode >= 0 && thirdCode <= 2;
    return table[inRange ? firstCode * 3 + thirdCode : 8];
}

// i203 record: "01" "A" "0512310200" "02" "04" "00000000" "00000000" "45000000" "3DCCCCCD"
//              tank prod test date   hours count  v1         v2         volume     v4 (class)
void ParseTankLeakTest203(const QByteArray &reply, qint32 endPosition)
{
    try {
        CaptureScope capture(CaptureFiles::tkt);
        RecordCursor c(reply, 18, endPosition);
        TankLeakTestRecord r;
        while (!c.atEnd()) {
            // Every test starts fresh: a value the record does not carry is -1, not the last test's.
            r.reset();
            r.TankNumber = checkedTank(c.dec(2));
            c.skip(1);
            const QByteArray when = c.dateText();
            r.TestDate = utilities::ParseResponseDate(when);
            r.Duration = c.dec(2);
            const int n = c.hex(2);
            r.Volume = -1;
            for (int v = 1; v <= n; ++v) {
                const double value = c.single();
                if (v == 3) r.Volume = value;
                if (v == 4) r.FirstCode = value > 0.2 ? 0 : (std::abs(value) > 0.1 ? 2 : 1);
            }
            r.PercentFullVolume = percentFull(r.TankNumber, r.Volume);
            if (when != "0000000000") dbutil::SaveTankLeakTestData(r);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// i207 per tank "01" "02" (tank, test count), then per test:
// "00" "00" "01" "0512310200" "40000000" "45000000" "42480000"
// 1st  2nd  3rd  test date    duration   volume     percent full
void ParseTankLeakTest207(const QByteArray &reply, qint32 endPosition)
{
    using F = Field<TankLeakTestRecord>;
    static const F codes[] = {
        {F::Dec, 2, &TankLeakTestRecord::FirstCode}, {F::Dec, 2, &TankLeakTestRecord::SecondCode},
        {F::Dec, 2, &TankLeakTestRecord::ThirdCode},
    };
    static const F values[] = {
        {F::Single, 8, &TankLeakTestRecord::Duration}, {F::Single, 8, &TankLeakTestRecord::Volume},
        {F::Single, 8, &TankLeakTestRecord::PercentFullVolume},
    };
    try {
        CaptureScope capture(CaptureFiles::tkt);
        RecordCursor c(reply, 18, endPosition);
        TankLeakTestRecord r;
        while (!c.atEnd()) {
            r.TankNumber = checkedTank(c.dec(2));
            const int m = c.hex(2);
            for (int i = 0; i < m; ++i) {
                readRecord(c, r, codes);
                r.TestDate = testDate(c);
                readRecord(c, r, values);
                r.Marker = 1;
                r.ReportType = ReportTypeOf(r.FirstCode, r.ThirdCode);
                if (afterDateZero(r.TestDate) && r.FirstCode < 3) dbutil::SaveTankLeakTestData(r);
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// i208 per tank "01" "01" (tank, test count), then per test:
// "01" "xx" "0512310200" "01" "xxxxxxxx" "40000000" "45000000"
// 3rd  skip  test date   valid skipped    duration   volume
void ParseTankLeakTest208(const QByteArray &reply, qint32 endPosition)
{
    using F = Field<TankLeakTestRecord>;
    static const F head[] = {{F::Dec, 2, &TankLeakTestRecord::ThirdCode}, {F::Skip, 2}};
    static const F tail[] = {
        {F::Dec, 2, &TankLeakTestRecord::SecondCode}, {F::Skip, 8},
        {F::Single, 8, &TankLeakTestRecord::Duration}, {F::Single, 8, &TankLeakTestRecord::Volume},
    };
    try {
        CaptureScope capture(CaptureFiles::tkt);
        RecordCursor c(reply, 18, endPosition);
        TankLeakTestRecord r;
        while (!c.atEnd()) {
            r.TankNumber = checkedTank(c.dec(2));
            const int m = c.hex(2);
            for (int i = 0; i < m; ++i) {
                readRecord(c, r, head);
                r.TestDate = testDate(c);
                readRecord(c, r, tail);
                const int validity = r.SecondCode; // read through the second code's slot
                r.Marker = 1;
                r.FirstCode = r.SecondCode = 0;
                if (r.ThirdCode == 2) r.Duration = 0;
                r.PercentFullVolume = percentFull(r.TankNumber, r.Volume);
                r.ReportType = ReportTypeOf(0, r.ThirdCode);
                if (afterDateZero(r.TestDate) && validity == 1) dbutil::SaveTankLeakTestData(r);
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}
}
