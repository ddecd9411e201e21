#pragma once

// What the main window asks of dial-in: start and stop its two paths, clock the call, and the
// dial-in modem's port for the launcher.
class DialInControl {
public:
    virtual ~DialInControl() = default;
    virtual void InitializeModemDialIn() = 0;
    virtual void InitializeTCPDialIn() = 0;
    virtual void CloseDialInPort() = 0;
    // The one-second tick: the call's watchdog and the restarts that waited for its end.
    virtual void DialInWatchdog() = 0;
    // wskTCPComm.
    virtual void CloseDialInSocket() = 0;
    // The dial-in modem's serial port (from 1); -1 none.
    virtual int DialInPort() const = 0;
    virtual bool IsDialInPortOpen() const = 0;
};
