/*
 * Works out which image each site node shows from three sources (database alarm rows, web
 * application answers and calibration levels) and carries alarms and warnings up to the groups
 * above. A pass compares each source with what the last pass kept and collects the site ids that
 * differ. It repaints those nodes through apply, then asks the web application and repaints again
 * once the round of answers is complete. The index of site nodes and the per-node counts belong to
 * one tree generation, so a new tree forces a full repaint. m_busy spans the whole pass, including
 * the wait for answers.
 */
#include "TreeMarkers.h"
#include "GeneralSettings.h"
#include "KelmoState.h"
#include "OmbrixADODB.h"
#include "Recordset.h"
#include "SiteManagerState.h"
#include "SiteTree.h"
#include "TabulonFiles.h"
#include "TreeTags.h"
#include "modTabulonSupport.h"
#include "modURL.h"
#include "ombrixdbLookups.h"
#include <algorithm>

namespace {
// Site images are 3 * calibration level + 4, 5 or 6 (see imageFor), so alarms are 6, 9 and 12 for
// levels 0 to 2. The group images 1 to 3 are in neither this set nor the warning set.
bool isAlarmImage(int image) { return image == 6 || image == 9 || image == 12; }
bool isWarningImage(int image) { return image == 5 || image == 8 || image == 11; }

QStringList sortedList(const QSet<QString> &ids)
{
    // The order is that of text, not of numbers: "10" comes before "9".
    QStringList out(ids.begin(), ids.end());
    std::sort(out.begin(), out.end());
    return out;
}

// The ids in one set and not the other.
void addDifference(const QSet<QString> &a, const QSet<QString> &b, QSet<QString> &changed)
{
    for (const QString &id : a)
        if (!b.contains(id))
            changed.insert(id);
    for (const QString &id : b)
        if (!a.contains(id))
            changed.insert(id);
}

// The ids whose value differs between two maps (a missing one counting as a value).
template <typename V>
void addDifference(const QHash<QString, V> &a, const QHash<QString, V> &b, QSet<QString> &changed)
{
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto other = b.constFind(it.key());
        if (other == b.cend() || *other != it.value())
            changed.insert(it.key());
    }
    // The first loop has already caught differing values and ids found only in a; this one adds
    // the ids found only in b.
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()))
            changed.insert(it.key());
}
}

TreeMarkers::TreeMarkers(SiteTree &tree, SiteManagerState &state, std::function<void()> showImages, QObject *parent)
    : QObject(parent)
    , isTabulonInstalled([] { return modTabulonSupport::IsTabulonInstalled(); })
    , m_tree(tree)
    , m_state(state)
    , m_showImages(std::move(showImages))
    , m_roundTimer(new QTimer(this))
{
    m_roundTimer->setSingleShot(true);
    // The flag is set before the cancel, so that an empty reply arriving from then on counts as a
    // dropped question and not as "no alarm".
    connect(m_roundTimer, &QTimer::timeout, this, [this] {
        m_roundCut = true;
        m_web.cancelAll();
    });
}

void TreeMarkers::CheckForAlarmsAndWarnings()
{
    if (m_busy)
        return;
    m_busy = true;
    // The index must be current before the sources are read: readLevels keeps only ids that have a
    // node, and askWebApplication asks for the indexed sites.
    if (m_tree.generation() != m_indexedGeneration)
        indexTree();
    Ids changed;
    readAlarmRows(changed);
    readLevels(changed);
    if (!m_state.bVornReady) {
        // No web application: its earlier answers mark nothing.
        for (auto it = m_webWords.cbegin(); it != m_webWords.cend(); ++it)
            changed.insert(it.key());
        // Cleared only after its ids have gone into changed; otherwise apply would not repaint the
        // sites that lose their web mark.
        m_webWords.clear();
    }
    // Rows and levels are shown now, with the previous web answers, so the tree does not wait for
    // the network.
    apply(changed);
    if (m_state.bVornReady)
        askWebApplication();
    else
        finish();
}

