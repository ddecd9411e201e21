#include "Clock.h"
#include <atomic>
#include <mutex>

namespace {
std::mutex g_mutex;
QDateTime g_frozen;
qint64 g_offset = 0;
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

void set(const QDateTime &t)
{
    std::lock_guard lock(g_mutex);
    g_frozen = t;
    g_offset = 0;
}

void advance(qint64 msecs)
{
    std::lock_guard lock(g_mutex);
    if (g_frozen.isValid())
        g_frozen = g_frozen.addMSecs(msecs);
    else
        g_offset += msecs;
}

void reset() { set(QDateTime()); }

bool isFrozen()
{
    std::lock_guard lock(g_mutex);
    return g_frozen.isValid();
}
}
