#include "Clock.h"
#include <QElapsedTimer>
#include <mutex>

namespace {
std::mutex g_mutex;
QDateTime g_frozen;
qint64 g_offset = 0;
// The monotonic side: the system's monotonic time plus what advance() added; while the clock is
// frozen, the value it had then.
qint64 g_monoOffset = 0;
qint64 g_monoFrozen = 0;

qint64 systemMonotonic()
{
    static const QElapsedTimer start = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return start.elapsed();
}

qint64 monotonicLocked() { return g_frozen.isValid() ? g_monoFrozen : systemMonotonic() + g_monoOffset; }
}

namespace Clock {
QDateTime now()
{
    std::lock_guard lock(g_mutex);
    if (g_frozen.isValid())
        return g_frozen;
    return QDateTime::currentDateTime().addMSecs(g_offset);
}

QDate today() { return now().date(); }

qint64 monotonicMsecs()
{
    std::lock_guard lock(g_mutex);
    return monotonicLocked();
}

void set(const QDateTime &t)
{
    std::lock_guard lock(g_mutex);
    const qint64 mono = monotonicLocked();
    g_frozen = t;
    g_offset = 0;
    if (g_frozen.isValid())
        g_monoFrozen = mono;
    else
        g_monoOffset = mono - systemMonotonic();
}

void advance(qint64 msecs)
{
    std::lock_guard lock(g_mutex);
    // The monotonic side never goes back: a negative step only sets the clock back.
    const qint64 forward = qMax<qint64>(0, msecs);
    if (g_frozen.isValid()) {
        g_frozen = g_frozen.addMSecs(msecs);
        g_monoFrozen += forward;
    } else {
        g_offset += msecs;
        g_monoOffset += forward;
    }
}

void reset() { set(QDateTime()); }

bool isFrozen()
{
    std::lock_guard lock(g_mutex);
    return g_frozen.isValid();
}
}
