#pragma once
#include "DeviceRecords.h"
#include <QByteArray>
#include <QtGlobal>

// Sensor states, device configurations and labels, hoses and sump tests (i3xx, i7xx, i8xx, iB35, iB38, iL, iP, iS, iV; model M2 AD0).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
namespace decoders {
namespace sensor {
void ParseSensorStatus(const QByteArray &reply, qint32 endPosition, qint16 sensorType);
}
namespace device {
// Device kinds of the configuration and label replies.
enum DeviceKind : int { KindSensor = 1, KindLine = 2, KindNone = 3 };
// The kind and, in the record, the device type of a function code (01 .. A2 hex).
void GetDeviceKind(bool displayFlag, qint16 functionCode, int &kind, DeviceRecord &r);
void ParseDeviceConfiguration(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 functionCode);
void ParseDeviceLabels(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 functionCode);
void ParseZorvSensorConfiguration(const QByteArray &reply, qint32 endPosition);
void ParseZorvSensorLabels(const QByteArray &reply, qint32 endPosition);
void ParseRelayConfiguration(const QByteArray &reply, qint32 endPosition);
void ParseRelayLabels(const QByteArray &reply, qint32 endPosition);
void ParseInputConfiguration(const QByteArray &reply, qint32 endPosition);
void ParseInputLabels(const QByteArray &reply, qint32 endPosition);
void ParseLinePressureConfiguration(const QByteArray &reply, qint32 endPosition);
void ParseLinePressureLabels(const QByteArray &reply, qint32 endPosition);
void ParsePumpConfiguration(const QByteArray &reply, qint32 endPosition);
void ParsePumpLabels(const QByteArray &reply, qint32 endPosition);
void ParseLineConfiguration(const QByteArray &reply, qint32 endPosition);
void ParseLineLabels(const QByteArray &reply, qint32 endPosition);
void ParseZorvSensorStatus(const QByteArray &reply, qint32 endPosition);
void ParseLinePressureStatus(const QByteArray &reply, qint32 endPosition);
void ParseVantroSensorTypes(const QByteArray &reply, qint32 endPosition);
void ParseVacSensorDiag(const QByteArray &reply, qint32 endPosition);
void ParseM2Sensors(bool displayFlag, const QByteArray &reply, qint32 endPosition);
}
namespace modParseISD {
void ParseHoseLabels(const QByteArray &reply, qint32 endPosition);
void ParseHoses(const QByteArray &reply, qint32 endPosition);
}
namespace modMiscParsing {
void ParseZorvSumpLeakTests(const QByteArray &reply, qint32 endPosition);
}
}
