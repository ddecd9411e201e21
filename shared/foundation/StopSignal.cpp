#include "StopSignal.h"
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <QThread>
#include <atomic>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
std::atomic<bool> g_requested{false};
int g_pipe[2] = {-1, -1};

void onSignal(int)
{
    g_requested = true;
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_pipe[1], &c, 1);
}
}

namespace StopSignal {
int install()
{
    if (g_pipe[0] >= 0)
        return g_pipe[0];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return -1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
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
        char c;
        [[maybe_unused]] const auto n = ::recv(wake, &c, 1, MSG_DONTWAIT);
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
