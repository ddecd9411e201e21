#pragma once
#include "AlarmRecord.h"
#include "CustomAlarmLabels.h"
#include <QByteArray>
#include <QtGlobal>

// Current alarms, alarm histories and custom alarm labels (i101, i111, i112, i113, i5BF; model M2 1A0, 1E0, 140, 1G0).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
// The live alarm state they keep with the display flag is consoleSetupModel().liveAlarms.
namespace decoders {
namespace system {
void ParseSystemStatus(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParseActiveAlarms(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParsePriorityAlarmHistory(const QByteArray &reply, qint32 endPosition);
void ParseNonPriorityAlarmHistory(const QByteArray &reply, qint32 endPosition);
void ParseAlarmHistory(bool priority, const QByteArray &reply, qint32 endPosition);
void ParseM2SystemStatus(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParseM2Alarms(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParseM2AlarmHistory(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParseM2SensorAlarmHistory(bool displayFlag, const QByteArray &reply, qint32 endPosition);

// Records 1..count that light the alarm lamp / sound the beeper: those without a custom label
// and those whose label has LED (BEEP) set.
qint16 CountLedAlarms(const AlarmArray &records, int count);
qint16 CountBeepAlarms(const AlarmArray &records, int count);
// The first label of CustomAlarmLabels (up to the first empty element) of that category and
// alarm type whose device number is the one given or 0; an element of zeros when none.
const CustomAlarmLabel &FindCustomAlarmLabel(int category, int alarmType, int deviceNumber);
}
namespace modParseCustomLabels {
void ParseCustomAlarmLabels(const QByteArray &reply, qint32 endPosition);
}
}
