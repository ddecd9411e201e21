#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

class ActiveProcessList;
class PollingQueueList;
struct SiteManagerState;

// The tick's launch pass: with the tick off, one poller for each site of the queue window's list,
// the first 6 seconds after the pass begins and each next one 6 seconds after the last launch.
// The waits are timer steps that read the monotonic side of the suite's clock, so other events
// run in between and a clock set back does not stall the pass.
class LaunchPass : public QObject {
    Q_OBJECT
public:
    // `refreshQueue` is the queue window's RefreshQueue; `setTick` switches tmrOneSecond.
    LaunchPass(SiteManagerState &state, PollingQueueList &queue, ActiveProcessList &processes,
               std::function<void()> refreshQueue, std::function<void(bool)> setTick, QObject *parent = nullptr);

    void start();
    // Ends a pass at once (closing); the tick stays off.
    void stop();
    bool running() const { return m_running; }

    // How often a wait looks at the clock (ms).
    static void setStepMillis(int ms);

signals:
    // A poller was asked for; `result` is the launcher's answer.
    void launched(qint32 siteId, int result);
    void finished();

private:
    void next();
    void step();
    void finish();

    SiteManagerState &m_state;
    PollingQueueList &m_queue;
    ActiveProcessList &m_processes;
    std::function<void()> m_refreshQueue;
    std::function<void(bool)> m_setTick;
    QTimer m_timer;
    qint64 m_dueMsecs = 0; // on the clock's monotonic side
    qint32 m_site = 0;
    bool m_running = false;
};
