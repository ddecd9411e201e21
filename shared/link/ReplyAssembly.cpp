/*
 * Decides from the received bytes and the head request's rule whether a reply is complete, leaving
 * the buffer as it is. ReplyFraming finds the closing position, and bytes past it stay with the
 * caller.
 */
#include "ReplyAssembly.h"
#include "ReplyFraming.h"

namespace ReplyAssembly {

bool holdsUnknownCommand(const QByteArray &buffer)
{
    return buffer.contains("9999FF1B") || buffer.contains("999FF54");
}

// Where the reply closes is ReplyFraming's rule; what is awaited (the start of the search and
// the form) is the head request's.
Result test(const QByteArray &buffer, const Rule &rule)
{
    Result r;
    r.unknownCommand = buffer.contains("9999FF1B");
    const QByteArray &end = rule.expectedEnd;
    // Without an awaited end string nothing can complete.
    if (end.isEmpty()) return r;
    qsizetype close = -1;
    if (rule.completeOnEndString || buffer.left(3).contains("0@")) {
        // A model-M2 reply runs through its last end string.
        close = rule.m2 ? ReplyFraming::lastEnd(buffer, end) : ReplyFraming::firstEnd(buffer, end);
    } else if (!rule.m2) {
        const qsizetype a = buffer.indexOf("&&");
        if (a >= 0) {
            close = ReplyFraming::computerEnd(buffer, a, end);
        } else {
            const qsizetype b = buffer.indexOf("9999FF1B");
            if (b < 0) {
                // The flag can be true while the outcome is still Incomplete, so read the two
                // separately.
                r.unknownCommand = true;
                return r;
            }
            // Searching from the answer itself keeps an earlier end string from closing the reply.
            close = ReplyFraming::firstEnd(buffer, end, b);
        }
    } else {
        close = ReplyFraming::lastEnd(buffer, end);
        if (close < 0) return r;
        // Tested only once an end string is in: 9 bytes with their end are ShortM2, 10 go on to
        // the m2Closed test.
        if (buffer.size() < 10) {
            r.outcome = Outcome::ShortM2;
            return r;
        }
        if (!ReplyFraming::m2Closed(buffer, close)) return r;
    }
    if (close < 0) return r;
    r.outcome = Outcome::Complete;
    r.length = close;
    return r;
}

bool endStringReplyStarted(const QByteArray &buffer, bool m2)
{
    const bool amp = buffer.contains("&&");
    const bool m2Closed = m2 && buffer.size() > 9 && ReplyFraming::m2Closed(buffer, buffer.size());
    return amp || m2Closed || holdsUnknownCommand(buffer);
}
}
