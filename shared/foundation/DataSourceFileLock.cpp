/*
 * Serialises use of the data-source file, between threads by a recursive mutex and between
 * processes by flock on a separate lock file. A FileLock holds the mutex from constructor to
 * destructor, so one thread at a time touches the shared State. The outermost lock opens and
 * closes the descriptor, while nested ones only count depth or convert the mode. The lock file's
 * content is a marker that outlives a process which died before clearing it.
 */
#include "DataSourceFileLock.h"
#include "ODBC_DSN.h"
#include <QDeadlineTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr int kWaitMs = 30000; // a holder that keeps the lock longer is taken as stuck

struct State {
    std::recursive_mutex mutex; // other threads of the process wait here
    int fd = -1;
    int depth = 0;
    ODBC_DSN::FileLock::Mode mode = ODBC_DSN::FileLock::Shared;
};

State &state()
{
    static State s;
    return s;
}

// flock with a deadline: a blocking flock could wait forever on a process that hangs.
bool lockWithin(int fd, int operation, QString *error)
{
    QDeadlineTimer deadline(kWaitMs);
    int pauseMs = 1;
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        // Tested after the attempt, so a free lock is taken at the first try without a pause.
        if (deadline.hasExpired()) {
            *error = QStringLiteral("another program holds it for more than %1 s").arg(kWaitMs / 1000);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        // The pauses run 1, 2, 4, 8, 16 and then 20 ms.
        pauseMs = qMin(pauseMs * 2, 20);
    }
}
}

namespace ODBC_DSN {
QString FileLock::lockFile() { return userIniFile() + QStringLiteral(".lock"); }

FileLock::FileLock(Mode mode)
{
    State &s = state();
    // Released only in the destructor, even when the constructor returns early with m_held false.
    s.mutex.lock();
    if (s.depth > 0) {
        if (mode == Exclusive && s.mode == Shared) {
            if (!lockWithin(s.fd, LOCK_EX, &m_error)) {
                m_error = QStringLiteral("Cannot lock %1: %2").arg(lockFile(), m_error);
                return;
            }
            s.mode = Exclusive;
            // Tells this object's destructor to go back to shared: an exclusive lock inside a
            // shared one ends with depth 2 to 1 and mode Shared.
            m_converted = true;
        }
        ++s.depth;
        m_held = true;
        return;
    }
    const QByteArray path = lockFile().toLocal8Bit();
    // An flock belongs to the open file description, so without O_CLOEXEC a started program could
    // keep the lock alive after this process dies.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = QStringLiteral("Cannot open %1: %2").arg(lockFile(), QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    if (!lockWithin(fd, mode == Exclusive ? LOCK_EX : LOCK_SH, &m_error)) {
        m_error = QStringLiteral("Cannot lock %1: %2").arg(lockFile(), m_error);
        ::close(fd);
        return;
    }
    s.fd = fd;
    s.mode = mode;
    s.depth = 1;
    m_held = true;
}

FileLock::~FileLock()
{
    State &s = state();
    if (m_held) {
        if (--s.depth == 0) {
            ::flock(s.fd, LOCK_UN);
            ::close(s.fd);
            s.fd = -1;
        } else if (m_converted) {
            ::flock(s.fd, LOCK_SH);
            s.mode = Shared;
        }
    }
    s.mutex.unlock();
}

bool FileLock::markWriting(const QString &name)
{
    State &s = state();
    if (!m_held || s.mode != Exclusive)
        return false;
    const QByteArray line = name.toLocal8Bit() + '\n';
    // Emptied first, so that a shorter name leaves no tail of a longer one.
    return ::ftruncate(s.fd, 0) == 0 && ::pwrite(s.fd, line.constData(), line.size(), 0) == line.size();
}

bool FileLock::clearWriting()
{
    State &s = state();
    return m_held && s.mode == Exclusive && ::ftruncate(s.fd, 0) == 0;
}

std::optional<QString> FileLock::interruptedWrite() const
{
    const State &s = state();
    if (!m_held)
        return std::nullopt;
    char buf[256];
    const ssize_t n = ::pread(s.fd, buf, sizeof buf, 0);
    if (n <= 0)
        return std::nullopt;
    const QString name = QString::fromLocal8Bit(buf, int(n)).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}
}
