/*
 * Turns console device numbers into database keys through one cache per set-up table, and keeps
 * the alarm type table in memory. The per-table functions all go through lookup, which checks the
 * range, loads the cache when it holds another site, and reads the key from a flat array. A cache
 * holds one site at a time, so switching between sites queries again. Tanks found without a row
 * are collected on the way until a caller takes them.
 */
#include "ombrixdb.h"
#include "DeviceType.h"
#include "OmbrixADODB.h"
#include "Paths.h"
#include "modErrorLog.h"
#include <QSet>
#include <QVector>

namespace {
// Decides by slot which rows a load keeps. All also accepts slot 0, where every type without a
// slot lands; SlotsFromOne drops those rows; OnlyContactSlot keeps slot 14 alone.
enum class Keep { All, SlotsFromOne, OnlyContactSlot };

struct Cache {
    QString sql;         // {site} is bound as the one parameter
    QString numberColumn;
    QString typeColumn;  // empty for the single-index caches
    QString keyColumn;
    int maxNumber = 0;
    int maxSlot = 0;     // 0 for the single-index caches
    Keep keep = Keep::All;

    // It is 0 at start and after a reset, so a lookup for site 0 then counts as loaded and reads
    // zero keys without a query.
    qint32 siteId = 0;
    bool failed = false; // the load for siteId failed: every key 0, no statement until forgotten
    QVector<qint64> keys;

    // Row by row position in keys. In the sensor cache (maxSlot 8), sensor 5 in slot 2 is 5 * 9 +
    // 2 = 47. Neither argument is checked here, so callers test both ranges first.
    int index(int number, int slot) const { return number * (maxSlot + 1) + slot; }
};

// Counts every load attempt, failed ones included; the reset functions leave it alone.
int g_loads = 0;

Cache make(const char *sql, const char *number, const char *type, const char *key, int maxNumber, int maxSlot,
           Keep keep)
{
    Cache c;
    c.sql = QString::fromLatin1(sql);
    c.numberColumn = QString::fromLatin1(number);
    c.typeColumn = QString::fromLatin1(type);
    c.keyColumn = QString::fromLatin1(key);
    c.maxNumber = maxNumber;
    c.maxSlot = maxSlot;
    c.keep = keep;
    // One extra row and column let numbers and slots index directly from 0: 33 entries for tanks,
    // 67 * 12 = 804 for lines.
    c.keys = QVector<qint64>((maxNumber + 1) * (maxSlot + 1), 0);
    return c;
}

QVector<Cache> makeCaches()
{
    // The order must match the KeyCache enum, because cache() uses the enum value as the index.
    // Each maxSlot has to reach the slots of the table's own types, such as 11 for line type 66 or
    // 16 for input type 5; rows above it are dropped.
    QVector<Cache> v;
    v << make("SELECT [Tank Number], [Tank ID] FROM [Tank Setup Information] WHERE [Site ID] = ?",
              "Tank Number", "", "Tank ID", 32, 0, Keep::All)
      << make("SELECT [Product Number], [Product ID] FROM [Product Setup Information] WHERE [Site ID] = ? "
              "AND [Product Number] BETWEEN 1 AND 32",
              "Product Number", "", "Product ID", 32, 0, Keep::All)
      << make("SELECT [Type], [Line ID], [Line Leak Number] FROM [Line Setup Information] WHERE [Site ID] = ? "
              "AND [Line Leak Number] <= 66",
              "Line Leak Number", "Type", "Line ID", 66, 11, Keep::All)
      << make("SELECT [Type], [Pump ID], [Pump Number] FROM [Pump Setup Information] WHERE [Site ID] = ? "
              "AND [Pump Number] <= 66",
              "Pump Number", "Type", "Pump ID", 66, 11, Keep::All)
      << make("SELECT [Sensor Number], [Type], [Sensor ID] FROM [Sensor Setup Information] WHERE [Site ID] = ? "
              "AND [Sensor Number] < 65",
              "Sensor Number", "Type", "Sensor ID", 64, 8, Keep::SlotsFromOne)
      << make("SELECT [Contact Number], [Type], [Contact ID] FROM [Contact Setup Information] WHERE [Site ID] = ? "
              "AND [Contact Number] < 65",
              "Contact Number", "Type", "Contact ID", 64, 14, Keep::OnlyContactSlot)
      << make("SELECT [Comm Number], [Type], [Comm ID] FROM [Comm Setup Information] WHERE [Site ID] = ? "
              "AND [Comm Number] < 65",
              "Comm Number", "Type", "Comm ID", 64, 14, Keep::All)
      << make("SELECT [Relay Number], [Type], [Relay ID] FROM [Relay Setup Information] WHERE [Site ID] = ? "
              "AND [Relay Number] < 65",
              "Relay Number", "Type", "Relay ID", 64, 15, Keep::SlotsFromOne)
      << make("SELECT [Input Number], [Type], [Input ID] FROM [Input Setup Information] WHERE [Site ID] = ? "
              "AND [Input Number] < 65",
              "Input Number", "Type", "Input ID", 64, 16, Keep::SlotsFromOne);
    return v;
}

QVector<Cache> &caches()
{
    static QVector<Cache> c = makeCaches();
    return c;
}

Cache &cache(ombrixdb::KeyCache which) { return caches()[int(which)]; }

// Loads the keys of one site. A failed load (reported by the access layer) leaves every key 0 for
// the site and is remembered, so that the reply's other records neither run nor report it again.
bool load(Cache &c, qint32 siteId)
{
    // Cleared before the query, so that no key of the previous site survives a failed load or a
    // device this site lacks.
    c.keys.fill(0);
    c.failed = false;
    ++g_loads;
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(c.sql, rs, {siteId})) {
        // Storing the site on failure too makes later lookups skip the load and stop at the failed
        // flag.
        c.siteId = siteId;
        c.failed = true;
        return false;
    }
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // A row that yields the -1 given here is dropped by the range check below.
        const qint64 number = rs.integer(c.numberColumn, -1);
        int slot = 0;
        if (c.maxSlot > 0) {
            slot = jqxhdr::GetDeviceTypeSlot(int(rs.integer(c.typeColumn)));
            if (c.keep == Keep::SlotsFromOne && slot < 1)
                continue;
            if (c.keep == Keep::OnlyContactSlot && slot != 14)
                continue;
        }
        // A row outside the cache's range cannot be asked for; it is left out.
        if (number < 0 || number > c.maxNumber || slot > c.maxSlot)
            continue;
        // Rows that land on the same entry overwrite each other and the last one read stays.
        // Sensor types 28 and 59 share slot 7, for example.
        c.keys[c.index(int(number), slot)] = rs.integer(c.keyColumn);
    }
    c.siteId = siteId;
    return true;
}

