/*
 * Runs the master side of a pseudo-terminal without blocking the event loop, except in
 * waitDrained(). Output goes through m_pending, which flushPending() empties as far as the
 * terminal takes it, and the write notifier resumes the rest. Input comes through the read
 * notifier until the last client closes the slave; then a timer polls for the next client and
 * switches the notifier back on.
 */
#include "PtyPort.h"
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

PtyPort::PtyPort(QObject *parent) : QObject(parent)
{
    m_peerPoll.setInterval(20);
    connect(&m_peerPoll, &QTimer::timeout, this, &PtyPort::checkPeer);
}

PtyPort::~PtyPort() { close(); }

bool PtyPort::open(QString *error)
{
    close();
    // O_NOCTTY keeps the terminal from becoming the controlling one of this process. O_NONBLOCK is
    // what lets the read and write loops end with EAGAIN.
    int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0) {
        if (error) *error = QStringLiteral("posix_openpt: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        // Closed only after the message is built, since close() may change errno.
        if (fd >= 0) ::close(fd);
        return false;
    }
    char name[128];
    if (::ptsname_r(fd, name, sizeof name) != 0) {
        if (error) *error = QStringLiteral("ptsname: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return false;
    }
    // Raw line: no echo, no line editing, no CR/LF translation; a client sets its own on top.
    termios t{};
    if (::tcgetattr(fd, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
    m_fd = fd;
    m_name = QString::fromLocal8Bit(name);
    m_readNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PtyPort::readReady);
    m_writeNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
    // Enabled only while bytes are pending; a terminal with room is always writable and would keep
    // the loop busy.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PtyPort::flushPending);
    return true;
}

void PtyPort::close()
{
    m_peerPoll.stop();
    // The notifiers go before the descriptor they watch is closed, because its number can be
    // reused at once by another open.
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_pending.clear();
}

void PtyPort::write(const QByteArray &bytes)
{
    if (m_fd < 0 || bytes.isEmpty()) return;
    // New bytes queue behind those still pending, so the order holds even after a partial write.
    m_pending += bytes;
    flushPending();
}

void PtyPort::flushPending()
{
    while (m_fd >= 0 && !m_pending.isEmpty()) {
        ssize_t n = ::write(m_fd, m_pending.constData(), size_t(m_pending.size()));
        if (n > 0) {
            // A write may take only part: if 4000 of 6000 bytes are taken, the last 2000 stay for
            // the next round.
            m_pending.remove(0, qsizetype(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        m_pending.clear(); // no reader any more: the bytes are lost as on a dead line
    }
    // The notifier is null once the port is closed.
    if (m_writeNotifier) m_writeNotifier->setEnabled(!m_pending.isEmpty());
}

void PtyPort::readReady()
{
    char buf[4096];
    QByteArray got;
    for (;;) {
        ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) {
            got.append(buf, qsizetype(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        // EIO: the last opener closed the slave. Watch for the next one instead of spinning.
        m_readNotifier->setEnabled(false);
        m_peerPoll.start();
        // What the client sent before it closed is delivered ahead of peerClosed().
        if (!got.isEmpty()) emit received(got);
        emit peerClosed();
        return;
    }
    if (!got.isEmpty()) emit received(got);
}

void PtyPort::checkPeer()
{
    if (m_fd < 0) return;
    pollfd p{m_fd, POLLIN, 0};
    // A zero timeout makes this a plain look at the state. POLLHUP stays set as long as nobody has
    // the slave open, so its absence means a client is back.
    if (::poll(&p, 1, 0) < 0 || (p.revents & POLLHUP)) return;
    m_peerPoll.stop();
    m_readNotifier->setEnabled(true);
    emit peerOpened();
}

bool PtyPort::waitDrained(int timeoutMs)
{
    if (m_fd < 0) return true;
    // The bytes wait in the slave's input queue until the client reads them; look at it through
    // a second opening of the slave.
    int probe = ::open(m_name.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QElapsedTimer clock;
    clock.start();
    bool drained = false;
    while (!drained && clock.elapsed() < timeoutMs) {
        // This loop blocks the event loop, so the write notifier cannot run and pending bytes have
        // to be pushed by hand.
        flushPending();
        int queued = 0;
        // When the queue cannot be looked at it counts as empty, and only m_pending decides.
        if (probe < 0 || ::ioctl(probe, FIONREAD, &queued) != 0) queued = 0;
        drained = m_pending.isEmpty() && queued == 0;
        if (!drained) QThread::msleep(5);
    }
    if (probe >= 0) ::close(probe);
    return drained;
}
