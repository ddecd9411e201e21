#pragma once
#include <QtGlobal>

// The e-mail sender's connection and the alarm forwarding's timer, armed by the end of every
// dial-in call (HangupDialInPort).
class AlarmForwardingControl {
public:
    virtual ~AlarmForwardingControl() = default;
    virtual void ConnectToEmailEngine() = 0;
    virtual qint32 GetNewAlarmsToEmailTimerValue() = 0;
    virtual void SetSendAlarmsToEmailTimerInterval(qint32 ms) = 0;
    virtual void ToggleSendAlarmsToEmailTimer(bool on) = 0;
};
