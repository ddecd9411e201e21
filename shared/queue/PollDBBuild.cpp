#include "Clock.h"
#include "OmbrixADODB.h"
#include "PollDB.h"
#include "QueueSql.h"
#include "QueueTime.h"
#include <QSqlError>
#include <QSqlQuery>

// Queue rows made from the schedule rows of a collection type. The first due time of each schedule
// row is worked out once, from the clock, and bound; the rows of all sites then come from one
// INSERT ... SELECT, which also applies the data-type filters of the sites.
namespace {
const QString kBoxKinds = QStringLiteral("('14','15','16')");

QString leftOutKinds(const QString &consoleType)
{
    const QString t = consoleType.trimmed().toUpper();
    if (t == QLatin1String("3") || t == QLatin1String("D"))
        return QStringLiteral("('0','2','6','7','12','23')");
    if (t == QLatin1String("C"))
        return QStringLiteral("('6','7','12','23')");
    if (t == QLatin1String("B"))
        return QStringLiteral("('0','3','6','9','2','12','23')");
    return QString();
}

// The filters of one site whose type and flags are known.
QString siteFilter(const QString &consoleType, bool boxSite, bool setUpCollected)
{
    QString sql;
    const QString leftOut = leftOutKinds(consoleType);
    if (!leftOut.isEmpty())
        sql += QStringLiteral(" AND c.[Data Type] NOT IN ") + leftOut;
    if (!boxSite)
        sql += QStringLiteral(" AND c.[Data Type] NOT IN ") + kBoxKinds;
    if (!setUpCollected)
        sql += QStringLiteral(" AND c.[Data Type] IN ") + kBoxKinds;
    return sql;
}

// The same filters for every site s of [Site Setup], worked out by the statement.
QString sitesFilter()
{
    const QString type = QStringLiteral("UPPER(IFNULL(s.[Type], ''))");
    const QString box = QStringLiteral("(s.[DispType] IS NOT NULL AND CAST(s.[DispType] AS REAL) > 0)");
    const QString collected = QStringLiteral("(IFNULL(s.[Site Set Up Collected], 0) <> 0)");
    return QStringLiteral(" AND NOT ((%1 IN ('3','D') AND c.[Data Type] IN %2)"
                          " OR (%1 = 'C' AND c.[Data Type] IN %3)"
                          " OR (%1 = 'B' AND c.[Data Type] IN %4))")
               .arg(type, leftOutKinds(QStringLiteral("3")), leftOutKinds(QStringLiteral("C")),
                    leftOutKinds(QStringLiteral("B")))
        + QStringLiteral(" AND (%1 OR c.[Data Type] NOT IN %2)").arg(box, kBoxKinds)
        + QStringLiteral(" AND (%1 OR c.[Data Type] IN %2)").arg(collected, kBoxKinds);
}

struct Due {
    qint64 scheduleRow;
    QDateTime at;
};

// First due times of the type's schedule rows of the given periods. A row whose timing cannot be
// used is logged and left out. False when the schedule rows could not be read.
bool firstDueTimes(qint32 collectionType, const QString &periods, const QString &function, QList<Due> &out)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(
            QStringLiteral("SELECT [ID], [Period], [Minutes Past Hour], [Time-of-Day], [Day-of-Week], [Day-of-Month]"
                           " FROM [Collection-Type Setup Information] WHERE [Collection Type ID] = ? AND [Period] IN ")
                + periods + QStringLiteral(" ORDER BY [ID]"),
            rs, {collectionType}))
        return false;
    const QDateTime now = Clock::now();
    for (; !rs.eof(); rs.moveNext()) {
        QueueTime::ScheduleTiming s;
        s.period = rs.text(QStringLiteral("Period")).trimmed().toInt();
        s.minutesPastHour = rs.text(QStringLiteral("Minutes Past Hour"));
        s.timeOfDay = rs.text(QStringLiteral("Time-of-Day"));
        s.dayOfWeek = rs.text(QStringLiteral("Day-of-Week"));
        bool ok = false;
        s.dayOfMonth = rs.text(QStringLiteral("Day-of-Month")).trimmed().toInt(&ok);
        if (!ok)
            s.dayOfMonth = -1;
        QString why;
        const auto due = QueueTime::firstDueTime(s, now, &why);
        if (!due) {
            QueueSql::logFailure(function, QStringLiteral("Schedule row %1 left out: %2")
                                               .arg(rs.integer(QStringLiteral("ID")))
                                               .arg(why));
            continue;
        }
        out.append({rs.integer(QStringLiteral("ID")), *due});
    }
    return true;
}

