#include "SensorDeviceDecoders.h"

namespace decoders {
namespace sensor {

void ParseSensorStatus(const QByteArray &reply, qint32 endPosition, qint16 sensorType)
{
    (void)reply; (void)endPosition; (void)sensorType;
}
}
namespace device {

void ParseDeviceConfiguration(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)displayFlag; (void)reply; (void)endPosition; (void)functionCode;
}

void ParseDeviceLabels(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)displayFlag; (void)reply; (void)endPosition; (void)functionCode;
}

void ParseZorvSensorConfiguration(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseZorvSensorLabels(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseRelayConfiguration(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseRelayLabels(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseInputConfiguration(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseInputLabels(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseLinePressureConfiguration(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseLinePressureLabels(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParsePumpConfiguration(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParsePumpLabels(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseLineConfiguration(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseLineLabels(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseZorvSensorStatus(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseLinePressureStatus(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseVantroSensorTypes(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseVacSensorDiag(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseM2Sensors(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}
}
namespace modParseISD {

void ParseHoseLabels(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseHoses(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}
}
namespace modMiscParsing {

void ParseZorvSumpLeakTests(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}
}
}
