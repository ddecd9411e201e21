#pragma once

// Keeps Qt's notices about the platform (the display plugin's unsupported calls, the runtime
// folder) and the ODBC driver's notice of a failed statement off standard error, so that it
// carries the program's own lines only. Every other message goes on to Qt's handler.
namespace PlatformNotices {
void quiet();
}
