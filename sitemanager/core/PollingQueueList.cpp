#include "PollingQueueList.h"
#include "DataTypeLookup.h"
#include "OmbrixADODB.h"
#include "PollDB.h"
#include "QueueUpkeep.h"
#include "TreeTags.h"
#include "QueueSql.h"
#include "StringTable.h"
#include <QSet>

namespace {
const QString kSelect = QStringLiteral(
    "SELECT q.[id], q.[Site ID], q.[Data Type], q.[Storage Type], q.[Current Item Polling]"
    " FROM [Polling Queue] q JOIN [Site Setup] s ON q.[Site ID] = s.[Site Id]"
    " WHERE q.[Date & time] < ? AND s.[Remove] = 0 ");

// Being polled now, by site.
const QString kActive = kSelect + QStringLiteral(
    "AND q.[Poll in Process] = 1 AND q.[Current Item Polling] = 1 ORDER BY q.[Site ID]");
// Waiting in a running poll.
const QString kWaiting = kSelect + QStringLiteral(
    "AND q.[Poll in Process] = 1 AND q.[Current Item Polling] = 0 ORDER BY q.[Site ID], q.[Last Attempt], q.[Data Type]");
// Open: ordered by the earlier of the due time and the last attempt (compared by the minute), then label.
const QString kOpen = QStringLiteral(
    "SELECT q.[id], q.[Site ID], q.[Data Type], q.[Storage Type], 0 AS [Current Item Polling],"
    " CASE WHEN substr(q.[Last Attempt], 1, 16) > substr(q.[Date & time], 1, 16) THEN q.[Date & time]"
    " ELSE q.[Last Attempt] END AS dt"
    " FROM [Polling Queue] q JOIN [Site Setup] s ON q.[Site ID] = s.[Site Id]"
    " WHERE q.[Date & time] < ? AND q.[Poll in Process] = 0 AND s.[Remove] = 0"
    " AND q.[Attempts] <= q.[Retries] AND q.[Last Attempt] IS NOT NULL"
    " ORDER BY dt, s.[Label]");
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

void PollingQueueList::addRows(const QString &sql, bool open)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(sql, rs, {QueueSql::dueLimit()}))
        return;
    QSet<qint32> seen(SiteIdsWOpenItems.cbegin(), SiteIdsWOpenItems.cend());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QueueNode n;
        n.queueId = rs.integer(QStringLiteral("id"));
        n.siteId = qint32(rs.integer(QStringLiteral("Site ID")));
        n.dataType = rs.text(QStringLiteral("Data Type"));
        n.text = nodeText(n.siteId, n.dataType, rs.text(QStringLiteral("Storage Type")));
        n.tag = (rs.integer(QStringLiteral("Current Item Polling")) != 0 ? QStringLiteral("Active") : QStringLiteral("Pending"))
              + QString::number(n.queueId);
        m_nodes.append(n);
        if (open) {
            ++NumItemsOpen;
            if (!seen.contains(n.siteId)) {
                seen.insert(n.siteId);
                SiteIdsWOpenItems.append(n.siteId);
            }
        }
    }
}

void PollingQueueList::RefreshQueue()
{
    m_nodes.clear();
    m_typeLabels.clear();
    if (PollDB::IsAnyPollInProcess()) {
        addRows(kActive, false);
        addRows(kWaiting, false);
    }
    NumItemsOpen = 0;
    SiteIdsWOpenItems.clear();
    addRows(kOpen, true);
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
