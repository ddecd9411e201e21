#pragma once

// The listener of the web application's notices (wskAlarmListener).
class AlarmListenerControl {
public:
    virtual ~AlarmListenerControl() = default;
    virtual void InitializeAlarmListener() = 0;
    virtual void CloseAlarmListener() = 0;
};
