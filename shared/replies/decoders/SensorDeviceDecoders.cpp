// Sensor states (i301 .. i34B) and the device configuration and label replies.
#include "SensorDeviceDecoders.h"
#include "DecodeLog.h"
#include "CaptureScope.h"
#include "ComplianceWriters.h"
#include "DeviceSetupWriters.h"
#include "RecordCursor.h"
#include "TestRecords.h"

namespace decoders {
namespace sensor {

// Records "01" "0002" (sensor number, status in hex).
void ParseSensorStatus(const QByteArray &reply, qint32 endPosition, qint16 sensorType)
{
    try {
        // The scope object lives until the try block ends, so it spans the saving of all records.
        CaptureScope capture(CaptureScope::Sensor, sensorType);
        RecordCursor c(reply, 18, endPosition);
        SensorStatusRecord r;
        r.SensorType = sensorType;
        // The date is taken once, so all sensors of one reply carry the same one.
        r.StatusDate = parser::ResponseDate();
        while (!c.atEnd()) {
            r.SensorNumber = c.dec(2);
            // hexStatus gives 0 for a value past 16 bits instead of ending the reply as hex would:
            // "0002" reads 2, "8000" reads 0.
            r.SensorStatus = c.hexStatus(4);
            dbutil::SaveSensorStatus(r);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}

namespace device {
namespace {

using Writer = void (*)(const DeviceRecord &);

// Configuration records "01" "1" (device number, enabled digit): the devices enabled ("1") go to
// the writer. Returns how many were enabled.
int parseConfiguration(const QByteArray &reply, qint32 endPosition, int deviceType, Writer writer)
{
    // Errors are not trapped here but pass to the caller, so a count comes back only when the
    // whole reply was read. The records "011", "020", "031" send devices 1 and 3 to the writer and
    // return 2.
    RecordCursor c(reply, 18, endPosition);
    DeviceRecord r;
    r.Label = QStringLiteral(" ");
    r.DeviceType = deviceType;
    int enabled = 0;
    while (!c.atEnd()) {
        r.DeviceNumber = c.dec(2);
        // Both fields are read by now, so the cursor already stands on the next record when a
        // device is passed over.
        if (c.dec(1) != 1) continue;
        ++enabled;
        if (writer) writer(r);
    }
    return enabled;
}

// Label records "01" "TANK SUMP 1         " (device number, label of 20 characters).
void parseLabels(const QByteArray &reply, qint32 endPosition, int deviceType, Writer writer)
{
    RecordCursor c(reply, 18, endPosition);
    DeviceRecord r;
    r.DeviceType = deviceType;
    // The end is tested only between records, so an "&" inside a label does not stop the loop.
    while (!c.atEnd()) {
        r.DeviceNumber = c.dec(2);
        // The label keeps the blanks that fill it up to 20 characters.
        r.Label = QString::fromLatin1(c.text(20));
        writer(r);
    }
}

// Drops the count of enabled devices, so an empty reply changes nothing. The log entry carries the
// name of this function, not that of the public decoder that called it.
void configuration(const QByteArray &reply, qint32 endPosition, int deviceType, Writer writer)
{
    try {
        parseConfiguration(reply, endPosition, deviceType, writer);
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// Labels read before an error stay with the writer; as in configuration, the log names this helper
// and not its caller.
void labels(const QByteArray &reply, qint32 endPosition, int deviceType, Writer writer)
{
    try {
        parseLabels(reply, endPosition, deviceType, writer);
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// A label of type 21 is stored a second time under type 66, the type ParseLineConfiguration and
// ParseLineLabels use; other types are stored once. The record is copied because the caller goes
// on using its own.
void lineLabelBothTypes(const DeviceRecord &r)
{
    dbutil::SaveLineLabelByNumber(r);
    if (r.DeviceType == 21) {
        DeviceRecord group = r;
        group.DeviceType = 66;
        dbutil::SaveLineLabelByNumber(group);
    }
}

} // namespace

// Looks the function code up in a fixed table and sets only the kind and the device type; 0x82,
// for example, gives KindLine and 21. An unlisted code gives KindNone and type 0, on which both
// callers return without reading the reply.
void GetDeviceKind(bool, qint16 functionCode, int &kind, DeviceRecord &r)
{
    struct Entry { qint16 code; int kind; int type; };
    static const Entry table[] = {
        {0x01, KindSensor, 3},  {0x02, KindSensor, 3},  {0x06, KindSensor, 4},  {0x07, KindSensor, 4},
        {0x11, KindSensor, 7},  {0x12, KindSensor, 7},  {0x21, KindSensor, 28}, {0x22, KindSensor, 28},
        {0x41, KindSensor, 8},  {0x42, KindSensor, 8},  {0x46, KindSensor, 12}, {0x47, KindSensor, 12},
        {0x4B, KindSensor, 13}, {0x4C, KindSensor, 13}, {0x51, KindLine, 6},    {0x60, KindLine, 6},
        {0x81, KindLine, 21},   {0x82, KindLine, 21},   {0xA1, KindLine, 26},   {0xA2, KindLine, 26},
    };
    kind = KindNone;
    r.DeviceType = 0;
    for (const Entry &e : table) {
        if (e.code == functionCode) {
            kind = e.kind;
            r.DeviceType = e.type;
            return;
        }
    }
}

void ParseDeviceConfiguration(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    try {
        DeviceRecord kindOf;
        int kind = KindNone;
        GetDeviceKind(displayFlag, functionCode, kind, kindOf);
        if (kind == KindNone) return;
        // Past the test above the kind is either sensor or line, so a further kind in the table
        // would need its own writer here.
        const Writer writer = kind == KindSensor ? dbutil::SaveSensorSetup : dbutil::SaveLineSetup;
        // A damaged reply ends here, before the flag of its type could be cleared.
        if (parseConfiguration(reply, endPosition, kindOf.DeviceType, writer) == 0) {
            // Zero enabled also covers a reply without records. The record passed on holds the
            // type looked up and a blank label, and this happens for line types as well as sensor
            // types.
            kindOf.Label = QStringLiteral(" ");
            dbutil::ClearSensorFeatureFlags(kindOf);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseDeviceLabels(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    // One label record fills positions 18 to 39, so an end position below 25 cannot hold one and
    // is left without a log entry.
    if (endPosition < 25) return;
    DeviceRecord kindOf;
    int kind = KindNone;
    GetDeviceKind(displayFlag, functionCode, kind, kindOf);
    if (kind == KindNone) return;
    labels(reply, endPosition, kindOf.DeviceType, kind == KindSensor ? dbutil::SaveSensorLabel : lineLabelBothTypes);
}

void ParseZorvSensorConfiguration(const QByteArray &reply, qint32 endPosition)
{
    try {
        const int enabled = parseConfiguration(reply, endPosition, 59, dbutil::SaveZorvSensorSetup);
        // The flag is written in both directions, true from one enabled sensor on and false for
        // none. A damaged reply raises before this line and leaves the flag as it was.
        dbutil::SaveZorvFlag(enabled > 0);
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// The device type given here must match the one in the label decoder of the same device below, 11
// for relays in both, so that setup and label carry the same type.
void ParseRelayConfiguration(const QByteArray &reply, qint32 endPosition) { configuration(reply, endPosition, 11, dbutil::SaveRelaySetup); }
void ParseInputConfiguration(const QByteArray &reply, qint32 endPosition) { configuration(reply, endPosition, 5, dbutil::SaveInputSetup); }
void ParseLinePressureConfiguration(const QByteArray &reply, qint32 endPosition) { configuration(reply, endPosition, 63, dbutil::SaveLinePressureSensorSetup); }
void ParsePumpConfiguration(const QByteArray &reply, qint32 endPosition) { configuration(reply, endPosition, 65, dbutil::SavePumpSetup); }
void ParseLineConfiguration(const QByteArray &reply, qint32 endPosition) { configuration(reply, endPosition, 66, dbutil::SaveLineSetup); }

void ParseZorvSensorLabels(const QByteArray &reply, qint32 endPosition) { labels(reply, endPosition, 59, dbutil::SaveZorvSensorLabel); }
void ParseRelayLabels(const QByteArray &reply, qint32 endPosition) { labels(reply, endPosition, 11, dbutil::SaveRelayLabel); }
void ParseInputLabels(const QByteArray &reply, qint32 endPosition) { labels(reply, endPosition, 5, dbutil::SaveInputLabel); }
void ParseLinePressureLabels(const QByteArray &reply, qint32 endPosition) { labels(reply, endPosition, 63, dbutil::SaveLinePressureLabel); }
void ParsePumpLabels(const QByteArray &reply, qint32 endPosition) { labels(reply, endPosition, 65, dbutil::SavePumpLabel); }
// Type 66 labels from this reply go through SaveLineLabel, while those that ParseDeviceLabels
// copies from type 21 go through SaveLineLabelByNumber.
void ParseLineLabels(const QByteArray &reply, qint32 endPosition) { labels(reply, endPosition, 66, dbutil::SaveLineLabel); }

}
}
