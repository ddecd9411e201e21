/*
 * Finds the level and text of an alarm, the number and label behind a stored device key, and the
 * default colours of a tank. Levels and text codes come from the in-memory alarm type list, which
 * must be loaded first; until then each alarm gets level 0 and the fallback text code. Device
 * fields are read by bound queries, where ok separates a query that failed from one that found
 * nothing.
 */
#include "ombrixdbLookups.h"
#include "OmbrixADODB.h"
#include "StringTable.h"
#include "ombrixdb.h"
#include <QSet>
#include <QSqlQuery>

namespace {
// Text code for an alarm that has no entry in the alarm type list.
constexpr int kNotIdentified = 4599;

// Scans from entry 1 and returns the first match, or null. The pointer leads into the shared list,
// so it must not be kept across a reload or reset of that list.
const ombrixdb::AlarmTypeInfo *findAlarmType(int category, int type)
{
    const QList<ombrixdb::AlarmTypeInfo> &cache = ombrixdb::AlarmTypeInformation();
    // Entry 0 is never filled; entries past the loaded rows are all zero (a row's text code is
    // never 0) and do not take part.
    for (int i = 1; i < cache.size(); ++i) {
        const ombrixdb::AlarmTypeInfo &e = cache[i];
        // Without this, a request for category 0 and type 0 would match an unfilled entry and get
        // text code 0 instead of the fallback.
        if (e.AlarmCategory == 0 && e.AlarmType == 0 && e.AlarmLevel == 0 && e.AlarmTextCode == 0)
            continue;
        if (e.AlarmCategory == category && e.AlarmType == type)
            return &e;
    }
    return nullptr;
}

// The width is a minimum: 3 becomes 03, while 112 stays 112.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Accepts blanks around the number. Empty or other text gives false and sets out to 0.
bool number(const QString &text, qint64 &out)
{
    bool ok = false;
    out = text.trimmed().toLongLong(&ok);
    return ok;
}

// The first row's first column of a bound query on `db` (none: the main connection), one attempt.
QString firstValue(const QString &sql, const QVariantList &params, bool *ok, const QSqlDatabase *db = nullptr)
{
    QSqlQuery q(db ? *db : OmbrixADODB::MainConnection());
    q.setForwardOnly(true);
    // The values are bound and the query run only if prepare succeeded, so ran is true only when
    // both steps worked.
    const bool ran = q.prepare(sql) && [&] {
        for (const QVariant &v : params)
            q.addBindValue(v);
        return q.exec();
    }();
    // Set before the row is looked at: no row or a null value gives an empty text with ok still
    // true.
    if (ok)
        *ok = ran;
    if (!ran || !q.next())
        return QString();
    return q.value(0).isNull() ? QString() : q.value(0).toString();
}

struct FieldSql {
    const char *table, *column, *key;
};

// Table and column names cannot be bound as parameters, so they come from this fixed list and only
// the ids are bound. The pointers refer to string literals and stay valid after the return.
FieldSql fieldSql(ombrixdb::DeviceField f)
{
    using F = ombrixdb::DeviceField;
    switch (f) {
    case F::TankNumber: return {"[Tank Setup Information]", "[Tank Number]", "[Tank ID]"};
    case F::TankLabel: return {"[Tank Setup Information]", "[Label]", "[Tank ID]"};
    case F::SensorNumber: return {"[Sensor Setup Information]", "[Sensor Number]", "[Sensor Id]"};
    case F::SensorLabel: return {"[Sensor Setup Information]", "[Label]", "[Sensor Id]"};
    case F::LineNumber: return {"[Line Setup Information]", "[Line Leak Number]", "[Line Id]"};
    case F::LineLabel: return {"[Line Setup Information]", "[Label]", "[Line Id]"};
    }
    return {"[Tank Setup Information]", "[Tank Number]", "[Tank ID]"};
}
}

namespace ombrixdb {
int GetAlarmLevel(int category, int type)
{
    const AlarmTypeInfo *e = findAlarmType(category, type);
    return e ? e->AlarmLevel : 0;
}

int GetAlarmTextCode(int category, int type)
{
    const AlarmTypeInfo *e = findAlarmType(category, type);
    return e ? e->AlarmTextCode : kNotIdentified;
}

// Builds the prefix of a hose alarm text. VFP ID 4 with label Regular gives "(FP4: Regular) ",
// ending in a blank so that the alarm text can follow directly. Site 0, a failed query or no
// matching hose gives an empty text, and the alarm then shows without a prefix.
QString GetHoseLabelText(qint32 siteId, qint32 hoseId)
{
    if (siteId == 0)
        return QString();
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT Hoses.[VFP ID], [Hose Labels].[Hose Label] FROM [Hoses]"
                                                    " INNER JOIN [Hose Labels] ON Hoses.[Site ID] = [Hose Labels].[Site ID]"
                                                    " AND Hoses.[Hose Label ID] = [Hose Labels].[Hose Label ID]"
                                                    " WHERE Hoses.[Site ID] = ? AND Hoses.[Hose ID] = ?"),
                                     rs, {siteId, hoseId})
        || rs.eof())
        return QString();
    return QStringLiteral("(FP") + rs.text(QStringLiteral("VFP ID")) + QStringLiteral(": ")
        + rs.text(QStringLiteral("Hose Label")).trimmed() + QStringLiteral(") ");
}

