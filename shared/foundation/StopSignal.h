#pragma once
#include <functional>

class QObject;

// SIGTERM and SIGINT as a request to end in order: the handler only marks the request and wakes
// the program's event loop through a socket; the access layer's retry pauses end at once on it.
namespace StopSignal {
// Installs the handlers once; the read end of the wake-up socket, or -1 when none could be made.
int install();
bool requested();
// Sleeps `ms` milliseconds, or less when a stop is requested meanwhile.
void sleep(int ms);
// Installs the handlers and calls `stop` once, on the event loop of `context`'s thread, when a
// stop is requested (at once, from the event loop, when one was requested before). False when no
// wake-up socket could be made.
bool onRequest(QObject *context, std::function<void()> stop);
// Test hook: marks or clears the request as the handler does.
void setRequested(bool requested);
}