void TreeMarkers::readAlarmRows(Ids &changed)
{
    // A site with rows of both levels lands in both sets; imageFor and lstAlarmSites let the alarm
    // win.
    Ids alarms, warnings;
    Recordset rs;
    if (OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Alarm Category], [Alarm Type], [Site ID] From [Alarm Data] "
                                                   "WHERE [Priority Code] = '3' AND [Alarm Viewed] = 0"),
                                    rs)) {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QVariant category = rs.value(0), type = rs.value(1), site = rs.value(2);
            if (category.isNull() || type.isNull() || site.isNull())
                continue;
            const int level = ombrixdb::GetAlarmLevel(int(General::numericValue(category.toString())),
                                                      int(General::numericValue(type.toString())));
            // Going through a number gives plain decimal text, which has to equal the text after
            // the first character of a site tag for the node to be found.
            const QString id = QString::number(site.toLongLong());
            if (level == 2)
                alarms.insert(id);
            else if (level == 1)
                warnings.insert(id);
        }
        rs.close();
    }
    // The differences must be taken before the swaps, which replace the previous pass's sets with
    // the new ones.
    addDifference(m_dbAlarms, alarms, changed);
    addDifference(m_dbWarnings, warnings, changed);
    m_dbAlarms.swap(alarms);
    m_dbWarnings.swap(warnings);
}

void TreeMarkers::readLevels(Ids &changed)
{
    // Without the processor the map stays empty, so sites that had a level before count as changed
    // and fall back to level 0.
    QHash<QString, int> levels;
    if (isTabulonInstalled && isTabulonInstalled()) {
        // One listing of the processor's folder for the whole pass; the sites of the tree that
        // have files in it.
        const auto index = TabulonFiles::FolderIndex::read(modTabulonSupport::GetTabulonTxtFilesPath());
        index.forEachSite([&](qint32 siteId, int level) {
            const QString id = QString::number(siteId);
            if (m_siteNodes.contains(id))
                levels.insert(id, level);
        });
    }
    addDifference(m_levels, levels, changed);
    m_levels.swap(levels);
}

void TreeMarkers::askWebApplication()
{
    // The web application's address is the status link's local address.
    auto &kelmo = modKelmo::vars();
    if (kelmo.LocalIPText.isEmpty())
        kelmo.LocalIPText = m_state.tLocalIP.isEmpty() ? QStringLiteral("127.0.0.1") : m_state.tLocalIP;
    m_newWebWords.clear();
    if (m_siteIds.isEmpty()) {
        m_webWords.clear();
        finish();
        return;
    }
    // The counter, the cut flag and the timer are set before the questions go out, because the
    // reply handler reads the flag and counts down to the end of the round.
    m_webOutstanding = int(m_siteIds.size());
    m_roundCut = false;
    m_roundTimer->start(m_roundLimitMs);
    // Reply i belongs to suffix i and therefore to id i. The handler holds its own copy of the id
    // list, so the position keeps its meaning if m_siteIds is rebuilt.
    m_web.getEach(modURL::GetSiteURLPrefix(modURL::UnviewedAlarmsExist), m_siteSuffixes,
                  [this, ids = m_siteIds](int i, const QString &reply) {
                      const QString &id = ids.at(i);
                      // Only an empty reply after the cut takes over the last word. An empty reply
                      // before it stores nothing, which leaves the site without a web mark.
                      if (m_roundCut && reply.isEmpty()) {
                          const auto last = m_webWords.constFind(id);
                          if (last != m_webWords.cend())
                              m_newWebWords.insert(id, *last);
                      } else if (reply.contains(QLatin1String("ALARM"), Qt::CaseInsensitive)) {
                          m_newWebWords.insert(id, QStringLiteral("ALARM"));
                      } else if (reply.contains(QLatin1String("WARNING"), Qt::CaseInsensitive)) {
                          m_newWebWords.insert(id, QStringLiteral("WARNING"));
                      }
                      // The round ends with the last reply, in whatever order they come. With
                      // three site nodes the counter goes 3, 2, 1, 0 and the third reply closes
                      // the round.
                      if (--m_webOutstanding == 0)
                          webRoundEnded();
                  });
}