// A custom text of the site takes the place of the standard text; the hose prefix of category 31
// goes in front of either. Site 0 skips both queries and gives the standard text.
QString GetAlarmText(qint32 siteId, int category, int type, qint32 deviceNumber)
{
    QString custom, prefix;
    if (siteId != 0) {
        Recordset rs;
        // The descending order puts a row for this device ahead of the row for device 0, so
        // reading the first row is enough and device 0 serves devices without their own text.
        // Category 2 is bound as the text 02.
        if (OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Alarm Text], [Device No] FROM [Custom Alarms]"
                                                       " WHERE [Site ID] = ? AND [Alarm Category] = ? AND [Alarm Type] = ?"
                                                       " AND ([Device No] = ? OR [Device No] = 0) ORDER BY [Device No] DESC"),
                                        rs, {siteId, twoDigits(category), twoDigits(type), deviceNumber})
            && !rs.eof())
            custom = rs.text(QStringLiteral("Alarm Text"));
        if (category == 31)
            prefix = GetHoseLabelText(siteId, deviceNumber);
    }
    // An empty custom text counts as none, so the standard text is used.
    return prefix + (custom.isEmpty() ? StringTable::text(GetAlarmTextCode(category, type)) : custom);
}

QString GetDeviceFieldFromId(const QString &siteId, const QString &deviceKey, DeviceField field, bool *ok, const QSqlDatabase *db)
{
    // Set to true first because a site or key that is not a number returns an empty text without a
    // query, which does not count as a failure.
    if (ok)
        *ok = true;
    qint64 site = 0, key = 0;
    if (!number(siteId, site) || !number(deviceKey, key))
        return QString();
    const FieldSql f = fieldSql(field);
    const QString table = QString::fromLatin1(f.table);
    // The three names are filled in together, and each %1 becomes the table. A tank label is
    // selected as [Tank Setup Information].[Label] where [Tank ID] equals the key.
    return firstValue(QStringLiteral("SELECT %1.%2 AS RealDeviceId FROM %1 WHERE %1.[Site ID] = ? AND %1.%3 = ?")
                          .arg(table, QString::fromLatin1(f.column), QString::fromLatin1(f.key)),
                      {site, key}, ok, db);
}

QString GetTankNumberFromId(const QString &s, const QString &k, bool *ok) { return GetDeviceFieldFromId(s, k, DeviceField::TankNumber, ok); }
QString GetTankLabelFromId(const QString &s, const QString &k, bool *ok) { return GetDeviceFieldFromId(s, k, DeviceField::TankLabel, ok); }
QString GetSensorNumberFromId(const QString &s, const QString &k, bool *ok) { return GetDeviceFieldFromId(s, k, DeviceField::SensorNumber, ok); }
QString GetSensorLabelFromId(const QString &s, const QString &k, bool *ok) { return GetDeviceFieldFromId(s, k, DeviceField::SensorLabel, ok); }
QString GetLineNumberFromId(const QString &s, const QString &k, bool *ok) { return GetDeviceFieldFromId(s, k, DeviceField::LineNumber, ok); }
QString GetLineLabelFromId(const QString &s, const QString &k, bool *ok) { return GetDeviceFieldFromId(s, k, DeviceField::LineLabel, ok); }

namespace {
QString vantroSensorDeviceText(const QString &siteId, const QString &sensorKey, bool *ok, const QSqlDatabase *db)
{
    if (ok)
        *ok = true;
    qint64 site = 0, key = 0;
    if (!number(siteId, site) || !number(sensorKey, key))
        return QString();
    // The outer join keeps a sensor whose smart type has no matching row. Its device text is then
    // null, which comes back as an empty text with ok true.
    return firstValue(QStringLiteral("SELECT [Smart Device Type Information].[Device Text] FROM [Sensor Setup Information]"
                                     " LEFT OUTER JOIN [Smart Device Type Information]"
                                     " ON [Sensor Setup Information].[Smart Type] = [Smart Device Type Information].[Device Type]"
                                     " WHERE [Sensor Setup Information].[Site ID] = ? AND [Sensor Setup Information].[Sensor ID] = ?"),
                      {site, key}, ok, db);
}
}

QString GetVantroSensorDeviceText(const QString &siteId, const QString &sensorKey, bool *ok)
{
    return vantroSensorDeviceText(siteId, sensorKey, ok, nullptr);
}

