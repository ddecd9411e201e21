#include "StopSignal.h"
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <csignal>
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

bool onRequest(QObject *context, std::function<void()> stop)
{
    const int wake = install();
    if (wake < 0)
        return false;
    auto *notifier = new QSocketNotifier(wake, QSocketNotifier::Read, context);
    auto once = [notifier, wake, stop = std::move(stop)] {
        if (!notifier->isEnabled())
            return;
        char bytes[256];
        while (::recv(wake, bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
        }
        notifier->setEnabled(false);
        stop();
    };
    QObject::connect(notifier, &QSocketNotifier::activated, context, once);
    // A signal that came before the notifier existed has left its byte in the socket, or only its mark.
    if (g_requested)
        QTimer::singleShot(0, context, once);
    return true;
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
