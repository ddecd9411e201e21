#pragma once
#include <QtGlobal>
#include <array>

// Live alarm state shown by the site window (current-alarm replies with the display flag).
struct LiveAlarmMembers {
    bool NoActiveAlarms = true;
    qint16 AlarmLedCount = 0;
    qint16 AlarmBeepCount = 0;
    qint16 ShownLedCount = 0;  // written by the site window each second
    qint16 ShownBeepCount = 0; // written by the site window each second
    std::array<qint16, 2> M2AlarmCounts{}; // alarms of the last model-M2 1A0 and 1E0 replies
};

// Live tank values (inventory replies). The per-tank values join here with their decoders.
struct LiveTankMembers {
    qint16 M2ActiveTankCount = 0; // active tanks of the model-M2 inventory reply being decoded
};
