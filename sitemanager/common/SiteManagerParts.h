#pragma once
#include "AlarmForwardingControl.h"
#include "AlarmListenerControl.h"
#include "DialInControl.h"
#include "TreeRefresh.h"

// The parts the main window drives, not owned; a missing part is null and its calls do nothing.
struct SiteManagerParts {
    DialInControl *dialIn = nullptr;
    AlarmForwardingControl *forwarding = nullptr;
    AlarmListenerControl *alarmListener = nullptr;
    TreeRefresh *tree = nullptr;
};
