#pragma once

// The sender's prompt service: every message box of the process (error reports, notices) is shown
// without waiting for a click and answers with its default button, so a box never holds up a
// client's call or a timer.
namespace SenderPrompts {
void install();
}
