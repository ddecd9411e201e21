#pragma once
#include <QDateTime>

// The one "now" of the suite. Tests freeze or move it; everything else reads it.
// Its monotonic side measures durations: setting the clock leaves it alone, so a clock set back
// (by a user, a time service, or a test) stalls no wait; advancing the clock moves it too.
namespace Clock {
QDateTime now();
QDate today();
// Milliseconds on the monotonic side (from an arbitrary start); frozen with the clock.
qint64 monotonicMsecs();
// Freezes the clock at t (local time). An invalid t lets it run with the system clock again.
void set(const QDateTime &t);
// Moves a frozen clock on; on a running clock it adds a fixed offset. The monotonic side moves
// on with it (a negative step moves only the clock back).
void advance(qint64 msecs);
void reset();
bool isFrozen();
}
