#include "AlarmWriters.h"
#include "CaptureLines.h"
#include "DecodingContext.h"
#include "OmbrixADODB.h"
#include "PreparedStatements.h"
#include "WriterUnit.h"
#include "ombrixdb.h"
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

using StoreValues::date;
using StoreValues::minuteRange;
using StoreValues::twoDigits;

namespace {
qint32 site() { return parser::ParseSiteID(); }
int usable(int count, const AlarmArray &a) { return qBound(0, count, int(a.size()) - 1); }

const char *kInsert = "INSERT INTO [Alarm Data] ([Site ID], [Device ID], [Date & time], [Alarm Category], [Alarm Type], "
                      "[Sensor Category], [State], [Priority Code], [Alarm Viewed]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)";

QVariantList insertValues(qint64 key, const AlarmRecord &a, const char *priority)
{
    return {site(), key, date(a.DateTime), twoDigits(a.Category), twoDigits(a.AlarmType), twoDigits(a.SensorCategory),
            QString::number(a.State), QString::fromLatin1(priority)};
}

// A current alarm row of the site as the writers compare it.
struct StoredAlarm {
    qint64 id = 0;
    bool complete = false;    // no column is null
    bool hasCategory = false; // a null category is in no category the synchronisation looks at
    qint64 device = 0;
    QString category, type;
    bool stateOk = false;
    double state = 0;
};

bool step(const QString &sql, const QVariantList &params, ErrorReport::Failure &f)
{
    QSqlError e;
    QSqlQuery *q = PreparedStatements::run(sql, params, &e);
    if (!q) {
        f = OmbrixADODB::DatabaseFailure(e);
        return false;
    }
    q->finish();
    return true;
}

// The site's current alarm rows in the order of their [ID].
bool readCurrent(std::vector<StoredAlarm> &rows, ErrorReport::Failure &f)
{
    rows.clear();
    QSqlError e;
    QSqlQuery *q = PreparedStatements::run(QStringLiteral("SELECT [ID], [Device ID], [Alarm Category], [Alarm Type], [State] "
                                                          "FROM [Alarm Data] WHERE [Site ID] = ? AND [Priority Code] = '3' "
                                                          "ORDER BY [ID]"),
                                           {site()}, &e);
    if (!q) {
        f = OmbrixADODB::DatabaseFailure(e);
        return false;
    }
    while (q->next()) {
        StoredAlarm r;
        r.id = q->value(0).toLongLong();
        const QVariant device = q->value(1), category = q->value(2), type = q->value(3), state = q->value(4);
        r.complete = !device.isNull() && !category.isNull() && !type.isNull() && !state.isNull();
        r.hasCategory = !category.isNull();
        r.device = device.toLongLong();
        r.category = category.toString();
        r.type = type.toString();
        r.state = state.toString().trimmed().toDouble(&r.stateOk);
        rows.push_back(std::move(r));
    }
    const QSqlError after = q->lastError();
    q->finish();
    if (after.isValid()) {
        f = OmbrixADODB::DatabaseFailure(after);
        return false;
    }
    return true;
}

struct CurrentSteps {
    bool deleteComm = false; // the site's communication alarms go first
    bool add = false;        // the reported alarms not stored yet are added
    bool sync = false;       // the stored ones no reported entry vouches for are deleted
    int m2Mode = 0;          // the categories the synchronisation looks at (model M2: 1, 2)
};

bool syncedCategory(const QString &category, int m2Mode)
{
    if (category == QLatin1String("99")) return false;
    if (m2Mode == 1) return category == QLatin1String("05") || category == QLatin1String("02");
    if (m2Mode == 2) return category == QLatin1String("05") || category == QLatin1String("98");
    return true;
}

// What the current-alarm writers of one reply change, worked out from the site's current rows:
// the communication alarms to delete, the reported alarms to add, the rows no reported alarm
// vouches for (matched entries of `work` get Category 9999).
struct CurrentChanges {
    bool deleteComm = false;
    QList<int> inserts;   // entries of the reply
    QList<qint64> deletes; // row [ID]s
    bool none() const { return !deleteComm && inserts.isEmpty() && deletes.isEmpty(); }
};

struct CurrentKeys {
    QList<qint64> key;
    QList<bool> known;
    bool all = true;
};

CurrentKeys lookUpKeys(int n, const AlarmArray &alarms)
{
    CurrentKeys k{QList<qint64>(n + 1, 0), QList<bool>(n + 1, false), true};
    for (int i = 1; i <= n; ++i) {
        bool ok = false;
        k.key[i] = ombrixdb::GetDeviceID(site(), alarms[i].Category, alarms[i].DeviceNumber, &ok);
        k.known[i] = ok;
        k.all = k.all && ok;
    }
    return k;
}

CurrentChanges planCurrent(int n, AlarmArray &work, std::vector<StoredAlarm> rows, const CurrentKeys &k,
                           const CurrentSteps &steps)
{
    CurrentChanges c;
    // The entries' codes as stored, once.
    QList<QString> category(n + 1), type(n + 1);
    for (int i = 1; i <= n; ++i) {
        category[i] = twoDigits(work[i].Category);
        type[i] = twoDigits(work[i].AlarmType);
    }
    if (steps.deleteComm) {
        const auto comm = [](const StoredAlarm &r) { return r.hasCategory && r.category == QLatin1String("99"); };
        c.deleteComm = std::any_of(rows.begin(), rows.end(), comm);
        rows.erase(std::remove_if(rows.begin(), rows.end(), comm), rows.end());
    }
    for (int i = 1; steps.add && i <= n; ++i) {
        if (!k.known[i]) continue;
        const AlarmRecord &a = work[i];
        StoredAlarm added;
        added.complete = added.hasCategory = added.stateOk = true;
        added.device = k.key[i];
        added.category = category[i];
        added.type = type[i];
        added.state = a.State;
        const bool stored = std::any_of(rows.begin(), rows.end(), [&](const StoredAlarm &r) {
            return r.complete && r.type == added.type && r.device == added.device && r.category == added.category;
        });
        if (stored) continue;
        c.inserts << i;
        rows.push_back(std::move(added)); // matched by its own entry below, never deleted
    }
    // Without every key, a reported alarm could not vouch for its row: delete nothing.
    if (!steps.sync || !k.all) return c;
    for (const StoredAlarm &r : rows) {
        if (!r.hasCategory || !syncedCategory(r.category, steps.m2Mode)) continue;
        bool found = false;
        for (int i = 1; r.complete && i <= n; ++i) {
            AlarmRecord &a = work[i];
            if (a.Category == 9999) continue;
            if (r.device == k.key[i] && r.category == category[i] && r.type == type[i] && r.stateOk && r.state == a.State) {
                a.Category = 9999;
                found = true;
            }
        }
        // Only the row that no entry vouched for goes: its twin that an entry matched stays.
        if (!found && r.id != 0) c.deletes << r.id;
    }
    return c;
}

// The current-alarm writers of one reply: one read of the site's current rows; when that shows
// a change, one unit of the access layer (a savepoint of the reply's unit when it runs inside one)
// that reads them again and makes only the changes. A failure rolls the unit back and is reported
// once.
void storeCurrent(int count, AlarmArray &alarms, const CurrentSteps &steps, const QString &function)
{
    if (parser::context().DatabaseUnavailable) return;
    const int n = usable(count, alarms);
    std::vector<StoredAlarm> rows;
    ErrorReport::Failure ignored;
    if (OmbrixADODB::TransactionDepth() == 0 && OmbrixADODB::IsOpen() && readCurrent(rows, ignored)) {
        // Nothing to change (the usual repeat of the same list): no write transaction at all.
        AlarmArray work = alarms;
        if (planCurrent(n, work, rows, lookUpKeys(n, alarms), steps).none()) {
            alarms = work;
            return;
        }
    }
    AlarmArray work;
    const bool done = OmbrixADODB::InTransaction(
        function,
        [&](ErrorReport::Failure &f) {
            // The keys inside the unit: a data source that does not open fails the unit alone.
            const CurrentKeys keys = lookUpKeys(n, alarms);
            work = alarms; // the entries as reported, each attempt
            if (!readCurrent(rows, f)) return OmbrixADODB::Unit::Failed;
            const CurrentChanges c = planCurrent(n, work, rows, keys, steps);
            if (c.deleteComm
                && !step(QStringLiteral("DELETE FROM [Alarm Data] WHERE [Site ID] = ? AND [Alarm Category] = '99' "
                                        "AND [Priority Code] = '3'"),
                         {site()}, f))
                return OmbrixADODB::Unit::Failed;
            for (int i : c.inserts)
                if (!step(QString::fromLatin1(kInsert), insertValues(keys.key[i], alarms[i], "3"), f))
                    return OmbrixADODB::Unit::Failed;
            for (qint64 id : c.deletes)
                if (!step(QStringLiteral("DELETE FROM [Alarm Data] WHERE [ID] = ?"), {id}, f))
                    return OmbrixADODB::Unit::Failed;
            return OmbrixADODB::Unit::Done;
        },
        QStringLiteral("dbUtil"));
    if (done) alarms = work;
}
}

