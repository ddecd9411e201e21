/*
 * Keeps the polling state of [Polling Queue] rows: it marks a site's due rows, picks the one to
 * poll, counts attempts and takes the marks off again. [Poll in Process] ties a row to a running
 * poll and [Current Item Polling] singles out the row being worked on. The state lives in the
 * table alone, nothing is cached here. The condition kDue holds one placeholder, so dueLimit()
 * must stand at the matching place in the parameters.
 */
#include "PollDB.h"
#include "Clock.h"
#include "OmbrixADODB.h"
#include "QueueSql.h"
#include <QSqlError>
#include <algorithm>
#include <QSqlQuery>

using QueueSql::dueLimit;
using QueueSql::kDue;

namespace {
bool run(const QString &sql, const QVariantList &params) { return OmbrixADODB::ExecuteSqlNoRet(sql, params); }

void setOk(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}

// Reads the first row of a query. A failed read and an empty result both give Found false; only ok
// tells them apart. ID, Period and the collection type are filled just when full is set.
PollingQueueItem firstItem(const QString &sql, const QVariantList &params, bool *ok, bool full)
{
    PollingQueueItem item;
    Recordset rs;
    const bool read = OmbrixADODB::ExecuteSqlWRet(sql, rs, params);
    setOk(ok, read);
    if (!read || rs.eof())
        return item;
    item.Found = true;
    item.DataType = rs.text(QStringLiteral("Data Type"));
    item.StorageType = rs.text(QStringLiteral("Storage Type"));
    item.Retries = int(rs.integer(QStringLiteral("Retries")));
    item.Attempts = int(rs.integer(QStringLiteral("Attempts")));
    item.DateTime = QueueSql::toDateTime(rs.value(QStringLiteral("Date & time")));
    if (full) {
        item.ID = rs.integer(QStringLiteral("ID"));
        item.Period = int(rs.integer(QStringLiteral("Period")));
        item.CollectionTypeId = rs.integer(QStringLiteral("Collection Type id"));
    }
    return item;
}
}

