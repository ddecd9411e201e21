/*
 * Reads the unviewed priority '3' rows of the alarm table, marks them as viewed and deletes viewed
 * rows of category '99'. Reading turns category and type into numbers; confirming turns them back
 * into the stored two-digit text. The purges touch only rows already marked viewed, so they have
 * to follow the confirmation.
 */
#include "UnviewedAlarmRows.h"
#include "GeneralSettings.h"
#include "OmbrixADODB.h"
#include "Recordset.h"

namespace UnviewedAlarmRows {
QString TwoDigits(int value)
{
    // 5 becomes "05", 12 stays "12" and 123 stays "123"; a negative number is written without
    // padding.
    return value < 0 ? QString::number(value) : QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QList<Row> Read(qint32 siteId)
{
    QList<Row> rows;
    Recordset rs;
    const bool one = siteId != 0;
    const bool ok = one ? OmbrixADODB::ExecuteSqlWRet(
                              QStringLiteral("SELECT [Alarm Category], [Alarm Type], [Device ID] FROM [Alarm Data] "
                                             "WHERE [Priority Code] = '3' AND [Alarm Viewed] = 0 AND [Site ID] = ?"),
                              rs, {siteId})
                        : OmbrixADODB::ExecuteSqlWRet(
                              QStringLiteral("SELECT [Alarm Category], [Alarm Type], [Site ID], [Device ID] FROM [Alarm Data] "
                                             "WHERE [Priority Code] = '3' AND [Alarm Viewed] = 0"),
                              rs);
    if (!ok)
        return rows;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant category = rs.value(0), type = rs.value(1);
        // The query for one site does not select the site, so the device is column 2 there and
        // column 3 in the query for all sites.
        const QVariant site = one ? QVariant(siteId) : rs.value(2), device = rs.value(one ? 2 : 3);
        if (category.isNull() || type.isNull() || site.isNull() || device.isNull())
            continue;
        Row r;
        r.category = int(General::numericValue(category.toString()));
        r.type = int(General::numericValue(type.toString()));
        r.siteId = qint32(site.toLongLong());
        r.deviceId = qint32(General::numericValue(device.toString()));
        rows << r;
    }
    rs.close();
    return rows;
}

bool ConfirmAlarmRows(qint32 siteId, int category, int type)
{
    const QString where = QStringLiteral(" WHERE [Priority Code] = '3' AND [Alarm Category] = ? AND [Alarm Type] = ? "
                                         "AND [Site ID] = ?");
    // Category and type are compared as text, so 5 has to be bound as "05" to match its row.
    const QVariantList params{TwoDigits(category), TwoDigits(type), siteId};
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT * from [Alarm Data]") + where, rs, params))
        return false;
    rs.moveFirst();
    const bool any = !rs.eof();
    rs.close();
    // Finding no matching row counts as success and skips the update; only a failed statement
    // gives false.
    return !any || OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Alarm Data] SET [Alarm Viewed] = -1") + where, params);
}

bool PurgeViewedCommAlarms(qint32 siteId)
{
    // Viewed is stored as -1, the value ConfirmAlarmRows writes; unviewed rows hold 0 and stay.
    return OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM [Alarm Data] WHERE [Alarm Viewed] = -1 AND "
                                                       "[Priority Code] = '3' AND [Alarm Category] = '99' AND [Site ID] = ?"),
                                        {siteId});
}

bool PurgeAllViewedCommAlarms()
{
    return OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM [Alarm Data] WHERE [Alarm Viewed] = -1 AND "
                                                       "[Priority Code] = '3' AND [Alarm Category] = '99'"));
}
}
