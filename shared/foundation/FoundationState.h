#pragma once

// The foundation's program-wide state back at its start values: the clock override and the test
// hooks (message-box answers, retry pauses and draws, error-log pauses). The message-box window
// that a program registers stays registered.
namespace foundation {
void ResetState();
}