// Compares the category as two-character text, so 2 without its leading zero is AsStored and not
// Tank. Category 28 is kept apart from the sensors because its text comes from another query.
AlarmDeviceKind AlarmDeviceKindOf(const QString &category)
{
    static const QSet<QString> sensors = {"03", "04", "05", "07", "08", "12", "13", "59", "63"};
    static const QSet<QString> lines = {"06", "21", "26", "65", "66"};
    if (category == QLatin1String("02"))
        return AlarmDeviceKind::Tank;
    if (sensors.contains(category))
        return AlarmDeviceKind::Sensor;
    if (category == QLatin1String("28"))
        return AlarmDeviceKind::VantroSensor;
    if (lines.contains(category))
        return AlarmDeviceKind::Line;
    return AlarmDeviceKind::AsStored;
}

// Runs one query for the number and one for the text, each with its own flag, and ok is true only
// if both ran. After a failure one of the two fields may still be filled.
AlarmDevice GetAlarmDevice(const QString &siteId, const QString &category, const QString &deviceKey, bool *ok,
                           const QSqlDatabase *db)
{
    AlarmDevice d;
    // Both start true so that AsStored, which runs no query, reports success.
    bool okNumber = true, okText = true;
    const AlarmDeviceKind kind = AlarmDeviceKindOf(category);
    switch (kind) {
    case AlarmDeviceKind::Tank:
        d.number = GetDeviceFieldFromId(siteId, deviceKey, DeviceField::TankNumber, &okNumber, db);
        d.text = GetDeviceFieldFromId(siteId, deviceKey, DeviceField::TankLabel, &okText, db);
        break;
    case AlarmDeviceKind::Sensor:
    case AlarmDeviceKind::VantroSensor:
        d.number = GetDeviceFieldFromId(siteId, deviceKey, DeviceField::SensorNumber, &okNumber, db);
        d.text = kind == AlarmDeviceKind::Sensor ? GetDeviceFieldFromId(siteId, deviceKey, DeviceField::SensorLabel, &okText, db)
                                                 : vantroSensorDeviceText(siteId, deviceKey, &okText, db);
        break;
    case AlarmDeviceKind::Line:
        d.number = GetDeviceFieldFromId(siteId, deviceKey, DeviceField::LineNumber, &okNumber, db);
        d.text = GetDeviceFieldFromId(siteId, deviceKey, DeviceField::LineLabel, &okText, db);
        break;
    case AlarmDeviceKind::AsStored:
        // The stored key itself is shown as the number, and the text is left as it was built.
        d.number = deviceKey;
        break;
    }
    if (ok)
        *ok = okNumber && okText;
    return d;
}

TankColours DefaultTankColours(int tank)
{
    // Red takes the lowest byte, then green, then blue: rgb(255, 255, 0) is 255 + 255 * 256 =
    // 65535.
    auto rgb = [](int r, int g, int b) { return qint32(r | (g << 8) | (b << 16)); };
    const qint32 fills[16] = {rgb(0, 255, 255),   rgb(255, 255, 0), rgb(0, 0, 255),   rgb(255, 0, 255),
                              rgb(128, 128, 128), rgb(0, 128, 0),   rgb(0, 255, 0),   rgb(128, 0, 0),
                              rgb(0, 0, 128),     rgb(128, 128, 0), rgb(128, 0, 128), rgb(255, 0, 0),
                              rgb(192, 192, 192), rgb(0, 128, 128), rgb(255, 255, 255), rgb(0, 0, 0)};
    // The tank is limited to 1..32 and the 16 fills repeat: tank 17 gives 16 % 16 = 0, the fill of
    // tank 1, and tank 40 counts as 32 and gives 15.
    const int i = (qBound(1, tank, 32) - 1) % 16;
    TankColours c;
    c.fill = fills[i];
    c.empty = rgb(255, 255, 255);
    // Fill 15 is black, and so is a level of 0, so that entry takes grey to keep the two apart.
    c.level = i == 15 ? rgb(128, 128, 128) : 0;
    // Uses the tank number as given, not the limited index: up to 16 the low bits are 15, above
    // that 11. With the top bit set, the stored qint32 is negative.
    c.background = qint32(0x80000000u | (tank <= 16 ? 15u : 11u));
    return c;
}

// Adds a new row without looking for an existing one. The tank key cache is not told, so lookups
// for a site already loaded find the row only after MarkNotLoaded or another load.
bool AppendTankGraphics(qint32 siteId, int tankNumber, int graphicsStyle, const TankColours &c, ErrorReport::Failure *failure)
{
    ErrorReport::Failure f;
    if (OmbrixADODB::ExecuteStep(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Graphics Style],"
                                                " [Color - Fill], [Color - Level], [Color - Empty], [Color - Outline],"
                                                " [Color - Background], [Color - Text]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {siteId, tankNumber, graphicsStyle, c.fill, c.level, c.empty, c.outline, c.background, c.text}, f))
        return true;
    // Written only when the insert fails; after a success the caller's object is unchanged.
    if (failure)
        *failure = f;
    return false;
}
}