namespace dbutil {
void DeleteCurrentAlarms(qint32 siteId)
{
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM [Alarm Data] WHERE [Site ID] = ? AND [Priority Code] = '3'"),
                                 {siteId});
}

void DeleteCurrentCommAlarms(qint32 siteId)
{
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM [Alarm Data] WHERE [Site ID] = ? AND [Alarm Category] = '99' "
                                                "AND [Priority Code] = '3'"),
                                 {siteId});
}

void AddCurrentAlarms(int count, AlarmArray &alarms)
{
    CurrentSteps steps;
    steps.add = true;
    storeCurrent(count, alarms, steps, QStringLiteral("AddCurrentAlarms"));
}

void SyncCurrentAlarms(int count, AlarmArray &alarms) { SyncCurrentAlarmsM2(count, alarms, 0); }

void SyncCurrentAlarmsM2(int count, AlarmArray &alarms, int mode)
{
    CurrentSteps steps;
    steps.sync = true;
    steps.m2Mode = mode;
    storeCurrent(count, alarms, steps, QStringLiteral("SyncCurrentAlarms"));
}

void StoreCurrentAlarms(int count, AlarmArray &alarms, int m2Mode)
{
    CurrentSteps steps;
    steps.deleteComm = steps.add = steps.sync = true;
    steps.m2Mode = m2Mode;
    storeCurrent(count, alarms, steps, QStringLiteral("AddCurrentAlarms"));
}

