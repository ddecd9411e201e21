#include "StopSignal.h"
#include "modModelessMsgBox.h"
#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {
std::atomic<bool> g_requested{false};
int g_pipe[2] = {-1, -1};

// Never blocks: the write end is non-blocking, and a full socket already holds a wake-up.
void onSignal(int)
{
    const int saved = errno;
    g_requested = true;
    const char c = 1;
    [[maybe_unused]] const auto n = ::send(g_pipe[1], &c, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    errno = saved;
}

struct Subscriber {
    QPointer<QObject> context;
    std::function<void()> call;
    bool answer = false; // a waiting box, called before the stops
    bool done = false;
};
QList<std::shared_ptr<Subscriber>> g_subscribers;
QObject *g_dispatcher = nullptr; // owns the notifier; lives as long as the program
bool g_stopsPending = false;

void callStops()
{
    // A box still waits (its answer has not reached its caller yet): the stops come after it.
    if (modModelessMsgBox::waiting() > 0) {
        QTimer::singleShot(10, g_dispatcher, callStops);
        return;
    }
    g_stopsPending = false;
    const QList<std::shared_ptr<Subscriber>> now = g_subscribers;
    for (const auto &s : now) {
        if (s->answer || s->done || !s->context) continue;
        s->done = true;
        s->call();
    }
}

void dispatch()
{
    g_subscribers.removeIf([](const std::shared_ptr<Subscriber> &s) { return !s->context || s->done; });
    const QList<std::shared_ptr<Subscriber>> now = g_subscribers;
    for (const auto &s : now) {
        if (!s->answer || s->done || !s->context) continue;
        s->done = true;
        s->call();
    }
    if (!g_stopsPending) {
        g_stopsPending = true;
        QTimer::singleShot(0, g_dispatcher, callStops);
    }
}

// The one notifier on the wake-up socket; false when there is no socket.
bool listen()
{
    if (g_dispatcher) return true;
    const int wake = StopSignal::install();
    if (wake < 0) return false;
    g_dispatcher = new QObject;
    auto *notifier = new QSocketNotifier(wake, QSocketNotifier::Read, g_dispatcher);
    QObject::connect(notifier, &QSocketNotifier::activated, g_dispatcher, [wake] {
        char bytes[256];
        while (::recv(wake, bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
        }
        if (g_requested) dispatch();
    });
    return true;
}

void add(QObject *context, std::function<void()> call, bool answer)
{
    auto s = std::make_shared<Subscriber>();
    s->context = context;
    s->call = std::move(call);
    s->answer = answer;
    g_subscribers.append(s);
    // A request that came before: from the event loop, as if the signal came now.
    if (g_requested) QTimer::singleShot(0, g_dispatcher, dispatch);
}
}

namespace StopSignal {
int install()
{
    if (g_pipe[0] >= 0)
        return g_pipe[0];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return -1;
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    return g_pipe[0];
}

bool installed() { return g_pipe[0] >= 0; }

bool onRequest(QObject *context, std::function<void()> stop)
{
    if (!listen())
        return false;
    add(context, std::move(stop), false);
    return true;
}

void onRequestAnswer(QObject *context, std::function<void()> answer)
{
    if (!installed() || !listen())
        return;
    add(context, std::move(answer), true);
}

bool requested() { return g_requested; }

void setRequested(bool requested) { g_requested = requested; }

void sleep(int ms)
{
    const QDeadlineTimer until(ms);
    while (!g_requested && !until.hasExpired())
        QThread::msleep(qMin<qint64>(20, until.remainingTime()));
}
}
