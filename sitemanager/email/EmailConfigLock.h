#pragma once
#include <functional>

class ISenderApi;

// The e-mail sender's configuration lock around a change of what the sender uses (the "Email"
// settings, alarm groups, e-mail groups, address book, assignments, the audit trail), as every
// set-up window takes it: ConfigLock, at once a second try, then text 2598 (OK tries again, Cancel
// gives up with nothing done); the work; ConfigRelease, text 2599 (in the window's style) when the
// release is refused. A failure (of the work or of a call to the sender) shows text 2600 and
// releases a lock taken, ignoring that answer. A lock call that broke (a time-out) may have taken
// the lock all the same: a release goes after it unanswered, so that no later save finds it held.
namespace EmailConfigLock {
enum class Outcome {
    Done,      // the work ran and reported success
    Cancelled, // the operator cancelled the lock prompt: nothing done
    Failed,    // the work or a call failed (2600 shown)
    NoEngine,  // no sender object: nothing done
};
// The box style of text 2599: information (64) for the group, address-book and assignment windows.
constexpr int kReleaseRefusedInfo = 64;
// `work` returns false when it failed; it runs with the lock held. `releaseRefusedStyle` is the
// style of the 2599 box (0 OK only, 16 stop, 64 information).
Outcome Run(ISenderApi *engine, const std::function<bool()> &work, int releaseRefusedStyle = kReleaseRefusedInfo);
// The same with the site manager's own sender object.
Outcome Run(const std::function<bool()> &work, int releaseRefusedStyle = kReleaseRefusedInfo);
}
