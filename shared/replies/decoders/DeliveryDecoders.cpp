// Deliveries (i202, i215, i235, i20B; model-M2 150).
#include "DeliveryDecoders.h"
#include "DecodeLog.h"
#include "CaptureLines.h"
#include "CaptureScope.h"
#include "DeliveryRecords.h"
#include "InventoryWriters.h"
#include "RecordCursor.h"

namespace decoders {
namespace delivery {
namespace {

// Every delivery starts from the tank number alone: a value it does not report is -1, never the
// value of the delivery before it.
template <class R>
void startDelivery(R &r, std::initializer_list<double R::*> values)
{
    const int tank = r.TankNumber;
    r.reset();
    r.TankNumber = tank;
    for (double R::*v : values) r.*v = -1;
}

} // namespace

// i202 per tank "01" "A" "01" (tank, product, delivery count), then per delivery:
// "0512310800" "0512310830" "0A" and ten singles: start volume, start TC volume, start water height,
// start temperature, end volume, end TC volume, end water height, end temperature, start height, end height.
void ParseDeliveryReport(const QByteArray &reply, qint32 endPosition)
{
    try {
        CaptureScope capture(CaptureFiles::del);
        RecordCursor c(reply, 18, endPosition);
        DeliveryRecord r;
        using D = DeliveryRecord;
        const auto values = {&D::StartVolume, &D::StartTCVolume, &D::StartWaterHeight, &D::StartTemperature,
                             &D::EndVolume,   &D::EndTCVolume,   &D::EndWaterHeight,   &D::EndTemperature,
                             &D::StartHeight, &D::EndHeight};
        while (!c.atEnd()) {
            r.TankNumber = checkedTank(c.dec(2));
            c.skip(1);
            const int d = c.dec(2);
            for (int i = 0; i < d; ++i) {
                startDelivery(r, values);
                r.StartDate = c.date();
                r.EndDate = c.date();
                c.singles(c.hex(2), r, values);
                dbutil::SaveDeliveryData(r);
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// i215/i235 per tank as i202; per delivery: start, end dates, value count, twelve singles (start
// volume, start mass, start density, start water height, start temperature, the same five at the
// end, start height, end height), then one character not used.
void ParseMassDensityDeliveryReport(const QByteArray &reply, qint32 endPosition)
{
    try {
        CaptureScope capture(CaptureFiles::mdl);
        RecordCursor c(reply, 18, endPosition);
        MassDensityDeliveryRecord r;
        using D = MassDensityDeliveryRecord;
        const auto values = {&D::StartVolume, &D::StartMass,  &D::StartDensity,   &D::StartWaterHeight,
                             &D::StartTemperature, &D::EndVolume, &D::EndMass,    &D::EndDensity,
                             &D::EndWaterHeight, &D::EndTemperature, &D::StartHeight, &D::EndHeight};
        while (!c.atEnd()) {
            r.TankNumber = checkedTank(c.dec(2));
            c.skip(1);
            const int d = c.dec(2);
            for (int i = 0; i < d; ++i) {
                startDelivery(r, values);
                r.StartDate = c.date();
                r.EndDate = c.date();
                c.singles(c.hex(2), r, values);
                c.skip(1);
                dbutil::SaveDeliveryDataMassDensity(r);
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseMassDensityDeliveryReport235(const QByteArray &reply, qint32 endPosition)
{
    ParseMassDensityDeliveryReport(reply, endPosition);
}

// i20B per tank "01" "01" (tank, delivery count); per delivery: start, end dates, value count and
// singles: start volume, end volume, adjusted delivery, adjusted TC volume.
void ParseAdjustedDeliveryReport(const QByteArray &reply, qint32 endPosition)
{
    try {
        const parser::DecodingContext &ctx = parser::context();
        CaptureScope capture(CaptureFiles::adl);
        RecordCursor c(reply, 18, endPosition);
        AdjustedDeliveryRecord r;
        using D = AdjustedDeliveryRecord;
        const auto values = {&D::StartVolume, &D::EndVolume, &D::AdjustedDelivery, &D::AdjustedTCVolume};
        while (!c.atEnd()) {
            r.TankNumber = checkedTank(c.dec(2));
            const int d = c.dec(2);
            for (int i = 0; i < d; ++i) {
                startDelivery(r, values);
                r.StartDate = c.date();
                r.EndDate = c.date();
                c.singles(c.hex(2), r, values);
                if (ctx.storesCaptureLines()) dbutil::WriteAdjDeliveryLine(r);
                if (ctx.storesRows()) dbutil::SaveAdjDeliveryData(r);
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// 150 per tank "1" "1" "02" (tank, product, delivery count), then per delivery (38 characters):
// "12310800" "012000" "00253" "12310830" "018000" "00251"
// start date  volume   temp/10 end date   volume   temp/10
void ParseM2DeliveryReport(const QByteArray &reply, qint32 endPosition, qint16)
{
    auto shortDate = [](RecordCursor &c) {
        const QByteArray t = c.text(8);
        for (char ch : t)
            if (ch < '0' || ch > '9') fail("not a date");
        return t;
    };
    try {
        CaptureScope capture(CaptureFiles::del);
        RecordCursor c(reply, 5, endPosition);
        DeliveryRecord r;
        using D = DeliveryRecord;
        const auto values = {&D::StartVolume, &D::StartTCVolume, &D::StartWaterHeight, &D::StartTemperature,
                             &D::EndVolume,   &D::EndTCVolume,   &D::EndWaterHeight,   &D::EndTemperature,
                             &D::StartHeight, &D::EndHeight};
        qint16 startMonth = 0, startYear = 0, endMonth = 0, endYear = 0;
        while (!c.atEnd()) {
            r.TankNumber = c.dec(1);
            c.dec(1);
            const int d = c.dec(2);
            for (int i = 0; i < d; ++i) {
                startDelivery(r, values);
                const QByteArray start = shortDate(c);
                r.StartVolume = c.real(6);
                r.StartTemperature = c.real(5) / 10;
                const QByteArray end = shortDate(c);
                r.EndVolume = c.real(6);
                r.EndTemperature = c.real(5) / 10;
                r.StartDate = utilities::ParseShortDate(start, true, startMonth, startYear);
                r.EndDate = utilities::ParseShortDate(end, true, endMonth, endYear);
                startMonth = qint16(r.StartDate.date().month());
                startYear = qint16(r.StartDate.date().year());
                endMonth = qint16(r.EndDate.date().month());
                endYear = qint16(r.EndDate.date().year());
                dbutil::SaveDeliveryData(r);
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}
}