QList<ombrixdb::TankWithoutRow> g_tanksWithoutRow;
// The pending set mirrors the list until it is taken; the logged set outlives that, so a tank can
// be listed again without being logged again.
QSet<qint64> g_pendingTanks, g_loggedTanks;

void noteTankWithoutRow(qint32 siteId, int tankNumber)
{
    // The tank number takes the low eight bits and the site the bits above. The tank cache stops
    // at 32, so the two cannot overlap: site 7, tank 3 gives 7 * 256 + 3 = 1795.
    const qint64 key = (qint64(siteId) << 8) | tankNumber;
    if (!g_pendingTanks.contains(key)) {
        g_pendingTanks.insert(key);
        g_tanksWithoutRow.append({siteId, tankNumber});
    }
    if (g_loggedTanks.contains(key))
        return;
    g_loggedTanks.insert(key);
    modErrorLog::LogError(Paths::programName(), QStringLiteral("ombrixdb:GetTankID"),
                          QStringLiteral("Err: 0 Desc: Tank %1 of site %2 had no set-up row").arg(tankNumber).arg(siteId),
                          QStringLiteral("Its rows are stored under tank key 0, shared by every tank without a row."));
}

QSet<QString> g_loggedOutOfRange;

// A device number no set-up table can hold: its record is left out, logged once per site and device.
void noteOutOfRange(const Cache &c, qint32 siteId, int type, int number)
{
    const QString kind = c.maxSlot > 0 ? QStringLiteral(" (device type %1)").arg(type) : QString();
    // This text is both the message and the key of the logged-once check, so in a typed cache the
    // same number under another device type is logged separately.
    const QString what = QStringLiteral("%1 %2%3 of site %4").arg(c.numberColumn).arg(number).arg(kind).arg(siteId);
    if (g_loggedOutOfRange.contains(what))
        return;
    g_loggedOutOfRange.insert(what);
    modErrorLog::LogError(Paths::programName(), QStringLiteral("ombrixdb:GetDeviceID"),
                          QStringLiteral("Err: 9 Desc: Subscript out of range: ") + what,
                          QStringLiteral("The console's record of that device is not stored; the reply's other records are."));
}

