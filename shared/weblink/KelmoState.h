#pragma once
#include <QString>

class KelmoOwner;
class ServletFetcher;

// The state of the site-box link, one set per program (all zero, false or empty at start).
namespace modKelmo {
// BoxLinkState
enum : int { BoxIdle = 0, BoxWaiting = 1, BoxDone = 2, BoxTimedOut = 3, BoxParseError = 4 };

struct State {
    int BoxLinkState = BoxIdle;
    int CurrentServletCode = 0; // the servlet whose answer is awaited; 0 when none
    int BoxWaitLimit = 0;       // seconds the watchdog allows the current step
    int BoxWaitSeconds = 0;
    QString BoxLastReply;       // the last failed reply or status error: the long message of error-log entries
    QString BoxAddress;
    bool bBoxOnline = false;
    bool bBoxAbort = false;     // the box link is broken: every box step refuses to run
    bool bConnectorOnPending = false;
    bool bAlarmLogDownloaded = false;
    bool bTransactionDataDownloaded = false;
    QString LocalIPText;        // the status listener's local address: the host of every URL
    int ListenerPort = 0;       // the status listener's local port
    bool bStatusPortBusy = false; // no listener port could be taken
    KelmoOwner *BoxOwnerForm = nullptr;
    ServletFetcher *Fetcher = nullptr; // the HTTP control of the servlet calls
};
State &vars();
// Back to the start values (tests; a program sets its state up once).
void resetState();
}
