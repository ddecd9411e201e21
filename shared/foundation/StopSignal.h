#pragma once
#include <functional>

class QObject;

// SIGTERM and SIGINT as a request to end in order: the handler only marks the request and wakes
// the program's event loop through a socket; the access layer's retry pauses end at once on it.
// Everything but the handler runs on the program's main thread.
namespace StopSignal {
// Installs the handlers once; the read end of the wake-up socket, or -1 when none could be made.
int install();
bool installed();
bool requested();
// Sleeps `ms` milliseconds, or less when a stop is requested meanwhile.
void sleep(int ms);
// Installs the handlers and calls `stop` once, from the event loop, when a stop is requested (at
// once, from the event loop, when one was requested before) and no message box waits for its
// answer: the boxes are answered first (onRequestAnswer) and have returned to their callers. The
// call is dropped when `context` is gone by then. False when no wake-up socket could be made.
bool onRequest(QObject *context, std::function<void()> stop);
// A window that waits for the user (a message box): `answer` is called once, from the event loop,
// as soon as a stop is requested, before any stop of onRequest. Nothing when the handlers are not
// installed (the signal then ends the program as by default), nor once `context` is gone.
void onRequestAnswer(QObject *context, std::function<void()> answer);
// Test hook: marks or clears the request as the handler does.
void setRequested(bool requested);
}