namespace PollDB {
// The limit is inclusive: with Retries 2, a row counted from 0 qualifies at 0, 1 and 2 attempts,
// so three times.
bool MarkDueItemsInProcess(qint32 siteId)
{
    return run(QStringLiteral("UPDATE [Polling Queue] SET [Poll in Process] = 1, [Current Item Polling] = 0"
                              " WHERE [Site ID] = ? AND") + kDue + QStringLiteral("AND [Attempts] <= [Retries]"),
               {siteId, dueLimit()});
}

// Takes due rows whatever their attempts and stamps them a minute ahead, which moves them back in
// GetNextDueItem's order.
bool MarkSiteItemsInProcess(qint32 siteId)
{
    return run(QStringLiteral("UPDATE [Polling Queue] SET [Poll in Process] = 1, [Current Item Polling] = 0,"
                              " [Last Attempt] = ? WHERE [Site ID] = ? AND") + kDue,
               {Clock::now().addSecs(60), siteId, dueLimit()});
}

// Gives the number of rows taken, 0 when nothing is due or the site is already held, and -1 when
// the statement failed. Attempts are not tested. The site id is bound twice, once for the update
// and once for the holder test.
int ClaimSiteItems(qint32 siteId)
{
    // The holder test and the marks are one write: of two runs started together only one takes rows.
    if (!run(QStringLiteral("UPDATE [Polling Queue] SET [Poll in Process] = 1, [Current Item Polling] = 0"
                            " WHERE [Site ID] = ? AND") + kDue
                 + QStringLiteral("AND NOT EXISTS (SELECT 1 FROM [Polling Queue] h WHERE h.[Site ID] = ?"
                                  " AND h.[Poll in Process] <> 0)"),
             {siteId, dueLimit(), siteId}))
        return -1;
    return OmbrixADODB::LastRowsAffected();
}

// A failed read also returns false, so check ok before treating the site as free.
bool IsSiteInProcess(qint32 siteId, bool *ok)
{
    Recordset rs;
    const bool read = OmbrixADODB::ExecuteSqlWRet(
        QStringLiteral("SELECT [ID] FROM [Polling Queue] WHERE [Site ID] = ? AND [Poll in Process] <> 0 LIMIT 1"), rs,
        {siteId});
    setOk(ok, read);
    return read && !rs.eof();
}

// Counts one attempt on all due rows of the site that are within their limit. MarkItemPolling
// counts per row; using both for one try would count it twice.
bool CountSiteAttempt(qint32 siteId)
{
    return run(QStringLiteral("UPDATE [Polling Queue] SET [Attempts] = [Attempts] + 1"
                              " WHERE [Site ID] = ? AND") + kDue + QStringLiteral("AND [Attempts] <= [Retries]"),
               {siteId, dueLimit()});
}

bool MarkItemPolling(qint64 id)
{
    return run(QStringLiteral("UPDATE [Polling Queue] SET [Current Item Polling] = 1, [Last Attempt] = ?,"
                              " [Attempts] = [Attempts] + 1 WHERE [ID] = ?"),
               {Clock::now().addSecs(60), id});
}

// Moves only the mark; unlike MarkItemPolling it counts no attempt and leaves the time alone.
bool MarkItemCurrent(qint64 id)
{
    return run(QStringLiteral("UPDATE [Polling Queue] SET [Current Item Polling] = 1 WHERE [ID] = ?"), {id});
}

bool ClearSiteInProcess(qint32 siteId)
{
    return run(QStringLiteral("UPDATE [Polling Queue] SET [Poll in Process] = 0, [Current Item Polling] = 0"
                              " WHERE [Site ID] = ? AND [Poll in Process] = 1"),
               {siteId});
}

// Lets a caller note which rows are marked and later free exactly those through
// ClearItemsInProcess, sparing rows marked since. An empty list can also mean that the read
// failed.
QList<qint64> InProcessItemIds(qint32 siteId)
{
    QList<qint64> ids;
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [ID] FROM [Polling Queue] WHERE [Site ID] = ?"
                                                    " AND [Poll in Process] = 1 ORDER BY [ID]"),
                                     rs, {siteId}))
        return ids;
    for (; !rs.eof(); rs.moveNext()) ids << rs.integer(QStringLiteral("ID"));
    return ids;
}

bool ClearItemsInProcess(const QList<qint64> &ids)
{
    bool ok = true;
    // The update stands before "&& ok", so the remaining rows are still freed after one has
    // failed.
    for (qint64 id : ids)
        ok = run(QStringLiteral("UPDATE [Polling Queue] SET [Poll in Process] = 0, [Current Item Polling] = 0"
                                " WHERE [ID] = ? AND [Poll in Process] = 1"),
                 {id})
             && ok;
    return ok;
}

// Takes the earliest marked due row, and among equal times the highest data type. Attempts are not
// tested here. The result carries the ID that MarkItemPolling needs.
PollingQueueItem GetCurrentQueueItem(qint32 siteId, bool *ok)
{
    return firstItem(QStringLiteral("SELECT * FROM [Polling Queue] WHERE [Site ID] = ? AND [Poll in Process] = 1 AND")
                         + kDue + QStringLiteral("ORDER BY [Date & time], [Data Type] DESC LIMIT 1"),
                     {siteId, dueLimit()}, ok, true);
}

// Needs no in-process mark and takes the row whose last attempt lies furthest back, so rows take
// turns. The result has no ID, Period or collection type.
PollingQueueItem GetNextDueItem(qint32 siteId, bool *ok)
{
    return firstItem(QStringLiteral("SELECT * FROM [Polling Queue] WHERE [Site ID] = ? AND [Attempts] <= [Retries] AND")
                         + kDue + QStringLiteral("ORDER BY [Last Attempt] LIMIT 1"),
                     {siteId, dueLimit()}, ok, false);
}

bool IsAnyPollInProcess(bool *ok)
{
    Recordset rs;
    const bool read = OmbrixADODB::ExecuteSqlWRet(
        QStringLiteral("SELECT [ID] FROM [Polling Queue] WHERE [Poll in Process] = 1 LIMIT 1"), rs);
    setOk(ok, read);
    return read && !rs.eof();
}

