#pragma once
#include <QDateTime>
#include <QString>

// The flags and counters of the site manager's main window and its program-wide globals, one
// member each (some are known by a second name in the dial-in and web-application code; the
// references give that name to the same member).
struct SiteManagerState {
    SiteManagerState() = default;
    SiteManagerState(const SiteManagerState &) = delete;
    SiteManagerState &operator=(const SiteManagerState &) = delete;

    bool bStartupPending = false;     // start-up work not finished
    bool bVornStarting = false;       // the web application's start requested, "VornOK" not yet in
    bool &bVornStartPending = bVornStarting;
    qint64 nVornStartSeconds = 0;     // seconds counted while starting; -1 once "VornOK" arrived
    bool bVornReady = false;          // the web application reported ready
    bool bTreeRebuildPending = false; // the next tick rebuilds the tree
    bool &bRebuildSiteTree = bTreeRebuildPending;
    bool bBuildingTree = false;
    bool bExpandingAll = false;
    bool bCollapsingAll = false;
    bool bDragging = false;
    bool bSiteNodeSelected = false;
    bool bQueuePaused = false;
    bool bSiteSettingsChanged = false; // the site properties saved a site (with NewSiteLabel)
    QString NewSiteLabel;
    QString strOldLabel;
    bool bForwardingAlarms = false;   // a forwarding run is in progress
    bool &SendingAlarmsToEmail = bForwardingAlarms;
    bool bDialinStarted = false;
    qint32 nDialInSiteId = -99;       // the call's site; CloseDialInPort resets it
    qint32 DialInSiteID = 0;          // the latest call's site, read by alarm forwarding; never reset
    qint32 nDialInCallPort = -1;
    bool bDialInCallActive = false;   // a dial-in modem call is connected
    bool bNoActiveAlarms = false;
    qint16 nRefreshQueueInterval = 5;
    qint32 SecondsUntilRefreshQueue = 0;
    qint64 nTickCount = 0;
    int nProcessSlots = 4;            // slots of the child-process list
    QString tLocalIP;                 // host of the web application's addresses
    QString ReportProgramLetter;
};
