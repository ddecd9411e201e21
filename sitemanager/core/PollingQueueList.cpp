#include "PollingQueueList.h"
#include "DataTypeLookup.h"
#include "OmbrixADODB.h"
#include "PollDB.h"
#include "PreparedStatements.h"
#include "QueueUpkeep.h"
#include "TreeTags.h"
#include "QueueSql.h"
#include "StringTable.h"
#include <QSet>
#include <QSqlQuery>
#include <array>

namespace {
// The queue's due rows are few against the fleet: they are read by the in-process-and-due index,
// their sites by key. Each query gives its rows numbered in their order, packed 500 to a text
// (fields split by char 31, rows by char 30): thousands of single rows are far slower to fetch
// through the driver.
QString packed(const QString &inner)
{
    return QStringLiteral("SELECT group_concat(rec, char(30)) FROM (SELECT rn, rn || char(31) || id || char(31) || site"
                          " || char(31) || coalesce(dt, '') || char(31) || coalesce(st, '') || char(31) || cur AS rec FROM (")
         + inner + QStringLiteral(")) GROUP BY rn / 500");
}

const QString kFrom = QStringLiteral(
    " FROM [Polling Queue] q INDEXED BY [ix Polling Queue open] CROSS JOIN [Site Setup] s ON q.[Site ID] = s.[Site Id]"
    " WHERE q.[Date & time] < ? AND s.[Remove] = 0 ");
const QString kFields = QStringLiteral("q.[id] AS id, q.[Site ID] AS site, q.[Data Type] AS dt, q.[Storage Type] AS st, ");

// Being polled now, by site.
const QString kActive = packed(QStringLiteral("SELECT row_number() OVER (ORDER BY q.[Site ID]) AS rn, ") + kFields
                               + QStringLiteral("q.[Current Item Polling] AS cur") + kFrom
                               + QStringLiteral("AND q.[Poll in Process] = 1 AND q.[Current Item Polling] = 1"));
// Waiting in a running poll.
const QString kWaiting = packed(QStringLiteral("SELECT row_number() OVER (ORDER BY q.[Site ID], q.[Last Attempt], q.[Data Type]) AS rn, ")
                                + kFields + QStringLiteral("q.[Current Item Polling] AS cur") + kFrom
                                + QStringLiteral("AND q.[Poll in Process] = 1 AND q.[Current Item Polling] = 0"));
// Open: ordered by the earlier of the due time and the last attempt (compared by the minute), then label.
const QString kOpen = packed(
    QStringLiteral("SELECT row_number() OVER (ORDER BY CASE WHEN substr(q.[Last Attempt], 1, 16) > substr(q.[Date & time], 1, 16)"
                   " THEN q.[Date & time] ELSE q.[Last Attempt] END, s.[Label]) AS rn, ")
    + kFields + QStringLiteral("0 AS cur") + kFrom
    + QStringLiteral("AND q.[Poll in Process] = 0 AND q.[Attempts] <= q.[Retries] AND q.[Last Attempt] IS NOT NULL"));
}

namespace {
// A fingerprint of what the three queries depend on: the due rows (by the index) and whether
// their sites are live (by key; the other sites of the fleet are not read). Reading it costs a
// fraction of the queries; when it is unchanged the list stands as it was. Labels are not in it: a
// rebuilt tree marks them changed, and every kFullReadEvery-th refresh reads the queue in full
// anyway.
constexpr int kFullReadEvery = 30;
const QString kSignature = QStringLiteral(
    "SELECT count(*) || ':' || total(q.[id]) || ':'"
    " || total(q.[id] * (q.[Poll in Process] * 4 + q.[Current Item Polling] * 2 + (q.[Attempts] <= q.[Retries]) + 1)) || ':'"
    " || total(q.[id] % 1000003 * q.[Site ID]) || ':' || total(q.[id] * (q.[Last Attempt] IS NULL)) || ':'"
    " || total(q.[id] * CAST(q.[Data Type] AS INTEGER)) || ':'"
    " || total(q.[id] * (length(q.[Data Type]) + 16 * length(coalesce(q.[Storage Type], ''))"
    "    + 256 * CAST(coalesce(q.[Storage Type], '9') AS INTEGER))) || ':'"
    " || total(q.[id] % 1000003 * CAST(substr(q.[Date & time], 6, 2) || substr(q.[Date & time], 9, 2)"
    "    || substr(q.[Date & time], 12, 2) || substr(q.[Date & time], 15, 2) AS INTEGER)) || ':'"
    " || total(q.[id] % 1000003 * CAST(substr(q.[Last Attempt], 6, 2) || substr(q.[Last Attempt], 9, 2)"
    "    || substr(q.[Last Attempt], 12, 2) || substr(q.[Last Attempt], 15, 2) AS INTEGER)) || ':'"
    " || coalesce(max(q.[Last Attempt]), '') || ':' || coalesce(min(q.[Last Attempt]), '') || ':'"
    " || coalesce(max(q.[Date & time]), '') || ':' || coalesce(min(q.[Date & time]), '') || ':'"
    " || count(s.[Site ID]) || ':' || total(q.[id] * (s.[Remove] = 0))"
    " FROM [Polling Queue] q INDEXED BY [ix Polling Queue open] LEFT JOIN [Site Setup] s ON q.[Site ID] = s.[Site Id]"
    " WHERE q.[Poll in Process] IN (0, 1) AND q.[Date & time] < ?");
}

