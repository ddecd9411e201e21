#pragma once
#include "DialInControl.h"
#include "DialInModemLine.h"
#include "DialInSession.h"
#include "DialInState.h"
#include "DialInTcpListener.h"
#include <functional>

class AlarmForwardingControl;
struct SiteManagerState;

// Consoles calling the site manager: the session, the dial-in modem line and the TCP listener
// over one set of call members, and the status box. The main window drives it as its dial-in part.
class DialInService : public DialInControl {
public:
    // `forwarding` gives the alarm forwarding whose timer each hang-up arms (read then; none: not armed).
    DialInService(SiteManagerState &state, std::function<AlarmForwardingControl *()> forwarding);
    ~DialInService() override;
    DialInService(const DialInService &) = delete;
    DialInService &operator=(const DialInService &) = delete;

    void InitializeModemDialIn() override;
    void InitializeTCPDialIn() override;
    void CloseDialInPort() override;
    void DialInWatchdog() override;
    void CloseDialInSocket() override;
    int DialInPort() const override;
    bool IsDialInPortOpen() const override;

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