qint64 lookup(ombrixdb::KeyCache which, qint32 siteId, int type, int number, bool *ok)
{
    if (ok)
        *ok = false;
    Cache &c = cache(which);
    const int slot = c.maxSlot > 0 ? jqxhdr::GetDeviceTypeSlot(type) : 0;
    // Tested before any load, so a request out of range costs no query. A type without a slot
    // passes as slot 0; a type of another table can fail, as slot 14 does in the sensor cache.
    if (number < 0 || number > c.maxNumber || slot > c.maxSlot) {
        noteOutOfRange(c, siteId, type, number);
        return 0;
    }
    if (ok)
        *ok = true;
    // The load runs only when the site changes; the failed flag catches later calls for a site
    // whose load went wrong. Returning here also keeps a failed load from being noted as a tank
    // without a row.
    if ((c.siteId != siteId && !load(c, siteId)) || c.failed)
        return 0;
    const qint64 key = c.keys[c.index(number, slot)];
    if (key == 0 && which == ombrixdb::KeyCache::Tank)
        noteTankWithoutRow(siteId, number);
    return key;
}

QList<ombrixdb::AlarmTypeInfo> g_alarmTypes;
int g_alarmTypeCapacity = 0;
}

namespace ombrixdb {
qint64 GetTankID(qint32 siteId, int tankNumber, bool *ok)
{
    // The type 0 is a filler: the tank and product caches have no slots, so lookup ignores it.
    return lookup(KeyCache::Tank, siteId, 0, tankNumber, ok);
}
qint64 GetProductID(qint32 siteId, int productNumber, bool *ok)
{
    return lookup(KeyCache::Product, siteId, 0, productNumber, ok);
}
qint64 GetLineID(qint32 siteId, int lineType, int lineNumber, bool *ok)
{
    return lookup(KeyCache::Line, siteId, lineType, lineNumber, ok);
}
qint64 GetPumpID(qint32 siteId, int pumpType, int pumpNumber, bool *ok)
{
    return lookup(KeyCache::Pump, siteId, pumpType, pumpNumber, ok);
}
qint64 GetSensorID(qint32 siteId, int sensorType, int sensorNumber, bool *ok)
{
    return lookup(KeyCache::Sensor, siteId, sensorType, sensorNumber, ok);
}
qint64 GetContactID(qint32 siteId, int contactType, int contactNumber, bool *ok)
{
    return lookup(KeyCache::Contact, siteId, contactType, contactNumber, ok);
}
qint64 GetCommID(qint32 siteId, int commType, int commNumber, bool *ok)
{
    return lookup(KeyCache::Comm, siteId, commType, commNumber, ok);
}
qint64 GetRelayID(qint32 siteId, int relayType, int relayNumber, bool *ok)
{
    return lookup(KeyCache::Relay, siteId, relayType, relayNumber, ok);
}
qint64 GetInputID(qint32 siteId, int inputType, int inputNumber, bool *ok)
{
    return lookup(KeyCache::Input, siteId, inputType, inputNumber, ok);
}

// Chooses the cache by device type and passes the type on where the table is indexed by it. Each
// branch sets ok, either here or in lookup.
qint64 GetDeviceID(qint32 siteId, int deviceType, int deviceNumber, bool *ok)
{
    switch (deviceType) {
    case 2:
        return GetTankID(siteId, deviceNumber, ok);
    case 3: case 4: case 7: case 8: case 12: case 13: case 28: case 59: case 63:
        return GetSensorID(siteId, deviceType, deviceNumber, ok);
    case 5:
        return GetInputID(siteId, deviceType, deviceNumber, ok);
    case 6: case 21: case 26: case 66:
        return GetLineID(siteId, deviceType, deviceNumber, ok);
    case 11:
        return GetRelayID(siteId, deviceType, deviceNumber, ok);
    case 20:
        return GetProductID(siteId, deviceNumber, ok);
    case 65:
        return GetPumpID(siteId, deviceType, deviceNumber, ok);
    case 73:
        return GetCommID(siteId, deviceType, deviceNumber, ok);
    case 75:
        return GetContactID(siteId, deviceType, deviceNumber, ok);
    case 31: case 98:
        if (ok)
            *ok = true;
        // These two types have no cache; the console's number itself serves as the key.
        return deviceNumber;
    default:
        if (ok)
            *ok = true;
        // Other types, such as 64 and 99, give 0 with ok true, so the caller still stores the
        // record, under key 0.
        return 0;
    }
}

// Reads past the cache and leaves it unchanged, so it finds a row added since the last load. A
// missing tank is not noted here.
qint64 QueryTankID(qint32 siteId, int tankNumber)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(
            QStringLiteral("SELECT [Tank Number], [Tank ID] FROM [Tank Setup Information] WHERE [Site ID] = ? "
                           "And [Tank Number] = ?"),
            rs, {siteId, tankNumber}))
        return 0;
    if (rs.eof())
        return 0;
    return rs.integer(QStringLiteral("Tank ID"));
}

