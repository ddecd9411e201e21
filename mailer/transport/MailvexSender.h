#pragma once
#include "TransportTypes.h"
#include <QStringList>
#include <functional>

// One message through the library path: the flat functions in their order, then the result.
// Blocking; the processor runs it off its own thread.
namespace MailTransport {

struct LibraryOutcome {
    qint32 result = resultSent; // 0 sent, 1 no recipient accepted, 4 failed, 5 unknown, 3 abandoned
    QString lastError;          // the library's text on one line
    QStringList refused;        // "address (reply)" of each recipient the server refused
};

// beforeDataEnd runs right before the final "." is handed on; false abandons the send there.
LibraryOutcome SendThroughMailvex(const TransportSettings &settings, quint16 port, const OutgoingMessage &message,
                                  const std::function<bool()> &beforeDataEnd = {});

// The failure text as the library wrote it into the buffer: every CR, LF and NUL a blank, trimmed.
QString OneLibraryErrorLine(const QByteArray &buffer);

} // namespace MailTransport
