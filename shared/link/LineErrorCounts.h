#pragma once
#include "Link.h"
#include <QList>
#include <functional>
#include <optional>

// The line error counts a serial port keeps (Linux counts them per port: TIOCGICOUNT). A port
// without them (a pseudo-terminal) has none.
struct LineErrorCounts {
    int brk = 0, frame = 0, parity = 0, overrun = 0;

    // The counts of the open port `fd`; none when the port does not keep them.
    static std::optional<LineErrorCounts> read(int fd);
    // The kinds that grew from `before` to `now`, in the order break, framing, parity, overrun.
    static QList<LineError> grown(const LineErrorCounts &before, const LineErrorCounts &now);

    // Test hook: reads the counts instead of the port (an empty reader restores the port's).
    using Reader = std::function<std::optional<LineErrorCounts>(int fd)>;
    static void setReader(Reader reader);
};
