#pragma once
#include <QHash>
#include <QStringList>
#include <array>
#include <QList>
#include <QString>
#include <functional>

// One queue item as the queue window lists it. The row's id and data type travel with the node,
// so that Remove never has to read them back from the text.
struct QueueNode {
    QString text;   // "[ label ] data-type label ... storage text"
    QString tag;    // "Active<id>" or "Pending<id>"
    qint64 queueId = 0;
    qint32 siteId = 0;
    QString dataType; // as stored in [Data Type]
    bool operator==(const QueueNode &o) const { return text == o.text && tag == o.tag; }
};

// The queue window's working list: items being polled now, items waiting in a running poll, and
// the open items (due, not in process, retries left, a last attempt recorded, site not removed),
// with the open items' count and their distinct sites in the order of their first item.
class PollingQueueList {
public:
    // `siteLabel` gives a site's label (the main window's site index).
    explicit PollingQueueList(std::function<QString(qint32)> siteLabel);

    // Reads the queue again. The open count and the site list are reset first, so a failed read
    // of the open items leaves both empty.
    void RefreshQueue();

    const QList<QueueNode> &nodes() const { return m_nodes; }
    // Advanced each time the nodes were built anew.
    quint64 generation() const { return m_generation; }
    // How many refreshes ran the list's queries (the others stopped at the quick fingerprint check).
    quint64 fullReads() const { return m_fullReads; }
    // The site labels changed (the site index was reloaded): the next refresh builds the texts anew.
    void labelsChanged() { m_labelsChanged = true; }
    qint32 NumItemsOpen = 0;
    // The sites with open items, each once, in the order of their first open item. The launch
    // pass takes them from the front.
    QList<qint32> SiteIdsWOpenItems;
    // The same as "*id*" blocks.
    QString strSiteIdsWOpenItems() const;

    // Remove: moves an item that no poller works on to its next due time counted from now, by the
    // row id and data type kept with the node. False when nothing changed.
    static bool SkipItem(const QueueNode &node);

    // "[ label ] data-type label" and, for storage "0", "1", "2", " ... " + the storage text.
    QString nodeText(qint32 siteId, const QString &dataType, const QString &storageType);

private:
    bool fetch(const QString &sql, QStringList &packedRows);
    void addRows(const QStringList &packedRows, bool open);
    QString dataTypeLabel(const QString &dataType);

    std::function<QString(qint32)> m_siteLabel;
    QList<QueueNode> m_nodes;
    QHash<QString, QString> m_typeLabels; // per build
    std::array<QStringList, 3> m_lastRead; // what the three queries gave last time
    QStringList m_lastSignature;
    qint32 m_lastOpen = 0;
    QList<qint32> m_lastSites;
    bool m_labelsChanged = false;
    int m_unchangedReads = 0;
    quint64 m_generation = 0;
    quint64 m_fullReads = 0;
};
