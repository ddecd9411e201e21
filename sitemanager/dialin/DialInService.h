#pragma once
#include "DialInModemLine.h"
#include "DialInSession.h"
#include "DialInState.h"
#include "DialInTcpListener.h"
#include <functional>

struct SiteManagerSeams;
struct SiteManagerState;

// Consoles calling the site manager: the session, the dial-in modem line and the TCP listener
// over one set of call members, and the status box. The main window reaches it through its seams.
class DialInService {
public:
    // `forwarding` gives the seams that hold the alarm forwarding's timer (read at each hang-up).
    DialInService(SiteManagerState &state, std::function<const SiteManagerSeams *()> forwarding);
    ~DialInService();
    DialInService(const DialInService &) = delete;
    DialInService &operator=(const DialInService &) = delete;

    // Points the main window's dial-in seams at the service that `service` gives (none: inert).
    static void fillSeams(SiteManagerSeams &seams, std::function<DialInService *()> service);

    // The Dial-in settings were saved: the modem path restarts, and the TCP path when `tcpToo`.
    // A call that is up is not cut: the restarts wait for its end (see applyPendingRestarts).
    void RestartPaths(bool tcpToo);
    // Runs the restarts that waited, once no call is up (the one-second tick calls it).
    void applyPendingRestarts();

    DialInState dialIn;
    DialInCallSession session;
    DialInModemLine modem;
    DialInTcpListener tcp;

private:
    bool m_restartModem = false;
    bool m_restartTcp = false;
};
