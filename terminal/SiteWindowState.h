#pragma once
#include "ReportState.h"
#include "RequestEngineState.h"
#include "model/LiveMembers.h"
#include "model/SystemMembers.h"
#include <QChar>
#include <QString>

// The shared state of the terminal program, each flag kept once: the link flags live in the
// request engine's state, the alarm counts of the last status reply in the decoders' live
// members; this object names them as the site window does and holds the window's own flags.
struct SiteWindowState {
    SiteWindowState(RequestEngineState &engineState, LiveAlarmMembers &liveAlarms, UnitsMembers &unitsMembers)
        : engine(engineState), alarms(liveAlarms), units(unitsMembers)
    {
    }

    RequestEngineState &engine;
    LiveAlarmMembers &alarms;
    UnitsMembers &units;

    // A window that uses the link is open over the site window (front panel, terminal, reports,
    // properties, setup menus, chart).
    bool &bChildWindowUp() { return engine.bOtherWindowShown; }
    // The last status reply decoded for display listed no alarm for the LED or the beeper.
    bool &bNoConsoleAlarms() { return alarms.NoActiveAlarms; }
    qint16 &LedAlarmCount() { return alarms.AlarmLedCount; }
    qint16 &BeepAlarmCount() { return alarms.AlarmBeepCount; }
    qint16 &PrevLedAlarmCount() { return alarms.ShownLedCount; }
    qint16 &PrevBeepAlarmCount() { return alarms.ShownBeepCount; }
    // Ticks while the link is up or failed (reset by the engine at link-up and collection end).
    int &LinkTickCount() { return engine.RefreshTickCount; }
    // 1 normal; 3 and 4 while a finished batch closes.
    int &DisplayState() { return engine.BatchEndState; }

    // The site's record changed in the database (units decoders, properties, set-up
    // collection): reload it and rebuild the caption.
    bool &bSiteRecordChanged() { return units.bReloadSiteSetup; }

    qint32 CurrentSiteId = 0;
    int TickCount = 0;
    // Reload the site record (properties saved).
    bool bReloadSite = false;
    bool bNormalStatusShown = true;
    bool bAlarmBeep = false;
    bool bAlarmFlash = false;
    bool bStatusPortBusy = false;
    bool bNoStatusListener = false;
    bool bCommVerbose = false;
    int ConnectedSpeed = 300;
    int ChartOfferTicks = 0;
    // The suffix of the program's report database names (the report window reads it).
    QString &ReportDatabaseSuffix() { return strReportDbSuffix(); }
    QString StatusListenerIP;
    int StatusListenerPort = 0;
    // The pretend switch and the console type it keeps.
    bool bPretendJQXM1 = false;
    QString KeptConsoleType;
    bool bConsoleTypeC = false;
    bool bSetupBatchCommError = false;
    // The hidden key sequence of the help button: 0, 'x' or 'y'.
    QChar HelpKeyState;
};
