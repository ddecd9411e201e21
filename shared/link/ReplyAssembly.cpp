#include "ReplyAssembly.h"

namespace ReplyAssembly {

bool holdsUnknownCommand(const QByteArray &buffer)
{
    return buffer.contains("9999FF1B") || buffer.contains("999FF54");
}

Result test(const QByteArray &buffer, const Rule &rule)
{
    Result r;
    r.unknownCommand = buffer.contains("9999FF1B");
    const QByteArray &end = rule.expectedEnd;
    if (end.isEmpty()) return r;
    qsizetype start = 0;
    if (rule.completeOnEndString || buffer.left(3).contains("0@")) {
        start = 0;
    } else if (!rule.m2) {
        const qsizetype a = buffer.indexOf("&&");
        if (a < 0) {
            const qsizetype b = buffer.indexOf("9999FF1B");
            if (b < 0) {
                r.unknownCommand = true;
                return r;
            }
            start = b;
        } else {
            // "&&" and four checksum characters before the end string
            if (buffer.size() < a + 6) return r;
            start = a + 5;
        }
    } else {
        if (!buffer.contains(end)) return r;
        if (buffer.size() < 10) {
            r.outcome = Outcome::ShortM2;
            return r;
        }
        const qsizetype e = buffer.lastIndexOf(end);
        // "9", four checksum characters and the end character close a model-M2 reply
        if (e + end.size() < 6 || buffer.at(e + end.size() - 6) != '9') return r;
        start = 0;
    }
    const qsizetype e = buffer.indexOf(end, start);
    if (e < 0) return r;
    r.outcome = Outcome::Complete;
    r.length = rule.m2 ? buffer.lastIndexOf(end) + end.size() : e + end.size();
    return r;
}

bool endStringReplyStarted(const QByteArray &buffer, bool m2)
{
    qsizetype a = buffer.indexOf("&&");
    if (a < 0 && m2 && buffer.size() > 9 && buffer.at(buffer.size() - 6) == '9') a = buffer.size() - 6;
    return a >= 0 || holdsUnknownCommand(buffer);
}
}
