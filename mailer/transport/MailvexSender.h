#pragma once
#include "TransportTypes.h"

// One message through the library path: the flat functions in their order, then the result.
// Blocking; the processor runs it off its own thread.
namespace MailTransport {

struct LibraryOutcome {
    qint32 result = resultSent; // 0 sent, 4 failed
    QString lastError;          // the library's text on one line, for result 4
};

LibraryOutcome SendThroughMailvex(const TransportSettings &settings, quint16 port, const OutgoingMessage &message);

// The failure text as the library wrote it into the buffer: every CR, LF and NUL a blank, trimmed.
QString OneLibraryErrorLine(const QByteArray &buffer);

} // namespace MailTransport
