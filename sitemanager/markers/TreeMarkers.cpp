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
bool isAlarmImage(int image) { return image == 6 || image == 9 || image == 12; }
bool isWarningImage(int image) { return image == 5 || image == 8 || image == 11; }

QStringList sortedList(const QSet<QString> &ids)
{
    QStringList out(ids.begin(), ids.end());
    std::sort(out.begin(), out.end());
    return out;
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
    readAlarmRows();
    m_levels.clear();
    if (isTabulonInstalled && isTabulonInstalled()) {
        // One listing of the processor's folder for the whole pass.
        const auto index = TabulonFiles::FolderIndex::read(modTabulonSupport::GetTabulonTxtFilesPath());
        for (const TreeNode &n : m_tree.nodes())
            if (General::IsSiteTag(n.tag))
                if (const int level = index.level(n.id))
                    m_levels.insert(n.tag.mid(1), level);
    }
    apply();
    if (m_state.bVornReady)
        askWebApplication();
    else {
        m_webWords.clear();
        finish();
    }
}

void TreeMarkers::readAlarmRows()
{
    m_dbAlarms.clear();
    m_dbWarnings.clear();
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Alarm Category], [Alarm Type], [Site ID] From [Alarm Data] "
                                                    "WHERE [Priority Code] = '3' AND [Alarm Viewed] = 0"),
                                     rs))
        return;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant category = rs.value(0), type = rs.value(1), site = rs.value(2);
        if (category.isNull() || type.isNull() || site.isNull())
            continue;
        const int level = ombrixdb::GetAlarmLevel(int(General::numericValue(category.toString())),
                                                  int(General::numericValue(type.toString())));
        const QString id = QString::number(site.toLongLong());
        if (level == 2)
            m_dbAlarms.insert(id);
        else if (level == 1)
            m_dbWarnings.insert(id);
    }
    rs.close();
}

void TreeMarkers::askWebApplication()
{
    // The web application's address is the status link's local address.
    auto &kelmo = modKelmo::vars();
    if (kelmo.LocalIPText.isEmpty())
        kelmo.LocalIPText = m_state.tLocalIP.isEmpty() ? QStringLiteral("127.0.0.1") : m_state.tLocalIP;
    m_newWebWords.clear();
    QStringList sites;
    for (const TreeNode &n : m_tree.nodes())
        if (General::IsSiteTag(n.tag))
            sites << n.tag.mid(1);
    if (sites.isEmpty()) {
        m_webWords.clear();
        finish();
        return;
    }
    m_webOutstanding = int(sites.size());
    m_roundCut = false;
    m_roundTimer->start(m_roundLimitMs);
    for (const QString &id : sites) {
        const auto url = [id] { return modURL::GetURL(modURL::UnviewedAlarmsExist, modURL::UrlArgs().site(id.toInt())); };
        m_web.get(url, [this, id](const QString &reply) {
            const QString upper = reply.toUpper();
            if (m_roundCut && reply.isEmpty()) {
                if (m_webWords.contains(id))
                    m_newWebWords.insert(id, m_webWords.value(id));
            } else if (upper.contains(QLatin1String("ALARM")))
                m_newWebWords.insert(id, QStringLiteral("ALARM"));
            else if (upper.contains(QLatin1String("WARNING")))
                m_newWebWords.insert(id, QStringLiteral("WARNING"));
            if (--m_webOutstanding == 0) {
                m_roundTimer->stop();
                m_webWords = m_newWebWords;
                apply();
                finish();
            }
        });
    }
}

void TreeMarkers::apply()
{
    QSet<QString> alarms = m_dbAlarms, warnings = m_dbWarnings;
    for (auto it = m_webWords.cbegin(); it != m_webWords.cend(); ++it)
        (it.value() == QLatin1String("ALARM") ? alarms : warnings).insert(it.key());
    warnings.subtract(alarms);
    m_alarmList = sortedList(alarms);
    m_warningList = sortedList(warnings);
    for (int i = 1; i <= m_tree.nodeCount(); ++i) {
        const TreeNode &n = m_tree.node(i);
        if (!General::IsSiteTag(n.tag))
            continue;
        const QString id = n.tag.mid(1);
        const int c = 3 * m_levels.value(id, 0);
        int image = c + 4;
        if (alarms.contains(id))
            image = c + 6;
        else if (warnings.contains(id))
            image = c + 5;
        m_tree.setNodeImage(i, image);
    }
    PropagateGroupMarkers();
    if (m_showImages)
        m_showImages();
}

void TreeMarkers::finish()
{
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
    for (int i = count; i >= 3; --i)
        if (General::IsGroupTag(m_tree.node(i).tag))
            m_tree.setNodeImage(i, 1);
    for (int i = count; i >= 3; --i) {
        const TreeNode &n = m_tree.node(i);
        if (!General::IsSiteTag(n.tag))
            continue;
        if (isAlarmImage(n.image))
            MarkAncestorsAlarm(i);
        else if (isWarningImage(n.image))
            MarkAncestorsWarning(i);
    }
}

void TreeMarkers::MarkAncestorsAlarm(int index)
{
    for (int parent = m_tree.node(index).parent; parent > 0; parent = m_tree.node(parent).parent) {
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
        if (m_tree.node(parent).image != 1)
            return;
        m_tree.setNodeImage(parent, 2);
        if (parent == 2)
            return;
    }
}
