#pragma once
#include <QCoreApplication>
#include <QString>
#include <functional>

// A stop of the server (SIGTERM, SIGINT) that lets the task under way end: no new task starts,
// the client's call or the sends being served run to their end with their events answered, then
// the link is closed from the event loop's top level while the client still hears it. A task
// still running TaskLimitMs after the stop is given up (its waits throw GiveUpText); a stop
// that has not ended the process EndLimitMs after it ends it with exit code 1.
namespace ServerStop {
constexpr int TaskLimitMs = 10000;
constexpr int EndLimitMs = 15000;

// The server's application object: it knows whether an event is being handled inside another
// one's handler (a task pumping the queue while it waits).
class Application : public QCoreApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

struct Hooks {
    // True while work is waiting to be served (sends handed over but not yet done).
    std::function<bool()> pending;
    // Closes the link and ends the event loop; runs once, at the top level, with nothing pending.
    std::function<void()> close;
};

// Starts the stop; later requests change nothing.
void request(Hooks hooks);
bool requested();
// True from the task limit until the close begins.
bool givenUp();
QString GiveUpText();
// For every wait of a task: throws EComAbort with GiveUpText once the task is given up.
void throwIfGivenUp();
// Throws when a stop was requested: no new task starts.
void refuseNewTask();
QString RefusalText();
}
