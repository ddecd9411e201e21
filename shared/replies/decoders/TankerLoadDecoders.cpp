#include "TankerLoadDecoders.h"
#include "DecodeLog.h"
#include "CaptureScope.h"
#include "DeliveryRecords.h"
#include "ProductWriters.h"
#include "RecordCursor.h"

namespace decoders {
namespace tank {
namespace {

enum class Layout { i391, i392 };

// A load starts from a fresh record: what the load does not report is -1 (a date: the date 0),
// never a value of the load before it.
void startLoad(TankerLoadRecord &r, Layout layout)
{
    const int tank = r.TankNumber;
    r.reset();
    r.TankNumber = tank;
    r.StartDate = r.EndDate = parser::zeroDate();
    r.StartVolume = r.StartTemp = r.EndVolume = r.EndTemp = r.Total = -1;
    if (layout == Layout::i392) r.StartTCVolume = r.EndTCVolume = r.TotalTC = -1; // i391 carries no TC values: 0
}

// i391 load: "01" "07" "0512310800" "45000000" "41A00000" "0512310830" "44000000" "41A00000" "44800000"
//            load count start date  start vol  start temp end date     end vol    end temp   total
void readLoad391(RecordCursor &c, TankerLoadRecord &r)
{
    c.dec(2); // load number
    const int n = c.hex(2);
    for (int v = 1; v <= n; ++v) {
        switch (v) {
        case 1: r.StartDate = c.date(); break;
        case 2: r.StartVolume = c.single(); break;
        case 3: r.StartTemp = c.single(); break;
        case 4: r.EndDate = c.date(); break;
        case 5: r.EndVolume = c.single(); break;
        case 6: r.EndTemp = c.single(); break;
        case 7: r.Total = c.single(); break;
        default: c.single(); break;
        }
    }
}

// i392 load: "01" "02" "0512310800" "0512310830" "08" then singles: start vol, start temp, end vol,
//            end temp, total, start TC vol, end TC vol, total TC (later values skipped).
void readLoad392(RecordCursor &c, TankerLoadRecord &r)
{
    c.dec(2); // load number
    const int d = c.hex(2);
    for (int i = 1; i <= d; ++i) {
        const QDateTime when = c.date();
        if (i == 1) r.StartDate = when;
        else if (i == 2) r.EndDate = when;
    }
    const int n = c.hex(2);
    c.singles(n, r, {&TankerLoadRecord::StartVolume, &TankerLoadRecord::StartTemp, &TankerLoadRecord::EndVolume,
                     &TankerLoadRecord::EndTemp, &TankerLoadRecord::Total, &TankerLoadRecord::StartTCVolume,
                     &TankerLoadRecord::EndTCVolume, &TankerLoadRecord::TotalTC});
}

// Per tank: "01" "02" (tank, load count), then the loads.
void parseTankerLoads(Layout layout, const QByteArray &reply, qint32 endPosition)
{
    try {
        CaptureScope capture(CaptureFiles::tkl);
        RecordCursor c(reply, 18, endPosition);
        TankerLoadRecord r;
        while (!c.atEnd()) {
            r.TankNumber = checkedTank(c.dec(2));
            const int loads = c.dec(2);
            for (int i = 0; i < loads; ++i) {
                startLoad(r, layout);
                if (layout == Layout::i391) readLoad391(c, r);
                else readLoad392(c, r);
                dbutil::SaveTankerLoadData(r);
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

} // namespace

void ParseTankerLoadReport(const QByteArray &reply, qint32 endPosition) { parseTankerLoads(Layout::i391, reply, endPosition); }

void ParseTankerLoadReport392(const QByteArray &reply, qint32 endPosition) { parseTankerLoads(Layout::i392, reply, endPosition); }

}
}
