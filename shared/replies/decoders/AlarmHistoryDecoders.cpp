// Alarm histories (i111, i112; model-M2 140 and 1G0) and the custom alarm labels (i5BF).
#include "AlarmStatusDecoders.h"
#include "DecodeLog.h"
#include "AlarmWriters.h"
#include "DecodingContext.h"
#include "RecordCursor.h"
#include "SetupTableWriters.h"
#include "SiteSEtupADOR.h"
#include <QList>

namespace decoders {
namespace system {
namespace {

AlarmRecord historyEntry(int category, int alarmType, int deviceNumber, const QByteArray &when)
{
    AlarmRecord a;
    a.Category = category;
    a.AlarmType = alarmType;
    a.DeviceNumber = deviceNumber;
    a.State = 2;
    a.IsPriority = -1;
    a.DateTime = when.trimmed().isEmpty() ? parser::ResponseDate() : utilities::ParseResponseDate(when);
    return a;
}

// The whole history goes to the writer in one call, however long the console's list is: the
// writer skips entries older than the newest stored one, so a split list would lose its tail.
void save(AlarmArray &entries)
{
    const int n = int(entries.size()) - 1;
    if (n > 0) dbutil::SaveAlarmHistory(n, entries, true);
}

} // namespace

void ParsePriorityAlarmHistory(const QByteArray &reply, qint32 endPosition) { ParseAlarmHistory(true, reply, endPosition); }

void ParseNonPriorityAlarmHistory(const QByteArray &reply, qint32 endPosition) { ParseAlarmHistory(false, reply, endPosition); }

// i111/i112 record: "02" "00" "05" "01" "02" "0512311430"
//                   cat  scat type dev  state date (blank: the date 0)
void ParseAlarmHistory(bool priority, const QByteArray &reply, qint32 endPosition)
{
    using F = Field<AlarmRecord>;
    static const F layout[] = {
        {F::Dec, 2, &AlarmRecord::Category},     {F::Dec, 2, &AlarmRecord::SensorCategory},
        {F::Dec, 2, &AlarmRecord::AlarmType},    {F::Dec, 2, &AlarmRecord::DeviceNumber},
        {F::Dec, 2, &AlarmRecord::State},        {F::Date, 10, &AlarmRecord::DateTime},
    };
    try {
        RecordCursor c(reply, 18, endPosition);
        AlarmArray entries(1);
        while (!c.atEnd()) {
            AlarmRecord a;
            readRecord(c, a, layout);
            a.IsPriority = priority ? -1 : 0;
            entries.append(a);
        }
        save(entries);
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// 140: "1" "0512311430" "0" (input alarm dates, further dates), then per tank
//      "1" "x" and five counts, each followed by that many dates ("1" "0512311430" "0" "0" "0" "0").
void ParseM2AlarmHistory(bool, const QByteArray &reply, qint32 endPosition)
{
    try {
        RecordCursor c(reply, 5, endPosition);
        AlarmArray entries(1);
        if (endPosition >= 12) {
            const int inputs = c.dec(1);
            for (int i = 0; i < inputs; ++i) entries.append(historyEntry(5, 3, 0, c.dateText()));
            const int skipped = c.dec(1);
            for (int i = 0; i < skipped; ++i) c.skip(10);
        }
        while (!c.atEnd()) {
            const int tank = c.dec(1);
            c.skip(1);
            for (int k = 1; k <= 5; ++k) {
                const int n = c.dec(1);
                for (int i = 0; i < n; ++i) entries.append(historyEntry(2, k + 1, tank, c.dateText()));
            }
        }
        save(entries);
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

// 1G0 per sensor: "1" "2" then that many entries "1" "A" "0512311430" (event, side, date).
void ParseM2SensorAlarmHistory(bool, const QByteArray &reply, qint32 endPosition)
{
    try {
        RecordCursor c(reply, 5, endPosition);
        AlarmArray entries(1);
        while (!c.atEnd()) {
            const int sensor = c.dec(1);
            const int n = c.dec(1);
            for (int i = 0; i < n; ++i) {
                const int event = c.dec(1);
                const char side = c.text(1).at(0);
                const QByteArray when = c.dateText();
                const int category = side == 'A' ? 8 : side == 'B' ? 12 : 0;
                const int type = event == 1 ? 3 : event == 2 ? 6 : (event == 4 || event == 6) ? 4 : 0;
                if (category != 0 && type != 0) entries.append(historyEntry(category, type, sensor, when));
            }
        }
        save(entries);
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}

namespace modParseCustomLabels {

// i5BF from position 20: "02" "05" "00" "1" "1" "0" "1" "HIGH WATER ALARM   "
//                        type alarm dev LCD PRT BEEP LED text (19)
void ParseCustomAlarmLabels(const QByteArray &reply, qint32 endPosition)
{
    using F = Field<CustomAlarmLabel>;
    static const F layout[] = {
        {F::Dec, 2, &CustomAlarmLabel::DeviceType}, {F::Dec, 2, &CustomAlarmLabel::AlarmType},
        {F::Dec, 2, &CustomAlarmLabel::DeviceNumber}, {F::Flag, 1, &CustomAlarmLabel::LCD},
        {F::Flag, 1, &CustomAlarmLabel::PRINTOUT}, {F::Flag, 1, &CustomAlarmLabel::BEEP},
        {F::Flag, 1, &CustomAlarmLabel::LED},       {F::Text, 19, &CustomAlarmLabel::Text},
    };
    try {
        // The whole list is read before the table changes: a damaged reply leaves the labels
        // (and their rows) as they were.
        RecordCursor c(reply, 20, endPosition);
        QList<CustomAlarmLabel> read;
        while (!c.atEnd() && read.size() < kCustomAlarmLabelCount) {
            CustomAlarmLabel l;
            readRecord(c, l, layout);
            read.append(l);
        }
        SiteSEtupADOR::ClearCustomAlarms();
        CustomAlarmLabelTable &table = CustomAlarmLabels();
        for (int i = 0; i < read.size(); ++i) table[i + 1] = read[i];
        dbutil::SaveCustomAlarms();
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}
}
