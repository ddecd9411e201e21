#pragma once
#include <QtGlobal>
#include <functional>

// Where the e-mail engine, dial-in, the tree markers and the scheduler hang on the main window.
// Each is inert (does nothing) until its code sets it.
struct SiteManagerSeams {
    std::function<void()> ConnectToEmailEngine;
    std::function<void()> InitializeModemDialIn;
    std::function<void()> InitializeTCPDialIn;
    std::function<void()> InitializeAlarmListener;
    std::function<void()> CloseDialInPort;
    std::function<void()> DialInWatchdog;
    std::function<void()> CloseDialInSockets;       // wskAlarmListener, then wskTCPComm
    std::function<void()> CheckForAlarmsAndWarnings; // the tree markers
    std::function<void()> EnableButtonsForRoot;
    std::function<int()> DialInPort;                 // the dial-in modem's serial port (from 1); -1 none
    std::function<bool()> IsDialInPortOpen;
    // Alarm forwarding's timer, armed by the end of every dial-in call (HangupDialInPort).
    std::function<qint32()> GetNewAlarmsToEmailTimerValue;
    std::function<void(qint32)> SetSendAlarmsToEmailTimerInterval;
    std::function<void(bool)> ToggleSendAlarmsToEmailTimer;

    static void run(const std::function<void()> &f)
    {
        if (f)
            f();
    }
};
