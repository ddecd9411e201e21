/*
 * Runs the fetch and parse steps of the box link and reports their failures to the owner window,
 * if there is one. A step starts a servlet call through modKelmo; the log fetches and the
 * flow-data parse then wait for BoxLinkState in the shared vars(), which status words and the
 * watchdog change while the wait's event loop runs. The alarm and regulatory parses need no wait,
 * as the servlet's reply already holds the result.
 */
#include "KelmoOwner.h"
#include "KelmoWait.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "modKelmo.h"
#include "modURL.h"

// The box-data steps for the current site: fetch a log from the box, parse it in the web
// application. Each refuses to run while the box link is broken.

namespace modKelmo {
namespace {
int g_updatePauseMs = 5000;

void connectError(const QString &text)
{
    if (KelmoOwner *o = vars().BoxOwnerForm) o->ConnectError(text);
}

void print(const QString &text)
{
    if (KelmoOwner *o = vars().BoxOwnerForm) o->PrintListBoxText(text);
}

qint32 siteId() { return CurrentSite().SiteID; }

// Until the fetch is reported done, timed out or broken; then the pause for the database updates.
bool awaitFetch(int timeoutString)
{
    State &s = vars();
    // Polled every 30 ms; the state can change here because KelmoWait keeps events running, so a
    // status line or a watchdog tick gets through.
    KelmoWait::until([&s] { return s.BoxLinkState == BoxDone || s.BoxLinkState == BoxTimedOut || s.bBoxAbort; }, 30);
    if (s.BoxLinkState == BoxTimedOut) {
        connectError(StringTable::text(timeoutString));
        return false;
    }
    print(StringTable::text(6154));
    // Gives the database updates 5000 ms by default before the caller goes on;
    // setDatabaseUpdatePause() with 0 skips the pause.
    KelmoWait::pause(g_updatePauseMs);
    return true;
}
}

void setDatabaseUpdatePause(int ms) { g_updatePauseMs = ms; }
int databaseUpdatePause() { return g_updatePauseMs; }

bool GetEventLogFromBox()
{
    if (vars().bBoxAbort) return false;
    CallTriggerServlet(modURL::EventLogTrigger, siteId());
    return awaitFetch(6142);
}

bool GetTransactionLogFromBox()
{
    if (vars().bBoxAbort) return false;
    if (!CallTriggerServlet(modURL::TransactionLogTrigger, siteId())) {
        connectError(QStringLiteral("*Error retrieving transaction log from Vexlink Box."));
        return false;
    }
    return awaitFetch(6145);
}

bool ParseAlarmDataInVorn()
{
    if (vars().bBoxAbort) return false;
    if (CallParseServlet(modURL::ParseAlarmData, siteId())) return true;
    connectError(StringTable::text(6147));
    return false;
}

bool ParseRegulatoryDataInVorn()
{
    if (vars().bBoxAbort) return false;
    if (CallParseServlet(modURL::ParseRegulatoryData, siteId())) return true;
    connectError(StringTable::text(6149));
    return false;
}

bool ParseFlowDataInVorn()
{
    State &s = vars();
    if (s.bBoxAbort) return false;
    if (!CallParseTransactionServlet(modURL::ParseTransactionData, siteId(), 0)) {
        connectError(StringTable::text(6151));
        return false;
    }
    // A true result above means that the parse was started; its outcome comes later as a status
    // word. Hence the extra BoxParseError, which awaitFetch() does not look for.
    KelmoWait::until([&s] { return s.BoxLinkState == BoxDone || s.BoxLinkState == BoxTimedOut
                                   || s.BoxLinkState == BoxParseError || s.bBoxAbort; }, 30);
    if (s.BoxLinkState == BoxTimedOut) {
        connectError(StringTable::text(6152));
        return false;
    }
    if (s.BoxLinkState == BoxParseError) {
        connectError(StringTable::text(6151));
        return false;
    }
    return true;
}
}