// One INSERT ... SELECT: `site` is "?" (one site, bound first) or "s.[Site Id]" with `from` naming s.
bool insertRows(qint32 collectionType, const QList<Due> &dues, const QString &siteExpr, const QVariantList &siteParams,
                const QString &from, const QString &where, const QVariantList &whereParams)
{
    if (dues.isEmpty())
        return true;
    QStringList marks;
    QVariantList params = siteParams;
    params << QueueSql::neverAttempted();
    for (const Due &d : dues) {
        marks << QStringLiteral("(?, ?)");
        params << d.scheduleRow << d.at;
    }
    params << collectionType;
    params << whereParams;
    const QString sql =
        QStringLiteral("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries],"
                       " [Attempts], [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type id])"
                       " SELECT ") + siteExpr
        + QStringLiteral(", d.column2, c.[Data Type], c.[Storage Type], c.[Retries], 0, 0, 0, ?, c.[Period], c.[ID]"
                         " FROM [Collection-Type Setup Information] c JOIN (VALUES ") + marks.join(QLatin1Char(','))
        + QStringLiteral(") d ON d.column1 = c.[ID]") + from
        + QStringLiteral(" WHERE c.[Collection Type ID] = ?") + where;
    return OmbrixADODB::ExecuteSqlNoRet(sql, params);
}

const QString kPeriodic = QStringLiteral("('1','2','3','4','5','6')");
const QString kMonthly = QStringLiteral("('7')");
const QString kAll = QStringLiteral("('1','2','3','4','5','6','7')");

bool insertForSite(qint32 type, qint32 site, const QString &console, bool box, bool collected,
                   const QString &periods, const QString &function, bool ownTypeOnly)
{
    if (site == 1)
        return true; // the row of default settings is never queued
    QList<Due> dues;
    if (!firstDueTimes(type, periods, function, dues))
        return false;
    QString where = siteFilter(console, box, collected);
    QVariantList params;
    if (ownTypeOnly) {
        where += QStringLiteral(" AND EXISTS (SELECT 1 FROM [Site Setup] WHERE [Site Id] = ? AND [Collection Type ID] = ?)");
        params << site << type;
    }
    return insertRows(type, dues, QStringLiteral("?"), {site}, QString(), where, params);
}

bool insertForSites(qint32 type, const QString &periods, const QString &function)
{
    QList<Due> dues;
    if (!firstDueTimes(type, periods, function, dues))
        return false;
    return insertRows(type, dues, QStringLiteral("s.[Site Id]"), {}, QStringLiteral(" JOIN [Site Setup] s"
                      " ON s.[Collection Type ID] = c.[Collection Type ID] AND s.[Remove] = 0 AND s.[Site Id] <> 1"),
                      sitesFilter(), {});
}
}

namespace PollDB {
bool InsertPeriodicQueueItems(qint32 collectionType, qint32 siteId, const QString &consoleType, bool boxSite,
                              bool setUpCollected)
{
    return insertForSite(collectionType, siteId, consoleType, boxSite, setUpCollected, kPeriodic,
                         QStringLiteral("InsertPeriodicQueueItems"), false);
}

bool InsertMonthlyQueueItems(qint32 collectionType, qint32 siteId, const QString &consoleType, bool boxSite,
                             bool setUpCollected)
{
    return insertForSite(collectionType, siteId, consoleType, boxSite, setUpCollected, kMonthly,
                         QStringLiteral("InsertMonthlyQueueItems"), true);
}

bool RebuildMonthlyQueue(qint32 collectionType)
{
    return insertForSites(collectionType, kMonthly, QStringLiteral("RebuildMonthlyQueue"));
}

bool RebuildTypeQueue(qint32 collectionType)
{
    // One unit, inside the caller's transaction or on its own: a failure keeps the old rows.
    return OmbrixADODB::InTransaction(QStringLiteral("RebuildTypeQueue"), [&] {
        return OmbrixADODB::ExecuteSqlNoRet(
                   QStringLiteral("DELETE FROM [Polling Queue] WHERE [Site ID] IN (SELECT [Site Id] FROM [Site Setup]"
                                  " WHERE [Collection Type ID] = ? AND [Remove] = 0)"),
                   {collectionType})
            && insertForSites(collectionType, kAll, QStringLiteral("RebuildTypeQueue"));
    });
}
}
