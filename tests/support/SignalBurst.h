#pragma once
#include <QtGlobal>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

// A burst of signals at one process, as many and as fast as a stop test wants: through a handle on
// that very process, so that no signal reaches another one that took its number after it ended.
// Returns how many were sent; it stops early once the process has ended.
inline int sendSignalBurst(qint64 pid, int signal, int count = 5000, long gapMicroseconds = 100)
{
    const int handle = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (handle < 0)
        return 0;
    const timespec gap{0, gapMicroseconds * 1000};
    int sent = 0;
    while (sent < count && ::syscall(SYS_pidfd_send_signal, handle, signal, nullptr, 0) == 0) {
        ++sent;
        ::nanosleep(&gap, nullptr);
    }
    ::close(handle);
    return sent;
}
