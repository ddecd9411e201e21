/*
 * Takes a serial port's running error totals from the Linux driver, or from a test reader once one
 * is set, and compares two such readings to tell which kinds of error occurred in between.
 */
#include "LineErrorCounts.h"
#include <sys/ioctl.h>
#ifdef __linux__
#include <linux/serial.h>
#endif

namespace {
LineErrorCounts::Reader &reader()
{
    static LineErrorCounts::Reader r;
    return r;
}
}

std::optional<LineErrorCounts> LineErrorCounts::read(int fd)
{
    // The test reader comes before the descriptor check, so it works without an open port.
    if (reader()) return reader()(fd);
#if defined(__linux__) && defined(TIOCGICOUNT)
    if (fd < 0) return std::nullopt;
    serial_icounter_struct c{};
    if (::ioctl(fd, TIOCGICOUNT, &c) != 0) return std::nullopt;
    LineErrorCounts counts;
    counts.brk = c.brk;
    counts.frame = c.frame;
    counts.parity = c.parity;
    // Overruns of the chip and of the driver's buffer count as one kind: 2 and 1 give 3.
    counts.overrun = c.overrun + c.buf_overrun;
    return counts;
#else
    Q_UNUSED(fd);
    return std::nullopt;
#endif
}

QList<LineError> LineErrorCounts::grown(const LineErrorCounts &before, const LineErrorCounts &now)
{
    QList<LineError> kinds;
    if (now.brk > before.brk) kinds << LineError::Break;
    if (now.frame > before.frame) kinds << LineError::Framing;
    if (now.parity > before.parity) kinds << LineError::Parity;
    if (now.overrun > before.overrun) kinds << LineError::Overrun;
    return kinds;
}

void LineErrorCounts::setReader(Reader r) { reader() = std::move(r); }
