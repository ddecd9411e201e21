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
// a few at a time, so the tick never waits), and each site's calibration level.
class TreeMarkers : public QObject {
    Q_OBJECT
public:
    // `showImages` shows the tree's images again after a pass changed them.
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
    const QStringList &lstAlarmSites() const { return m_alarmList; }
    const QStringList &lstWarningSites() const { return m_warningList; }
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
    void readAlarmRows();
    void askWebApplication();
    void apply();
    void finish();

    SiteTree &m_tree;
    SiteManagerState &m_state;
    std::function<void()> m_showImages;
    AlarmWebQuery m_web;
    bool m_busy = false;
    QSet<QString> m_dbAlarms, m_dbWarnings;
    QHash<QString, QString> m_webWords, m_newWebWords; // site id -> "ALARM" / "WARNING"
    QStringList m_alarmList, m_warningList;
    QHash<QString, int> m_levels; // site id -> calibration level, read once per pass
    int m_webOutstanding = 0;
    int m_roundLimitMs = 25000;
    bool m_roundCut = false;
    QTimer *m_roundTimer;
};
