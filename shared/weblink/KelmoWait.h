#pragma once
#include <functional>

// The waits of the site-box link: window events (timers, sockets) keep running meanwhile.
namespace KelmoWait {
// Until `done` holds, testing it every `pollMs`.
void until(const std::function<bool()> &done, int pollMs);
// For `ms`.
void pause(int ms);
}
