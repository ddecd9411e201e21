#pragma once

// SIGTERM and SIGINT as a request to end in order: the handler only marks the request and wakes
// the program's event loop through a socket; the access layer's retry pauses end at once on it.
namespace StopSignal {
// Installs the handlers once; the read end of the wake-up socket, or -1 when none could be made.
int install();
bool requested();
// Sleeps `ms` milliseconds, or less when a stop is requested meanwhile.
void sleep(int ms);
// Test hook: marks or clears the request as the handler does.
void setRequested(bool requested);
}
