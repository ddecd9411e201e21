// Zorv and line pressure readings (i31B, iSA1), Vantro sensor types (iB35), vacuum sensor
// diagnostics (iB38) and the model-M2 sensor list (AD0).
#include "CaptureScope.h"
#include "DecodeLog.h"
#include "ComplianceWriters.h"
#include "DeviceSetupWriters.h"
#include "ProductWriters.h"
#include "RecordCursor.h"
#include "SensorDeviceDecoders.h"
#include "TestRecords.h"

namespace decoders {
namespace device {
namespace {

enum class ValueDigits { Decimal, Hex };

// Groups "01" "02" "0003" "0016" (sensor, value count, values of four digits): each value is one
// reading. The readings join the sensor capture file under its owner rule, so none is lost.
void parseReadings(const QByteArray &reply, qint32 endPosition, int sensorType, ValueDigits digits)
{
    try {
        if (utilities::CharCodeAt(reply, 18) == '&' || endPosition < 19) return;
        CaptureScope capture(CaptureScope::Sensor, sensorType);
        RecordCursor c(reply, 18, endPosition);
        SensorStatusRecord r;
        r.SensorType = sensorType;
        r.StatusDate = parser::ResponseDate();
        do {
            r.SensorNumber = c.dec(2);
            const int k = c.dec(2);
            for (int i = 0; i < k; ++i) {
                r.SensorStatus = digits == ValueDigits::Decimal ? c.dec(4) : c.hexStatus(4);
                dbutil::SaveSensorStatus(r);
            }
        } while (!c.atEnd());
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

} // namespace

void ParseZorvSensorStatus(const QByteArray &reply, qint32 endPosition)
{
    parseReadings(reply, endPosition, 59, ValueDigits::Decimal);
}

void ParseLinePressureStatus(const QByteArray &reply, qint32 endPosition)
{
    parseReadings(reply, endPosition, 63, ValueDigits::Hex);
}

// Groups "05" "01" "00000009" (sensor, value count, values): the first value is the smart type.
void ParseVantroSensorTypes(const QByteArray &reply, qint32 endPosition)
{
    try {
        if (endPosition < 25 || utilities::CharCodeAt(reply, 18) == '&') return;
        RecordCursor c(reply, 18, endPosition);
        do {
            const int sensor = c.dec(2);
            const int k = c.dec(2);
            int smartType = 0;
            for (int i = 0; i < k; ++i) {
                const qint32 v = c.hexLong(8);
                if (i == 0) smartType = qint16(quint16(quint32(v) & 0xFFFF));
            }
            // A group without values reports no type.
            if (k > 0) dbutil::SaveVantroSensorType(sensor, smartType);
        } while (!c.atEnd());
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// iB38 record per sensor:
// "01" "SN123456" "1" "0" "1" "1" "0512310800" "3F800000" "1" "0512310800" "0000003C" "1"
// sensor serial    evac fluid valve leak-valid leak date  leak rate  ttnv-valid ttnv date minutes evac-valid
// "0512310800" "3F000000" "41200000" "0000" "02" "41A00000" "41B00000"
// ratio date   ratio      ratio press fault pressures: compensated, uncompensated (rest skipped)
void ParseVacSensorDiag(const QByteArray &reply, qint32 endPosition)
{
    using V = VacSensorDiagRecord;
    using F = Field<V>;
    static const F layout[] = {
        {F::Dec, 2, &V::VantroSensorNumber},   {F::Text, 8, &V::SerialNumber},
        {F::Dec, 1, &V::EvacState},            {F::Dec, 1, &V::FluidStatus},
        {F::Dec, 1, &V::VacuumControlValveState}, {F::Dec, 1, &V::ValidLeakRate},
        {F::Date, 10, &V::LeakRateDate},       {F::Single, 8, &V::LeakRate},
        {F::Dec, 1, &V::ValidTimeToNoVacuum},  {F::Date, 10, &V::TimeToNoVacuumDate},
        {F::HexLong, 8, &V::TimeToNoVacuumMins}, {F::Dec, 1, &V::ValidEvacRatio},
        {F::Date, 10, &V::EvacRatioDate},      {F::Single, 8, &V::EvacRatio},
        {F::Single, 8, &V::EvacRatioPressure}, {F::Dec, 4, &V::SensorFaultBits},
    };
    try {
        if (endPosition < 25) return;
        RecordCursor c(reply, 18, endPosition);
        V r;
        const QDateTime diagDate = utilities::ParseResponseDate(utilities::Mid(reply, 8, 10));
        while (!c.atEnd()) {
            // Each sensor's record starts fresh: a pressure it does not report is -1.
            r.reset();
            r.SiteID = parser::ParseSiteID();
            r.DiagDate = diagDate;
            r.CompensatedPressure = r.UncompensatedPressure = -1;
            readRecord(c, r, layout);
            c.singles(c.dec(2), r, {&V::CompensatedPressure, &V::UncompensatedPressure});
            dbutil::SaveVacSensorDiag(r);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// AD0 entries of 11 characters: "1A" "xxxx" "B" "xxxx" (sensor digit and side, skipped, the
// second side of the same digit, skipped). Side A is sensor d, side B sensor d + 8.
void ParseM2Sensors(bool, const QByteArray &reply, qint32 endPosition)
{
    try {
        RecordCursor c(reply, 5, endPosition);
        DeviceRecord r;
        r.DeviceType = 3;
        r.Label = QStringLiteral(" ");
        int entries = 0;
        auto save = [&](int digit, char side) {
            // A side letter other than A or B names no sensor: nothing is stored for it.
            if (side != 'A' && side != 'B') return;
            r.DeviceNumber = side == 'B' ? digit + 8 : digit;
            r.Label = QString::number(digit) + QLatin1Char(side);
            dbutil::SaveSensorSetupWithLabel(r);
        };
        while (!c.atEnd()) {
            ++entries;
            const int digit = c.dec(1);
            save(digit, c.text(1).at(0));
            c.skip(4);
            save(digit, c.text(1).at(0));
            c.skip(4);
        }
        if (entries == 0) dbutil::ClearSensorFeatureFlags(r);
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}
}
