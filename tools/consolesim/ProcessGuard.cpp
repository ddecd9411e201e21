/*
 * Brings Unix signals into the Qt event loop through a pipe: the handler only writes a byte, and a
 * socket notifier on the other end calls quit() in normal context. Standard input is watched by a
 * second notifier when asked.
 */
#include "ProcessGuard.h"
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Static because a signal handler gets no object pointer; -1 means the pipe is not made yet.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // write() is allowed in a signal handler, unlike most Qt calls. If the pipe is full the byte
    // is lost harmlessly, since the waiting ones already wake the loop.
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

}

ProcessGuard::ProcessGuard(bool exitOnStdinClose, QObject *parent) : QObject(parent)
{
    // Returning here leaves m_valid false. Both ends are non-blocking: the handler must not stall
    // and signalled() reads until nothing is left.
    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    m_signalNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, &ProcessGuard::signalled);
    if (exitOnStdinClose) {
        m_stdinNotifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_stdinNotifier, &QSocketNotifier::activated, this, &ProcessGuard::stdinReady);
    }
    m_valid = true;
}

void ProcessGuard::signalled()
{
    char buf[16];
    while (::read(g_signalPipe[0], buf, sizeof buf) > 0) {
    }
    QCoreApplication::quit();
}

void ProcessGuard::stdinReady()
{
    char buf[256];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN))) return; // input itself is ignored
    // At end of input the descriptor stays readable, so the notifier would fire again and again.
    m_stdinNotifier->setEnabled(false);
    QCoreApplication::quit();
}