PollingQueueList::PollingQueueList(std::function<QString(qint32)> siteLabel)
    : m_siteLabel(std::move(siteLabel))
{
}

QString PollingQueueList::dataTypeLabel(const QString &dataType)
{
    auto it = m_typeLabels.constFind(dataType);
    if (it == m_typeLabels.constEnd())
        it = m_typeLabels.insert(dataType, defaultDataTypeLookup().GetDataTypeLabel(dataType));
    return *it;
}

QString PollingQueueList::nodeText(qint32 siteId, const QString &dataType, const QString &storageType)
{
    QString text = QStringLiteral("[ ") + m_siteLabel(siteId) + QStringLiteral(" ] ") + dataTypeLabel(dataType);
    static const QStringList storage{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    const int s = storage.indexOf(storageType);
    if (s >= 0)
        text += QStringLiteral(" ... ") + StringTable::text(839 + s);
    return text;
}

bool PollingQueueList::fetch(const QString &sql, QStringList &packedRows)
{
    // Prepared once and kept (the same few texts run every second), read forward-only straight
    // from the statement, which is finished at once so that it holds no read lock.
    const QVariantList limit{QueueSql::dueLimit()};
    return OmbrixADODB::WithRetry(QStringLiteral("ExecuteSqlWRet"), sql, [&](ErrorReport::Failure &f) {
        packedRows.clear();
        QSqlError e;
        QSqlQuery *q = PreparedStatements::run(sql, limit, &e);
        if (!q) {
            f = OmbrixADODB::DatabaseFailure(e);
            return false;
        }
        while (q->next())
            packedRows.append(q->value(0).toString());
        q->finish();
        return true;
    });
}

void PollingQueueList::addRows(const QStringList &packedRows, bool open)
{
    QList<QueueNode> rows;
    for (const QString &text : packedRows) {
        for (QStringView rec : QStringView(text).split(QChar(30))) {
            const auto f = rec.split(QChar(31));
            if (f.size() != 6)
                continue;
            QueueNode n;
            const qsizetype rn = f[0].toLongLong();
            n.queueId = f[1].toLongLong();
            n.siteId = f[2].toInt();
            n.dataType = f[3].toString();
            n.text = nodeText(n.siteId, n.dataType, f[4].toString());
            n.tag = (f[5].toInt() != 0 ? QStringLiteral("Active") : QStringLiteral("Pending")) + QString::number(n.queueId);
            if (rn < 1)
                continue;
            if (rows.size() < rn)
                rows.resize(rn);
            rows[rn - 1] = std::move(n);
        }
    }
    QSet<qint32> seen(SiteIdsWOpenItems.cbegin(), SiteIdsWOpenItems.cend());
    for (QueueNode &n : rows) {
        if (open) {
            ++NumItemsOpen;
            if (!seen.contains(n.siteId)) {
                seen.insert(n.siteId);
                SiteIdsWOpenItems.append(n.siteId);
            }
        }
        m_nodes.append(std::move(n));
    }
}

void PollingQueueList::RefreshQueue()
{
    NumItemsOpen = 0;
    SiteIdsWOpenItems.clear();
    QStringList signature;
    const bool signed_ = fetch(kSignature, signature);
    if (signed_ && !m_lastSignature.isEmpty() && signature == m_lastSignature && !m_labelsChanged
        && ++m_unchangedReads < kFullReadEvery) {
        NumItemsOpen = m_lastOpen;
        SiteIdsWOpenItems = m_lastSites;
        return;
    }
    std::array<QStringList, 3> read;
    std::array<bool, 3> ok{false, false, false};
    if (PollDB::IsAnyPollInProcess()) {
        ok[0] = fetch(kActive, read[0]);
        ok[1] = fetch(kWaiting, read[1]);
    }
    ok[2] = fetch(kOpen, read[2]);
    ++m_fullReads;
    // A full read starts the count of quick checks again, and its fingerprint is the one they compare.
    m_unchangedReads = 0;
    // The same rows as last time, with the same labels: the list stands as it was.
    if (ok[2] && read == m_lastRead && !m_labelsChanged) {
        m_lastSignature = signed_ ? signature : QStringList();
        NumItemsOpen = m_lastOpen;
        SiteIdsWOpenItems = m_lastSites;
        return;
    }
    m_labelsChanged = false;
    m_nodes.clear();
    m_typeLabels.clear();
    addRows(read[0], false);
    addRows(read[1], false);
    NumItemsOpen = 0;
    SiteIdsWOpenItems.clear();
    if (ok[2])
        addRows(read[2], true);
    m_lastRead = ok[2] ? read : std::array<QStringList, 3>{};
    m_lastSignature = ok[2] && signed_ ? signature : QStringList();
    m_lastOpen = NumItemsOpen;
    m_lastSites = SiteIdsWOpenItems;
    ++m_generation;
}

QString PollingQueueList::strSiteIdsWOpenItems() const
{
    QString s;
    for (qint32 id : SiteIdsWOpenItems)
        s += QLatin1Char('*') + QString::number(id) + QLatin1Char('*');
    return s;
}

bool PollingQueueList::SkipItem(const QueueNode &node)
{
    if (General::IsActiveText(node.tag) || PollDB::IsQueueItemBeingPolled(node.queueId))
        return false;
    const int period = PollDB::GetQueueItemPeriod(node.queueId, node.dataType);
    if (period == -99)
        return false;
    return PollDB::RescheduleIdleItemFromNow(node.queueId, period, PollDB::GetQueueItemCollectionTypeId(node.queueId));
}
