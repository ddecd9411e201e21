#pragma once
#include "ErrorReport.h"
#include <QSqlDatabase>
#include <QString>

// Alarm levels and texts from the alarm type cache (AlarmTypeInformation, loaded by its owner),
// a site's own alarm labels, and the console number, label or device text of a device key.
// Every value reaches the database bound; keys that are no numbers give the empty text.
namespace ombrixdb {
// [Alarm Level] of the first cache entry of that category and type: 2 alarm, 1 warning; 0 when none.
int GetAlarmLevel(int category, int type);
// [Alarm Text Code] of the first such entry; 4599 (not identified) when none.
int GetAlarmTextCode(int category, int type);
// The site's [Custom Alarms] label of that device (a label for the device itself before one for
// device 0), else the string-table text of the alarm type; hose alarms (category 31) begin with the
// hose's "(FPn: label) ". Site id 0 uses neither the site's labels nor the hose prefix.
QString GetAlarmText(qint32 siteId, int category, int type, qint32 deviceNumber);
// "(FP" + [VFP ID] + ": " + hose label trimmed + ") ", or empty.
QString GetHoseLabelText(qint32 siteId, qint32 hoseId);

enum class DeviceField { TankNumber, TankLabel, SensorNumber, SensorLabel, LineNumber, LineLabel };
// The field of the site's device row with that key; empty when there is no row, the value is empty,
// or site id or key is no number. One attempt with no report: `ok` is false when the query failed.
// `db`: the database holding the set-up rows (a report database's copies); none: the main connection.
QString GetDeviceFieldFromId(const QString &siteId, const QString &deviceKey, DeviceField field, bool *ok = nullptr,
                             const QSqlDatabase *db = nullptr);
QString GetTankNumberFromId(const QString &siteId, const QString &deviceKey, bool *ok = nullptr);
QString GetTankLabelFromId(const QString &siteId, const QString &deviceKey, bool *ok = nullptr);
QString GetSensorNumberFromId(const QString &siteId, const QString &deviceKey, bool *ok = nullptr);
QString GetSensorLabelFromId(const QString &siteId, const QString &deviceKey, bool *ok = nullptr);
QString GetLineNumberFromId(const QString &siteId, const QString &deviceKey, bool *ok = nullptr);
QString GetLineLabelFromId(const QString &siteId, const QString &deviceKey, bool *ok = nullptr);
// [Device Text] of the sensor's [Smart Type]; empty when the sensor or its type row is missing.
QString GetVantroSensorDeviceText(const QString &siteId, const QString &sensorKey, bool *ok = nullptr);

// Which set-up rows name the device of an alarm, by its two-digit [Alarm Category].
enum class AlarmDeviceKind { Tank, Sensor, VantroSensor, Line, AsStored };
AlarmDeviceKind AlarmDeviceKindOf(const QString &category);
struct AlarmDevice {
    QString number; // the console's number of the device; the stored [Device ID] for AsStored
    QString text;   // its label (a Vantro sensor: the text of its smart type); empty for AsStored
};
// The device of an alarm row from the set-up rows in `db` (none: the main connection). `ok` is
// false when a lookup failed; the number is still given when only the text failed.
AlarmDevice GetAlarmDevice(const QString &siteId, const QString &category, const QString &deviceKey, bool *ok = nullptr,
                           const QSqlDatabase *db = nullptr);

struct TankColours {
    qint32 fill = 0, level = 0, empty = 0, outline = 0, background = 0, text = 0;
};
// The default picture colours of tank 1..32 (the site properties' Restore Defaults): fill by tank
// number, white empty, black level (grey where the fill is black), black text and outline, the
// button-face background for tanks 1 to 16 and the inactive-border one for 17 to 32.
TankColours DefaultTankColours(int tank);
// The default picture style of a tank (two-dimensional circle).
constexpr int kDefaultGraphicsStyle = 2;
// Adds the tank-graphics row of one tank of a copied site. No retry, no report: false with `failure`.
bool AppendTankGraphics(qint32 siteId, int tankNumber, int graphicsStyle, const TankColours &colours,
                        ErrorReport::Failure *failure = nullptr);
}
