#include "AlarmWriters.h"
#include "CaptureLines.h"
#include "DecodingContext.h"
#include "OmbrixADODB.h"
#include "WriterUnit.h"
#include "ombrixdb.h"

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

void sync(int count, AlarmArray &alarms, const QString &categoryFilter)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [ID], [Device ID], [Alarm Category], [Alarm Type], [State] "
                                                    "FROM [Alarm Data] WHERE [Site ID] = ? AND [Priority Code] = '3' "
                                                    "AND [Alarm Category] <> '99'")
                                         + categoryFilter + QStringLiteral(" ORDER BY [ID]"),
                                     rs, {site()}))
        return;
    const int n = usable(count, alarms);
    QList<qint64> keys(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        bool ok = false;
        keys[i] = ombrixdb::GetDeviceID(site(), alarms[i].Category, alarms[i].DeviceNumber, &ok);
        // Without every key, a reported alarm could not vouch for its row: delete nothing.
        if (!ok)
            return;
    }
    QList<qint64> unmatched;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant device = rs.value(QStringLiteral("Device ID"));
        const QVariant category = rs.value(QStringLiteral("Alarm Category"));
        const QVariant type = rs.value(QStringLiteral("Alarm Type"));
        const QVariant state = rs.value(QStringLiteral("State"));
        bool found = false;
        if (!device.isNull() && !category.isNull() && !type.isNull() && !state.isNull()) {
            bool stateOk = false;
            const double stateNumber = state.toString().trimmed().toDouble(&stateOk);
            for (int i = 1; i <= n; ++i) {
                AlarmRecord &a = alarms[i];
                if (a.Category == 9999)
                    continue;
                if (device.toLongLong() == keys[i] && category.toString() == twoDigits(a.Category)
                    && type.toString() == twoDigits(a.AlarmType) && stateOk && stateNumber == a.State) {
                    a.Category = 9999;
                    found = true;
                }
            }
        }
        if (!found)
            unmatched << rs.integer(QStringLiteral("ID"));
    }
    // Only the row that no entry vouched for goes: its twin that an entry matched stays.
    for (qint64 id : unmatched)
        OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM [Alarm Data] WHERE [ID] = ?"), {id});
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
    const int n = usable(count, alarms);
    for (int i = 1; i <= n; ++i) {
        const AlarmRecord &a = alarms[i];
        bool ok = false;
        const qint64 key = ombrixdb::GetDeviceID(site(), a.Category, a.DeviceNumber, &ok);
        if (!ok)
            continue;
        WriterUnit::run(QStringLiteral("AddCurrentAlarms"), [&](WriterUnit &u) {
            if (u.exists(QStringLiteral("SELECT 1 FROM [Alarm Data] WHERE [Site ID] = ? AND [Alarm Type] = ? "
                                        "AND [Priority Code] = '3' AND [Device ID] = ? AND [Alarm Category] = ?"),
                         {site(), twoDigits(a.AlarmType), key, twoDigits(a.Category)}))
                return true;
            if (u.failed())
                return false;
            return u.exec(QString::fromLatin1(kInsert), insertValues(key, a, "3"));
        });
    }
}

void SyncCurrentAlarms(int count, AlarmArray &alarms) { sync(count, alarms, QString()); }

void SyncCurrentAlarmsM2(int count, AlarmArray &alarms, int mode)
{
    QString filter;
    if (mode == 1)
        filter = QStringLiteral(" AND ([Alarm Category] = '05' OR [Alarm Category] = '02')");
    else if (mode == 2)
        filter = QStringLiteral(" AND ([Alarm Category] = '05' OR [Alarm Category] = '98')");
    sync(count, alarms, filter);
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
