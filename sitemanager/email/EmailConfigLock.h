#pragma once
#include <functional>

class ISenderApi;

// The e-mail sender's configuration lock around a change of what the sender uses (the "Email"
// settings, alarm groups, e-mail groups, address book, assignments, the audit trail), as every
// set-up window takes it: ConfigLock, at once a second try, then text 2598 (OK tries again, Cancel
// gives up with nothing done); the work; ConfigRelease, text 2599 when the release is refused.
// A failure (of the work or of a call to the sender) shows text 2600 and releases a lock taken,
// ignoring that answer. Only a lock taken here is released.
namespace EmailConfigLock {
enum class Outcome {
    Done,      // the work ran and reported success
    Cancelled, // the operator cancelled the lock prompt: nothing done
    Failed,    // the work or a call failed (2600 shown)
    NoEngine,  // no sender object: nothing done
};
// `work` returns false when it failed; it runs with the lock held.
Outcome Run(ISenderApi *engine, const std::function<bool()> &work);
// The same with the site manager's own sender object.
Outcome Run(const std::function<bool()> &work);
}
