#pragma once
#include <QDateTime>

// The one "now" of the suite. Tests freeze or move it; everything else reads it.
namespace Clock {
QDateTime now();
QDate today();
// Freezes the clock at t (local time). An invalid t lets it run with the system clock again.
void set(const QDateTime &t);
// Moves a frozen clock on; on a running clock it adds a fixed offset.
void advance(qint64 msecs);
void reset();
bool isFrozen();
}
