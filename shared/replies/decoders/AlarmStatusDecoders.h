#pragma once
#include <QByteArray>
#include <QtGlobal>

// Current alarms, alarm histories and custom alarm labels (i101, i111, i112, i113, i5BF; model M2 1A0, 1E0, 140, 1G0).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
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
}
namespace modParseCustomLabels {
void ParseCustomAlarmLabels(const QByteArray &reply, qint32 endPosition);
}
}
