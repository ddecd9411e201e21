/*
 * Launches a poller for each site with open queue items, one at a time, with a wait before each.
 * start refreshes the queue, next takes a site and sets its due time, and step launches it and
 * goes on until the list is empty or the queue is paused. The tick is off during a pass; finish
 * turns it on again, while stop does not and emits nothing.
 */
#include "LaunchPass.h"
#include "ActiveProcessList.h"
#include "Clock.h"
#include "PollingQueueList.h"
#include "SiteManagerState.h"

namespace {
int g_stepMillis = 200;
constexpr int kSpacingSeconds = 6;
}

void LaunchPass::setStepMillis(int ms) { g_stepMillis = qMax(1, ms); }

LaunchPass::LaunchPass(SiteManagerState &state, PollingQueueList &queue, ActiveProcessList &processes,
                       std::function<void()> refreshQueue, std::function<void(bool)> setTick, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_queue(queue)
    , m_processes(processes)
    , m_refreshQueue(std::move(refreshQueue))
    , m_setTick(std::move(setTick))
{
    connect(&m_timer, &QTimer::timeout, this, &LaunchPass::step);
}

void LaunchPass::start()
{
    if (m_running)
        return;
    m_running = true;
    m_setTick(false);
    m_state.SecondsUntilRefreshQueue = m_state.nRefreshQueueInterval;
    m_refreshQueue();
    if (m_queue.NumItemsOpen > 0 && !m_state.bQueuePaused)
        next();
    else
        finish();
}

void LaunchPass::next()
{
    // The list is read again each time: a refresh during a wait rebuilds it.
    if (m_queue.SiteIdsWOpenItems.isEmpty() || m_state.bQueuePaused) {
        finish();
        return;
    }
    m_site = m_queue.SiteIdsWOpenItems.takeFirst();
    // The timer only looks at the clock: with 200 ms steps a launch comes about 6.0 to 6.2 s after
    // this line.
    m_dueMsecs = Clock::monotonicMsecs() + kSpacingSeconds * 1000;
    m_timer.start(g_stepMillis);
}

void LaunchPass::step()
{
    if (Clock::monotonicMsecs() < m_dueMsecs)
        return;
    m_timer.stop();
    if (m_state.bQueuePaused) {
        finish();
        return;
    }
    const int result = m_processes.LaunchSiteProgram(ActiveProcessList::PollerPath(), m_site, false);
    emit launched(m_site, result);
    // A receiver of launched may have called stop().
    if (m_running)
        next();
}

void LaunchPass::stop()
{
    m_timer.stop();
    m_running = false;
}

void LaunchPass::finish()
{
    m_timer.stop();
    m_running = false;
    m_setTick(true);
    emit finished();
}