void TreeMarkers::webRoundEnded()
{
    // Stopped so that a leftover timeout cannot cut the next round.
    m_roundTimer->stop();
    Ids changed;
    // Compared with the words the first repaint used, so only sites whose answer changed are
    // painted again.
    addDifference(m_webWords, m_newWebWords, changed);
    m_webWords.swap(m_newWebWords);
    m_newWebWords.clear();
    apply(changed);
    finish();
}

int TreeMarkers::imageFor(const QString &id) const
{
    // Each calibration level shifts the image by three. A site of level 2 with only a warning gets
    // 6 + 5 = 11; one of level 0 with nothing gets 4.
    const int c = 3 * m_levels.value(id, 0);
    const auto web = m_webWords.constFind(id);
    const bool webAlarm = web != m_webWords.cend() && *web == QLatin1String("ALARM");
    const bool webWarning = web != m_webWords.cend() && *web == QLatin1String("WARNING");
    // The alarm test comes first, so an alarm from either source outranks a warning from the
    // other.
    if (webAlarm || m_dbAlarms.contains(id))
        return c + 6;
    if (webWarning || m_dbWarnings.contains(id))
        return c + 5;
    return c + 4;
}

void TreeMarkers::apply(const Ids &changed)
{
    m_listsStale = true;
    // indexTree empties the counts, so their size no longer matches a tree with nodes. That brings
    // a freshly indexed tree here even when the generations already agree.
    if (m_tree.generation() != m_indexedGeneration || m_alarmsBelow.size() != m_tree.nodeCount()) {
        // A new tree: every site node, then every group.
        if (m_tree.generation() != m_indexedGeneration)
            indexTree();
        for (int i = 1; i <= m_tree.nodeCount(); ++i) {
            const TreeNode &n = m_tree.node(i);
            if (General::IsSiteTag(n.tag))
                m_tree.setNodeImage(i, imageFor(n.tag.mid(1)));
        }
        // This reads the site images to mark the groups and fill the counts, so it must follow the
        // loop that sets them.
        PropagateGroupMarkers();
    } else {
        for (const QString &id : changed) {
            const auto nodes = m_siteNodes.constFind(id);
            if (nodes == m_siteNodes.cend())
                continue; // no node: the id marks nothing
            const int image = imageFor(id);
            // One site can have several nodes; each is set separately and adjusts its own
            // ancestors.
            for (int index : *nodes)
                setSiteImage(index, image);
        }
    }
    if (m_showImages)
        m_showImages();
}

// Keeps the counts below the ancestors in step with the image change. It relies on counts made by
// countMarkedSites from the images as they stood before.
void TreeMarkers::setSiteImage(int index, int image)
{
    const int old = m_tree.node(index).image;
    if (old == image)
        return;
    m_tree.setNodeImage(index, image);
    // A change of calibration level alone, such as 4 to 7, keeps the class, and the groups need no
    // update.
    const int was = isAlarmImage(old) ? 2 : isWarningImage(old) ? 1 : 0;
    const int now = isAlarmImage(image) ? 2 : isWarningImage(image) ? 1 : 0;
    if (was == now)
        return;
    // Each ancestor shows 3 with an alarm site below it, else 2 with a warning site, else 1.
    for (int p = m_tree.node(index).parent; p > 0; p = m_tree.node(p).parent) {
        int &alarms = m_alarmsBelow[p - 1], &warnings = m_warningsBelow[p - 1];
        // Each bracket is 0 or 1, so a count moves by at most one. If an alarm site goes from 6 to
        // 4 in a group that also holds one warning site, alarms drops from 1 to 0, warnings stays
        // 1 and the group changes from 3 to 2.
        alarms += (now == 2) - (was == 2);
        warnings += (now == 1) - (was == 1);
        m_tree.setNodeImage(p, alarms > 0 ? 3 : warnings > 0 ? 2 : 1);
    }
}