// An invalid time means no such row, a failed read or no usable value; ok singles out the failed
// read.
QDateTime GetQueueItemTime(qint64 id, bool *ok)
{
    Recordset rs;
    const bool read = OmbrixADODB::ExecuteSqlWRet(
        QStringLiteral("SELECT [Date & time] FROM [Polling Queue] WHERE [ID] = ?"), rs, {id});
    setOk(ok, read);
    if (!read || rs.eof())
        return QDateTime();
    return QueueSql::toDateTime(rs.value(0));
}

// Lists the sites with due, unmarked rows within their limit, in ascending order. Rows without a
// last attempt and sites flagged as removed are left out. Integer division forms the groups: sites
// 50 to 74 share group 2.
QList<qint32> GetSitesWithOpenItems(bool *ok)
{
    // Read straight from the query: the site manager asks every few seconds over the whole fleet.
    QList<qint32> sites;
    // The ids come joined by commas, 25 a row: a row per site, or one long text, is far slower
    // to fetch through the driver.
    const QString sql = QStringLiteral(
        "SELECT group_concat(DISTINCT q.[Site ID]) FROM [Polling Queue] q"
        " WHERE q.[Date & time] < ? AND q.[Poll in Process] = 0 AND q.[Attempts] <= q.[Retries]"
        " AND q.[Last Attempt] IS NOT NULL"
        " AND q.[Site ID] NOT IN (SELECT [Site ID] FROM [Site Setup] WHERE [Remove] <> 0)"
        " GROUP BY q.[Site ID] / 25");
    // This query is bound by hand, so the value is converted here, once, and a repeated try uses
    // the same limit.
    const QVariant limit = OmbrixADODB::sqlValue(dueLimit());
    const bool read = OmbrixADODB::WithRetry(QStringLiteral("ExecuteSqlWRet"), sql, [&](ErrorReport::Failure &f) {
        // The retry helper may run this block again; ids from a broken-off try would otherwise
        // appear twice.
        sites.clear();
        QSqlQuery q(OmbrixADODB::MainConnection());
        // Has to be set before exec; it spares the driver from keeping rows already passed.
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            f = OmbrixADODB::DatabaseFailure(q.lastError());
            return false;
        }
        q.addBindValue(limit);
        if (!q.exec()) {
            f = OmbrixADODB::DatabaseFailure(q.lastError());
            return false;
        }
        while (q.next()) {
            const QString ids = q.value(0).toString();
            for (QStringView id : QStringView(ids).split(QLatin1Char(','), Qt::SkipEmptyParts))
                sites.append(id.toInt());
        }
        // Neither the groups nor the ids inside a joined text come in a promised order.
        std::sort(sites.begin(), sites.end());
        return true;
    });
    setOk(ok, read);
    // A failed read gives an empty list, not a partial one.
    if (!read)
        sites.clear();
    return sites;
}

// True when the text starts with a number above zero: "2A" gives 2 and counts, while "0", "-1" and
// "N" do not.
bool IsBoxSite(const QVariant &dispType)
{
    if (dispType.isNull())
        return false;
    // The number at the start of the text, as the database reads it.
    const QString s = dispType.toString().trimmed();
    int end = 0;
    if (end < s.size() && (s[end] == QLatin1Char('+') || s[end] == QLatin1Char('-')))
        ++end;
    while (end < s.size() && (s[end].isDigit() || s[end] == QLatin1Char('.')))
        ++end;
    bool ok = false;
    const double n = s.left(end).toDouble(&ok);
    return ok && n > 0;
}

// Null means not collected, and a number counts when it is not 0, so -1 is true as well.
bool IsSetUpCollected(const QVariant &collected)
{
    if (collected.isNull())
        return false;
    bool ok = false;
    const double n = collected.toDouble(&ok);
    if (ok)
        return n != 0;
    // Reached only by values that do not read as a number, such as the text "true".
    return collected.toBool();
}
}
