#pragma once
#include <QList>
#include <QtGlobal>

// Console device numbers to database keys, through one cache per set-up table holding the keys
// of one site at a time, and the in-memory copy of [Alarm Type Information].
//
// Every lookup takes an optional `ok`: false when the request is outside the cache (a number or
// type it has no entry for); the result is then 0 and a writer stores nothing. A cache whose load
// failed (reported once by the access layer) gives 0 with `ok` true, so the rows are stored under
// key 0; it is not loaded again until the next reply (ForgetFailedLoads) or another site.
namespace ombrixdb {

enum class KeyCache { Tank, Product, Line, Pump, Sensor, Contact, Comm, Relay, Input };

qint64 GetDeviceID(qint32 siteId, int deviceType, int deviceNumber, bool *ok = nullptr);
qint64 GetTankID(qint32 siteId, int tankNumber, bool *ok = nullptr);
qint64 GetProductID(qint32 siteId, int productNumber, bool *ok = nullptr);
qint64 GetLineID(qint32 siteId, int lineType, int lineNumber, bool *ok = nullptr);
qint64 GetPumpID(qint32 siteId, int pumpType, int pumpNumber, bool *ok = nullptr);
qint64 GetSensorID(qint32 siteId, int sensorType, int sensorNumber, bool *ok = nullptr);
qint64 GetContactID(qint32 siteId, int contactType, int contactNumber, bool *ok = nullptr);
qint64 GetCommID(qint32 siteId, int commType, int commNumber, bool *ok = nullptr);
qint64 GetRelayID(qint32 siteId, int relayType, int relayNumber, bool *ok = nullptr);
qint64 GetInputID(qint32 siteId, int inputType, int inputNumber, bool *ok = nullptr);

// [Tank ID] read straight from the database; 0 when there is no such row or the query fails.
qint64 QueryTankID(qint32 siteId, int tankNumber);

// A tank a lookup found no [Tank Setup Information] row for: its rows are stored under tank key 0.
struct TankWithoutRow {
    qint32 siteId = 0;
    int tankNumber = 0;
};
// Those tanks since the last call, each once, then forgotten. The first time in a run a tank of a
// site is found without a row, the error log says so.
QList<TankWithoutRow> TakeTanksWithoutRow();
// Forgets them and which were logged.
void ResetTanksWithoutRow();

// The site a cache is loaded for (0 at start, -99 once marked not loaded).
qint32 CacheSiteID(KeyCache cache);
// Makes the next lookup reload the cache (a set-up writer added a row).
void MarkNotLoaded(KeyCache cache);
// Forgets every cache (a program that opens another site; tests).
void ResetKeyCaches();
// Statements run by the cache loads so far (tests and the benchmark).
int CacheLoadCount();
// Makes the caches whose last load failed load again at their next lookup (a new reply begins:
// each reply reports a failed look-up once).
void ForgetFailedLoads();

struct AlarmTypeInfo {
    int AlarmCategory = 0;
    int AlarmType = 0;
    int AlarmLevel = 0;
    int AlarmTextCode = 0;
};

// Entries 1..AlarmTypeCapacity(); entry 0 and entries after the last row are zero.
const QList<AlarmTypeInfo> &AlarmTypeInformation();
int AlarmTypeCapacity();
// Fills AlarmTypeInformation from [Alarm Type Information]; false (and nothing changed) when the
// table cannot be read or holds no row.
bool LoadAlarmTypeInformation();
void ResetAlarmTypeInformation();
}
