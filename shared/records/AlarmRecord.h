#pragma once
#include <QDateTime>
#include <QList>

// One alarm as the alarm decoders and the poll-failure handlers hand it to the alarm writers.
struct AlarmRecord {
    int Category = 0;       // DeviceType of the source; 99 communication alarm; 9999 once matched
    int SensorCategory = 0; // 0 in current alarms
    int AlarmType = 0;
    int DeviceNumber = 0;   // 0 when none
    int State = 0;          // 2 in every current alarm
    QDateTime DateTime;
    int IsPriority = 0;     // -1 entry of the priority history, 0 not

    void reset() { *this = AlarmRecord{}; }
};

// Entries 1..count of an alarm array are used; entry 0 is a spare so console numbering reads as is.
// The decoders' arrays hold at most 150 entries.
using AlarmArray = QList<AlarmRecord>;
inline constexpr int kMaxAlarmEntries = 150;
