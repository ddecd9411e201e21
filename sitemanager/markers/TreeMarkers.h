#pragma once
#include "AlarmWebQuery.h"
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <functional>

class SiteTree;
struct SiteManagerState;

// The alarm and warning markers of the groups-and-sites tree: the unviewed current rows of
// [Alarm Data] by their level, the web application's answer for every site (asked asynchronously,
// many at a time, so the tick never waits), and each site's calibration level. A pass touches the
// nodes of the sites whose rows, answer or level changed (and their ancestors), not the whole
// tree: each group keeps the count of marked sites below it.
class TreeMarkers : public QObject {
    Q_OBJECT
public:
    // `showImages` shows the tree's changed images after a pass changed them.
    TreeMarkers(SiteTree &tree, SiteManagerState &state, std::function<void()> showImages, QObject *parent = nullptr);

    // Recomputes both lists and every marker. While the web application is ready, the markers are
    // set at once with its previous answers, and again when all its new answers are in; until then
    // the pass is busy and a further call returns at once.
    void CheckForAlarmsAndWarnings();
    void PropagateGroupMarkers();
    void MarkAncestorsAlarm(int index);
    void MarkAncestorsWarning(int index);

    bool busy() const { return m_busy; }
    // The sorted lists of the last pass (site ids as decimal text; none in both).
    const QStringList &lstAlarmSites() const;
    const QStringList &lstWarningSites() const;
    AlarmWebQuery &web() { return m_web; }
    // The longest a round of web questions may take (25 s, inside the 30-second period); questions
    // still open then are dropped and their sites keep their previous answers.
    void setRoundLimit(int ms) { m_roundLimitMs = ms; }
    // The calibration level of a site (tests and the benchmark set the folder through modTabulonSupport).
    std::function<bool()> isTabulonInstalled;

signals:
    // A pass ended (after its web answers, when it asked).
    void passFinished();

private:
    using Ids = QSet<QString>;
    void readAlarmRows(Ids &changed);
    void readLevels(Ids &changed);
    void askWebApplication();
    void webRoundEnded();
    void apply(const Ids &changed);
    void finish();
    // The site nodes by id and the marked sites below each node, read again when the tree changed.
    void indexTree();
    void countMarkedSites();
    int imageFor(const QString &id) const;
    void setSiteImage(int index, int image);

    SiteTree &m_tree;
    SiteManagerState &m_state;
    std::function<void()> m_showImages;
    AlarmWebQuery m_web;
    bool m_busy = false;
    Ids m_dbAlarms, m_dbWarnings;
    QHash<QString, QString> m_webWords, m_newWebWords; // site id -> "ALARM" / "WARNING"
    QHash<QString, int> m_levels;                      // site id -> calibration level (when not 0)
    mutable QStringList m_alarmList, m_warningList;
    mutable bool m_listsStale = false;

    quint64 m_indexedGeneration = ~quint64(0);
    QHash<QString, QList<int>> m_siteNodes; // site id -> its nodes
    QStringList m_siteIds;                  // of the site nodes in index order
    QList<QByteArray> m_siteSuffixes;       // the same as the web application's SiteID
    QList<int> m_alarmsBelow, m_warningsBelow; // by node index - 1: sites marked below the node

    int m_webOutstanding = 0;
    int m_roundLimitMs = 25000;
    bool m_roundCut = false;
    QTimer *m_roundTimer;
};