void InsertCurrentAlarm(const AlarmRecord &a)
{
    const qint64 key = ombrixdb::GetDeviceID(site(), a.Category, a.DeviceNumber);
    OmbrixADODB::ExecuteSqlNoRet(QString::fromLatin1(kInsert), insertValues(key, a, "3"));
}

void InsertCurrentAlarm(const AlarmArray &alarms)
{
    if (alarms.size() > 1)
        InsertCurrentAlarm(alarms[1]);
}

void SaveAlarmHistory(int count, const AlarmArray &entries, bool historyFlag)
{
    const parser::DecodingContext &ctx = parser::context();
    const int n = usable(count, entries);
    if (n < 1)
        return;
    if (ctx.storesCaptureLines())
        WriteAlarmHistoryLines(n, entries, historyFlag);
    if (!historyFlag || !ctx.storesRows())
        return;
    const bool priority = entries[1].IsPriority != 0;
    QDateTime newest(QDate(1899, 12, 30), QTime(0, 0));
    Recordset rs;
    if (OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT Max([Date & time]) AS [Newest] FROM [Alarm Data] "
                                                   "WHERE [Site ID] = ? AND [Priority Code] = ?"),
                                    rs, {site(), priority ? QStringLiteral("1") : QStringLiteral("2")})
        && !rs.eof()) {
        const QVariant v = rs.value(QStringLiteral("Newest"));
        QDateTime d = v.toDateTime();
        if (!d.isValid())
            d = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!v.isNull() && d.isValid())
            newest = d;
    }
    for (int i = 1; i <= n; ++i) {
        const AlarmRecord &a = entries[i];
        if (date(a.DateTime) <= newest)
            continue;
        bool ok = false;
        const qint64 key = ombrixdb::GetDeviceID(site(), a.Category, a.DeviceNumber, &ok);
        if (!ok)
            continue;
        WriterUnit::run(QStringLiteral("SaveAlarmHistory"), [&](WriterUnit &u) {
            if (u.exists(QStringLiteral("SELECT 1 FROM [Alarm Data] WHERE [Site ID] = ? AND [Device ID] = ? "
                                        "AND [Date & time] >= ? AND [Date & time] < ? AND [Alarm Category] = ? "
                                        "AND [Alarm Type] = ? AND [Sensor Category] = ?"),
                         QVariantList{site(), key} + minuteRange(a.DateTime)
                             + QVariantList{twoDigits(a.Category), twoDigits(a.AlarmType), twoDigits(a.SensorCategory)}))
                return true;
            if (u.failed())
                return false;
            return u.exec(QString::fromLatin1(kInsert), insertValues(key, a, a.IsPriority != 0 ? "1" : "2"));
        });
    }
}
}