void TreeMarkers::indexTree()
{
    m_indexedGeneration = m_tree.generation();
    m_siteNodes.clear();
    m_siteIds.clear();
    m_siteSuffixes.clear();
    // Ids and suffixes are appended together and stay parallel, as the reply handler needs. A site
    // with two nodes appears twice in both but has one entry in m_siteNodes.
    for (int i = 1; i <= m_tree.nodeCount(); ++i) {
        const TreeNode &n = m_tree.node(i);
        if (!General::IsSiteTag(n.tag))
            continue;
        const QString id = n.tag.mid(1);
        m_siteNodes[id].append(i);
        m_siteIds.append(id);
        m_siteSuffixes.append(QByteArray::number(id.toInt()));
    }
    m_alarmsBelow.clear(); // counted again by the next full pass
    m_warningsBelow.clear();
}

void TreeMarkers::countMarkedSites()
{
    const int count = m_tree.nodeCount();
    m_alarmsBelow.fill(0, count);
    m_warningsBelow.fill(0, count);
    // Node indexes start at 1 and list positions at 0, hence p - 1. Unlike the marking methods
    // this climbs to the top for each marked site, since a count needs them all.
    for (int i = 3; i <= count; ++i) {
        const TreeNode &n = m_tree.node(i);
        if (!General::IsSiteTag(n.tag))
            continue;
        QList<int> *below = isAlarmImage(n.image) ? &m_alarmsBelow : isWarningImage(n.image) ? &m_warningsBelow : nullptr;
        if (below)
            for (int p = n.parent; p > 0; p = m_tree.node(p).parent)
                ++(*below)[p - 1];
    }
}

const QStringList &TreeMarkers::lstAlarmSites() const
{
    // Both lists are built on the first request after a repaint. A site with a warning row and an
    // "ALARM" answer appears in the alarm list only.
    if (m_listsStale) {
        Ids alarms = m_dbAlarms, warnings = m_dbWarnings;
        for (auto it = m_webWords.cbegin(); it != m_webWords.cend(); ++it)
            (it.value() == QLatin1String("ALARM") ? alarms : warnings).insert(it.key());
        warnings.subtract(alarms);
        m_alarmList = sortedList(alarms);
        m_warningList = sortedList(warnings);
        m_listsStale = false;
    }
    return m_alarmList;
}

const QStringList &TreeMarkers::lstWarningSites() const
{
    // Called for its side effect: it rebuilds both lists when they are stale.
    lstAlarmSites();
    return m_warningList;
}

void TreeMarkers::finish()
{
    // Cleared before the signal, so that a slot may start the next pass directly.
    m_busy = false;
    emit passFinished();
}

void TreeMarkers::PropagateGroupMarkers()
{
    const int count = m_tree.nodeCount();
    if (count >= 1)
        m_tree.setNodeImage(1, 4);
    if (count >= 2)
        m_tree.setNodeImage(2, 1);
    // Groups go back to 1 before marking starts, because MarkAncestorsWarning climbs only through
    // ancestors that still show 1.
    for (int i = count; i >= 3; --i)
        if (General::IsGroupTag(m_tree.node(i).tag))
            m_tree.setNodeImage(i, 1);
    // The order of the sites does not affect the result: an alarm overwrites 2, and a warning
    // stops at 2 or 3.
    for (int i = count; i >= 3; --i) {
        const TreeNode &n = m_tree.node(i);
        if (!General::IsSiteTag(n.tag))
            continue;
        if (isAlarmImage(n.image))
            MarkAncestorsAlarm(i);
        else if (isWarningImage(n.image))
            MarkAncestorsWarning(i);
    }
    countMarkedSites();
}

void TreeMarkers::MarkAncestorsAlarm(int index)
{
    for (int parent = m_tree.node(index).parent; parent > 0; parent = m_tree.node(parent).parent) {
        // A 3 here comes from an earlier alarm site, which has already marked the ancestors above,
        // so the climb can end.
        if (m_tree.node(parent).image == 3)
            return;
        m_tree.setNodeImage(parent, 3);
        if (parent == 2)
            return;
    }
}

void TreeMarkers::MarkAncestorsWarning(int index)
{
    for (int parent = m_tree.node(index).parent; parent > 0; parent = m_tree.node(parent).parent) {
        // A 2 or 3 means the ancestors above are already marked at least as high; going on could
        // turn an alarm into a warning.
        if (m_tree.node(parent).image != 1)
            return;
        m_tree.setNodeImage(parent, 2);
        if (parent == 2)
            return;
    }
}
