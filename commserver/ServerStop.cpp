/*
 * Carries a stop through from the event loop: request sets a flag once and starts three timers,
 * for the idle check, the task limit and the end limit. closeWhenIdle polls until no event is
 * nested in another and no work is pending, then runs the close hook. All steps share the plain,
 * unlocked variables below.
 */
#include "ServerStop.h"
#include "uErrorLog.h"
#include "uExceptions.h"
#include <QThread>
#include <QTimer>
#include <cstdlib>

namespace {
// Events being handled, one inside the other; 1 is the event loop's own level.
int g_handling = 0;
bool g_known = false; // the application counts them
bool g_requested = false, g_closing = false, g_givenUp = false;
ServerStop::Hooks g_hooks;

struct Handling {
    Handling() { ++g_handling; }
    ~Handling() { --g_handling; }
};

// The timer event that runs closeWhenIdle counts as 1 itself, so 2 or more means a task below it
// on the stack is pumping the queue.
bool atTopLevel() { return !g_known || g_handling <= 1; }

void closeWhenIdle()
{
    if (!g_requested || g_closing)
        return;
    if (!atTopLevel() || (g_hooks.pending && g_hooks.pending())) {
        // Returns and tries again in 20 ms; waiting here would keep the nested task below from
        // ever finishing.
        QTimer::singleShot(20, QCoreApplication::instance(), closeWhenIdle);
        return;
    }
    // Set before the hook runs, so a timer that fires during the close neither starts it again nor
    // gives it up.
    g_closing = true;
    g_givenUp = false; // the close's own waits run
    if (g_hooks.close)
        g_hooks.close();
}

void giveUp()
{
    if (g_closing)
        return;
    const Exception reason(ServerStop::GiveUpText());
    uErrorLog::LogError(0, QStringLiteral("ServerStop"), QStringLiteral("GiveUp"),
                        QStringLiteral("The task under way did not end within %1 s of the stop.").arg(ServerStop::TaskLimitMs / 1000), &reason);
    g_givenUp = true;
}

void endNow()
{
    const Exception reason(QStringLiteral("The link could not be closed in order."));
    uErrorLog::LogError(0, QStringLiteral("ServerStop"), QStringLiteral("End"),
                        QStringLiteral("The server did not end within %1 s of the stop.").arg(ServerStop::EndLimitMs / 1000), &reason);
    // Runs no destructors or exit handlers, so none of them can hold up the end.
    std::_Exit(1);
}
}

namespace ServerStop {
Application::Application(int &argc, char **argv) : QCoreApplication(argc, argv) { g_known = true; }

bool Application::notify(QObject *receiver, QEvent *event)
{
    // Only the main thread's events nest around the server's tasks.
    if (QThread::currentThread() != thread())
        return QCoreApplication::notify(receiver, event);
    const Handling handling;
    return QCoreApplication::notify(receiver, event);
}

void request(Hooks hooks)
{
    if (g_requested)
        return;
    g_requested = true;
    g_hooks = std::move(hooks);
    QObject *app = QCoreApplication::instance();
    // Qt's default coarse timers may be off by 5 %, here 500 ms of the 10 s.
    QTimer::singleShot(TaskLimitMs, Qt::PreciseTimer, app, giveUp);
    QTimer::singleShot(EndLimitMs, Qt::PreciseTimer, app, endNow);
    QTimer::singleShot(0, app, closeWhenIdle);
}

bool requested() { return g_requested; }
bool givenUp() { return g_givenUp; }

void throwIfGivenUp()
{
    if (g_givenUp)
        throw EComAbort(GiveUpText());
}

QString GiveUpText() { return QStringLiteral("The server is stopping: the task under way is given up."); }
QString RefusalText() { return QStringLiteral("The server is stopping: no new task starts."); }

void refuseNewTask()
{
    if (g_requested)
        throw Exception(RefusalText());
}
}
