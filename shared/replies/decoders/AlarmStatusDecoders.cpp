// Current alarm lists: i101, i113 and the model-M2 replies 1A0 and 1E0.
#include "AlarmStatusDecoders.h"
#include "DecodeLog.h"
#include "AlarmWriters.h"
#include "CaptureLines.h"
#include "Clock.h"
#include "ComplianceWriters.h"
#include "ConsoleSetupModel.h"
#include "DecodingContext.h"
#include "DeviceRecords.h"
#include "RecordCursor.h"
#include "ProductWriters.h"
#include "SiteSetupRecord.h"
#include "TestRecords.h"

namespace decoders {
namespace system {
namespace {

LiveAlarmMembers &live() { return consoleSetupModel().liveAlarms; }

// Entry 0 unused; room for the most entries a list holds, so appending never moves them.
AlarmArray newArray()
{
    AlarmArray a;
    a.reserve(kMaxAlarmEntries + 1);
    a.resize(1);
    return a;
}

AlarmRecord currentAlarm(int category, int alarmType, int deviceNumber)
{
    AlarmRecord a;
    a.Category = category;
    a.AlarmType = alarmType;
    a.DeviceNumber = deviceNumber;
    a.State = 2;
    a.DateTime = parser::ResponseDate();
    return a;
}

enum class ListKind { SystemStatus, ActiveAlarms };

// The end of i101 and i113: the live state (with the display flag), then the writers.
void finishCurrentAlarms(ListKind kind, bool displayFlag, AlarmArray &alarms)
{
    const int n = int(alarms.size()) - 1;
    const qint32 site = parser::ParseSiteID();
    if (n > 0) {
        if (displayFlag) {
            // Counted over the records as reported: the synchronisation marks matched ones.
            live().AlarmLedCount = CountLedAlarms(alarms, n);
            live().AlarmBeepCount = CountBeepAlarms(alarms, n);
            if (live().AlarmLedCount > 0 || live().AlarmBeepCount > 0) live().NoActiveAlarms = false;
        }
        dbutil::StoreCurrentAlarms(n, alarms);
        return;
    }
    if (!displayFlag) return;
    live().AlarmLedCount = 0;
    if (kind == ListKind::SystemStatus) live().AlarmBeepCount = 0;
    live().NoActiveAlarms = true;
    dbutil::DeleteCurrentAlarms(site);
    const bool changed = live().ShownLedCount != live().AlarmLedCount
                         || (kind == ListKind::SystemStatus && live().ShownBeepCount != live().AlarmBeepCount);
    if (changed) dbutil::WriteCurrentAlarmSnapshot(parser::ResponseDate());
}

// The writers of a model-M2 current-alarm reply; `own` is this reply's entry of M2AlarmCounts.
void finishM2(bool displayFlag, AlarmArray &alarms, int own, int mode)
{
    const int n = int(alarms.size()) - 1;
    std::array<qint16, 2> &counts = live().M2AlarmCounts;
    counts[own] = qint16(qMin(n, 32767));
    const qint32 site = parser::ParseSiteID();
    if (counts[0] + counts[1] > 0) {
        dbutil::StoreCurrentAlarms(n, alarms, mode);
        if (displayFlag) {
            live().AlarmLedCount = qint16(counts[0] + counts[1]);
            live().NoActiveAlarms = false;
        }
        return;
    }
    if (!displayFlag) return;
    live().AlarmLedCount = 0;
    live().NoActiveAlarms = true;
    dbutil::DeleteCurrentAlarms(site);
    if (live().ShownLedCount != 0) dbutil::WriteCurrentAlarmSnapshot(parser::ResponseDate());
}

// Character 5 of 1A0 and 1E0: "1" when the console's input alarm is on.
void addInputAlarm(const QByteArray &reply, AlarmArray &alarms)
{
    if (utilities::CharCodeAt(reply, 5) == '1') alarms.append(currentAlarm(5, 3, 0));
}

// Status of one side of a 1E0 sensor group from its three digits.
int sideStatus(int d1, int d2, int d3)
{
    if (d1 == 1) return 2;
    if (d2 == 1) return 5;
    if (d3 == 1) return 3;
    return d1 * 100 + d2 * 10 + d3;
}

// Category and alarm type of flag 1..6 of a 1E0 sensor group; category 0 where the console
// type defines no alarm for the flag.
std::pair<int, int> m2SensorAlarm(const QString &consoleType, int flag)
{
    static const int typeB[7] = {0, 3, 3, 6, 6, 4, 4};
    static const int type5[7] = {0, 3, 0, 6, 0, 4, 0};
    if (consoleType == QLatin1String("B")) return {98, typeB[flag]};
    if (consoleType == QLatin1String("5") && type5[flag] != 0) return {98, type5[flag]};
    return {0, 0};
}

} // namespace

const CustomAlarmLabel &FindCustomAlarmLabel(int category, int alarmType, int deviceNumber)
{
    static const CustomAlarmLabel none;
    const CustomAlarmLabelTable &labels = CustomAlarmLabels();
    for (int i = 1; i <= kCustomAlarmLabelCount; ++i) {
        const CustomAlarmLabel &l = labels[i];
        if (l.DeviceType == 0) break;
        if (l.DeviceType == category && l.AlarmType == alarmType && (l.DeviceNumber == deviceNumber || l.DeviceNumber == 0))
            return l;
    }
    return none;
}

qint16 CountLedAlarms(const AlarmArray &records, int count)
{
    qint16 n = 0;
    for (int i = 1; i <= count && i < records.size(); ++i) {
        const CustomAlarmLabel &l = FindCustomAlarmLabel(records[i].Category, records[i].AlarmType, records[i].DeviceNumber);
        if (l.DeviceType == 0 || l.LED != 0) ++n;
    }
    return n;
}

qint16 CountBeepAlarms(const AlarmArray &records, int count)
{
    qint16 n = 0;
    for (int i = 1; i <= count && i < records.size(); ++i) {
        const CustomAlarmLabel &l = FindCustomAlarmLabel(records[i].Category, records[i].AlarmType, records[i].DeviceNumber);
        if (l.DeviceType == 0 || l.BEEP != 0) ++n;
    }
    return n;
}

// i101: "01" "05" "03" per alarm (category, type, device); "00" alone: no alarm.
void ParseSystemStatus(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    try {
        RecordCursor c(reply, 18, endPosition);
        AlarmArray alarms = newArray();
        while (!c.atEnd() && alarms.size() - 1 < kMaxAlarmEntries) {
            const int category = c.dec(2);
            if (category == 0) {
                if (displayFlag) live().NoActiveAlarms = true;
                continue;
            }
            const int type = c.dec(2);
            const int device = c.dec(2);
            alarms.append(currentAlarm(category, type, device));
        }
        finishCurrentAlarms(ListKind::SystemStatus, displayFlag, alarms);
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// i113 record from position 98: "02" "00" "05" "01" "0512311430"
//                               cat  scat type dev  date (blank: the reply date)
void ParseActiveAlarms(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    static const Field<AlarmRecord> layout[] = {
        {Field<AlarmRecord>::Dec, 2, &AlarmRecord::Category},
        {Field<AlarmRecord>::Dec, 2, &AlarmRecord::SensorCategory},
        {Field<AlarmRecord>::Dec, 2, &AlarmRecord::AlarmType},
        {Field<AlarmRecord>::Dec, 2, &AlarmRecord::DeviceNumber},
    };
    try {
        RecordCursor c(reply, 98, endPosition);
        AlarmArray alarms = newArray();
        while (!c.atEnd() && alarms.size() - 1 < kMaxAlarmEntries) {
            AlarmRecord a = currentAlarm(0, 0, 0);
            readRecord(c, a, layout);
            const QByteArray when = c.dateText();
            if (!when.trimmed().isEmpty()) a.DateTime = utilities::ParseResponseDate(when);
            alarms.append(a);
        }
        finishCurrentAlarms(ListKind::ActiveAlarms, displayFlag, alarms);
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// 1A0 from position 6, per tank: "1" "x" "10000" (tank, not read, flags of alarm types 2..6).
void ParseM2SystemStatus(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    try {
        AlarmArray alarms = newArray();
        addInputAlarm(reply, alarms);
        RecordCursor c(reply, 6, endPosition);
        while (!c.atEnd()) {
            const int tank = c.dec(1);
            c.skip(1);
            const QByteArray flags = c.text(5);
            for (int k = 0; k < 5; ++k)
                if (flags.at(k) == '1') alarms.append(currentAlarm(2, k + 2, tank));
        }
        finishM2(displayFlag, alarms, 0, 1);
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// 1E0 from position 6, per sensor: "1" "100000" (sensor, six flags: A and B alternately).
void ParseM2Alarms(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    try {
        const QString consoleType = CurrentSite().EquipmentType;
        AlarmArray alarms = newArray();
        addInputAlarm(reply, alarms);
        RecordCursor c(reply, 6, endPosition);
        while (!c.atEnd()) {
            const int sensor = c.dec(1);
            const QByteArray flags = c.text(6);
            for (int k = 1; k <= 6; ++k) {
                if (flags.at(k - 1) != '1') continue;
                const auto [category, type] = m2SensorAlarm(consoleType, k);
                // A flag the console type defines no alarm for is no alarm.
                if (category != 0) alarms.append(currentAlarm(category, type, sensor));
            }
        }
        finishM2(displayFlag, alarms, 1, 2);

        if (consoleType != QLatin1String("B")) return;
        RecordCursor s(reply, 6, endPosition);
        while (!s.atEnd()) {
            const int sensor = s.dec(1);
            int d[6];
            for (int &digit : d) digit = s.dec(1);
            const int statuses[2] = {sideStatus(d[0], d[2], d[4]), sideStatus(d[1], d[3], d[5])};
            for (int side = 0; side < 2; ++side) {
                SensorStatusRecord r;
                r.StatusDate = Clock::now();
                r.SensorType = 3;
                r.SensorNumber = sensor + side * 8;
                r.SensorStatus = statuses[side];
                dbutil::SaveSensorStatus(r);
                if (parser::context().bNotJqxConsole) {
                    DeviceRecord dev;
                    dev.DeviceNumber = r.SensorNumber;
                    dev.DeviceType = 3;
                    dev.Label = QStringLiteral(" ");
                    dbutil::SaveSensorSetupWithLabel(dev);
                }
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}
}
