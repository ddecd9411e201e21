/*
 * Runs socket clients in forked children that have given up root for another user id, so that a
 * listener sees a peer that is not its own user. The parent builds the address and forks; the
 * child changes user, connects, sends and reports only through its exit code. The change of user
 * needs root, so a test asks unavailable() first. A pid handed out here goes back to finish() or
 * stop(), which also reap the child.
 */
#include "OtherUser.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// In the child: only calls that are safe after fork() in a process with threads.
// The socket is made after the change of user: a socket belongs to the user who made it.
void becomeOtherUser()
{
    // The groups and the group id go first: once setuid() has given up root, the process may no
    // longer change them.
    if (setgroups(0, nullptr) != 0 || setgid(OtherUser::kUid) != 0 || setuid(OtherUser::kUid) != 0)
        _exit(3);
}

// The child leaves only by _exit(), so exit handlers and static destructors copied from the test
// process do not run in it.
[[noreturn]] void talk(const sockaddr *to, socklen_t size, const QByteArray &text, bool closeAtOnce)
{
    becomeOtherUser();
    const int fd = socket(to->sa_family, SOCK_STREAM, 0);
    if (fd < 0)
        _exit(3);
    if (connect(fd, to, size) != 0)
        _exit(2);
    // A listener that closes before reading makes the write fail, not a signal end the child.
    if (send(fd, text.constData(), size_t(text.size()), MSG_NOSIGNAL) != text.size())
        _exit(errno == EPIPE || errno == ECONNRESET ? 0 : 3);
    if (closeAtOnce) {
        close(fd);
        _exit(0);
    }
    // Ending only the sending side gives the listener its end of file, while the child can still
    // read and so notice when the listener closes.
    shutdown(fd, SHUT_WR);
    pollfd p{fd, POLLIN, 0};
    char buffer[256];
    // Bytes the listener sends are read and dropped. The 10 s count for each poll anew, so an
    // answer restarts the wait.
    for (;;) {
        if (poll(&p, 1, 10000) <= 0)
            _exit(3);
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0)
            _exit(0);
        if (n < 0)
            _exit(errno == ECONNRESET ? 0 : 3); // a listener that aborts resets the connection
    }
}

sockaddr_in loopback(quint16 port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return to;
}

// The child works on its own copy of the address and the text, so the caller's may go as soon as
// this returns. A failed fork returns -1, which finish() and stop() accept.
pid_t start(const sockaddr *to, socklen_t size, const QByteArray &text, bool closeAtOnce)
{
    const pid_t pid = fork();
    if (pid == 0)
        talk(to, size, text, closeAtOnce);
    return pid;
}
}

namespace OtherUser {
QString unavailable()
{
    if (geteuid() != 0)
        return QStringLiteral("a client of another user needs the test to run as root (it runs as user %1)").arg(geteuid());
    return QString();
}

pid_t sendNotice(quint16 port, const QByteArray &text, bool closeAtOnce)
{
    const sockaddr_in to = loopback(port);
    return start(reinterpret_cast<const sockaddr *>(&to), sizeof to, text, closeAtOnce);
}

pid_t flood(quint16 port, const QList<QByteArray> &texts, int everyMs)
{
    const sockaddr_in to = loopback(port);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(0);
    becomeOtherUser();
    // Split because tv_nsec must stay below one second: 1500 ms become 1 s and 500000000 ns.
    const timespec pause{everyMs / 1000, long(everyMs % 1000) * 1000000L};
    // A failed connection still uses up its turn: with three texts, round 4 takes texts[1]
    // whatever happened before. The list must not be empty, as its size is the divisor.
    for (qsizetype i = 0;; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0) {
            const QByteArray &text = texts[i % texts.size()];
            (void)send(fd, text.constData(), size_t(text.size()), MSG_NOSIGNAL);
        }
        if (fd >= 0)
            close(fd);
        nanosleep(&pause, nullptr);
    }
}

void stop(pid_t pid)
{
    // kill() takes 0 as the caller's process group and -1 as every process it may signal, so the
    // -1 of a failed fork must not get through.
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

pid_t sendLocal(const QByteArray &name, const QByteArray &text)
{
    sockaddr_un to{};
    to.sun_family = AF_UNIX;
    // One byte of sun_path goes to the leading 0, and a name too long for the rest is cut.
    const qsizetype n = qMin<qsizetype>(name.size(), sizeof to.sun_path - 1);
    std::memcpy(to.sun_path + 1, name.constData(), size_t(n)); // abstract: a leading 0 byte
    // In the abstract namespace the length decides where the name ends, and padding zeros would
    // count as part of it. A name of 5 bytes gives the offset of sun_path + 6.
    const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
    return start(reinterpret_cast<const sockaddr *>(&to), size, text, false);
}

int finish(pid_t pid, int ms)
{
    if (pid <= 0)
        return -1;
    const QDeadlineTimer deadline(ms);
    for (;;) {
        int status = 0;
        // Does not block, because the listener under test may live in this process and needs the
        // events run below before the child can end.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // A child ended by a signal has no exit code and gives -1, like one that ran out of time.
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (deadline.hasExpired()) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}
}
