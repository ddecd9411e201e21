#include "AlarmStatusDecoders.h"

namespace decoders {
namespace system {

void ParseSystemStatus(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParseActiveAlarms(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParsePriorityAlarmHistory(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseNonPriorityAlarmHistory(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseAlarmHistory(bool priority, const QByteArray &reply, qint32 endPosition)
{
    (void)priority; (void)reply; (void)endPosition;
}

void ParseM2SystemStatus(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParseM2Alarms(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParseM2AlarmHistory(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParseM2SensorAlarmHistory(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}
}
namespace modParseCustomLabels {

void ParseCustomAlarmLabels(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}
}
}