QList<TankWithoutRow> TakeTanksWithoutRow()
{
    QList<TankWithoutRow> taken;
    // The swap hands the list over and empties it in one step. The pending set has to be cleared
    // with it, or a tank taken once would not be listed again.
    taken.swap(g_tanksWithoutRow);
    g_pendingTanks.clear();
    return taken;
}

void ResetTanksWithoutRow()
{
    g_tanksWithoutRow.clear();
    g_pendingTanks.clear();
    g_loggedTanks.clear();
    g_loggedOutOfRange.clear();
}

qint32 CacheSiteID(KeyCache which) { return cache(which).siteId; }
// Only the site is changed; the old keys stay until the next load clears them. This relies on no
// lookup using -99 as a site.
void MarkNotLoaded(KeyCache which) { cache(which).siteId = -99; }

void ResetKeyCaches()
{
    for (Cache &c : caches()) {
        c.siteId = 0;
        c.failed = false;
        // The keys must go to 0 along with the site, because a lookup for site 0 would otherwise
        // match and read the old ones.
        c.keys.fill(0);
    }
}

void ForgetFailedLoads()
{
    // The keys need no clearing, since a failed load leaves them all 0. Caches that loaded well
    // keep their site and are not queried again.
    for (Cache &c : caches())
        if (c.failed) {
            c.siteId = 0;
            c.failed = false;
        }
}

int CacheLoadCount() { return g_loads; }

const QList<AlarmTypeInfo> &AlarmTypeInformation() { return g_alarmTypes; }
int AlarmTypeCapacity() { return g_alarmTypeCapacity; }

bool LoadAlarmTypeInformation()
{
    Recordset rs;
    // Both checks come before the list is touched, so a failed read keeps the earlier contents.
    if (!OmbrixADODB::OpenTable(QStringLiteral("[Alarm Type Information]"), rs) || rs.eof())
        return false;
    // The first load makes room for 225 rows plus the unused entry 0. Later loads reuse the list
    // at the size it has reached.
    if (g_alarmTypeCapacity == 0) {
        g_alarmTypeCapacity = 225;
        g_alarmTypes = QList<AlarmTypeInfo>(g_alarmTypeCapacity + 1);
    }
    int i = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // Row 226 raises the capacity to 250 and the list to 251 entries. The list stays one
        // longer than the capacity, so index i is valid after this step.
        if (++i > g_alarmTypeCapacity) {
            g_alarmTypeCapacity += 25;
            g_alarmTypes.resize(g_alarmTypeCapacity + 1);
        }
        AlarmTypeInfo &e = g_alarmTypes[i];
        e.AlarmCategory = int(rs.integer(QStringLiteral("Alarm Category")));
        e.AlarmType = int(rs.integer(QStringLiteral("Alarm Type")));
        e.AlarmLevel = int(rs.integer(QStringLiteral("Alarm Level")));
        e.AlarmTextCode = int(rs.integer(QStringLiteral("Alarm Text Code")));
    }
    return true;
}

void ResetAlarmTypeInformation()
{
    g_alarmTypes.clear();
    // The capacity must return to 0 with the list; otherwise the next load would skip the
    // allocation and index an empty list.
    g_alarmTypeCapacity = 0;
}
}
