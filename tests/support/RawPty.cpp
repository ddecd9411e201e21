/*
 * Opens a terminal path without blocking and does its waiting in poll(), so that reads can keep a
 * time limit. The readUntil() overload that takes a condition does the work for the other two
 * reads. A hang-up seen while reading is remembered and ends later reads at once, until open()
 * succeeds again.
 */
#include "RawPty.h"
#include <QDeadlineTimer>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

RawPty::~RawPty() { close(); }

bool RawPty::open(const QString &path)
{
    close();
    // O_NOCTTY keeps the line from becoming the controlling terminal of the test process.
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0) return false;
    termios t{};
    if (::tcgetattr(m_fd, &t) != 0) {
        close();
        return false;
    }
    ::cfmakeraw(&t);
    // CLOCAL ignores the modem control lines and CREAD turns the receiver on.
    t.c_cflag |= CLOCAL | CREAD;
    ::tcsetattr(m_fd, TCSANOW, &t);
    m_hungUp = false;
    return true;
}

void RawPty::close()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool RawPty::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    // The kernel may take only part of the bytes, so the rest is offered again from `done`. There
    // is no overall time limit: the other end has to keep reading.
    while (m_fd >= 0 && done < bytes.size()) {
        ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{m_fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return false;
        }
    }
    return m_fd >= 0;
}

QByteArray RawPty::readUntil(const std::function<bool(const QByteArray &)> &done, int timeoutMs)
{
    QByteArray got;
    QDeadlineTimer deadline(timeoutMs);
    // The condition is asked before the first read, with an empty array, and again after each
    // read.
    while (m_fd >= 0 && !m_hungUp && !done(got)) {
        const qint64 left = deadline.remainingTime();
        if (left == 0) break;
        pollfd p{m_fd, POLLIN, 0};
        // A deadline without end reports -1 as time left; it is then polled in steps of 100 ms.
        if (::poll(&p, 1, int(left < 0 ? 100 : left)) <= 0) continue;
        char buf[4096];
        ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0)
            got.append(buf, qsizetype(n));
        else if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR) || (p.revents & POLLHUP))
            m_hungUp = true;
    }
    return got;
}

QByteArray RawPty::readUntil(const QByteArray &ending, int timeoutMs)
{
    return readUntil([&](const QByteArray &got) { return got.endsWith(ending); }, timeoutMs);
}

QByteArray RawPty::readFor(int ms)
{
    return readUntil([](const QByteArray &) { return false; }, ms);
}
