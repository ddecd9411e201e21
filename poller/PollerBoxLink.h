#pragma once
#include "KelmoOwner.h"
#include "ServletFetcher.h"
#include "StatusListener.h"
#include "modKelmo.h"
#include <QObject>
#include <functional>

// The poller's side of the site-box link: the status listener, the HTTP control lent to the box
// module, the always-on timer (the box watchdog, and the end of a run whose box link broke), the
// box wait after the connector request, and the clean-up.
class PollerBoxLink : public QObject, public KelmoOwner {
    Q_OBJECT
public:
    enum class Outcome { Linked, End, Broken };
    // `disableRunTick` stops the run tick; `endRun` ends the poll.
    PollerBoxLink(std::function<void()> disableRunTick, std::function<void()> endRun, QObject *parent = nullptr);
    ~PollerBoxLink() override;

    // The status listener; false (with "Error: Status Port Busy" logged) when no port is free.
    bool listen();
    // Connector on and the wait for the box; Linked leaves the site pointing at the box's console
    // port. Broken: the watchdog ends the run on its next tick.
    Outcome connectBox();
    // A transaction parse still running is aborted, the connector turned off, the listener closed.
    void cleanup();

    // --- KelmoOwner ---
    void ConnectError(const QString &text) override;
    void PrintListBoxText(const QString &text) override;
    void SetStatus(const QString &text) override;
    void DisableTmrOneSecond() override;

private:
    std::function<void()> m_disableRunTick;
    std::function<void()> m_endRun;
    StatusListener m_listener;
    ServletFetcher m_fetcher;
    BoxWatchdog m_watchdog;
    bool m_cleanedUp = false;
};

// The site-box data kinds of the poller's items (14 alarms, 15 regulatory data, 16 flow).
namespace PollerBoxData {
// Fetches and parses the kind's data through the web application (the event log once per run).
void Collect(int dataType);
// A box step is waiting while one of these lives: the run tick does nothing meanwhile.
struct Step {
    Step();
    ~Step();
    Step(const Step &) = delete;
    Step &operator=(const Step &) = delete;
};
bool InStep();
// A new run: the event log is fetched again.
void Reset();
}
