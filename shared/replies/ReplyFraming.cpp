#include "ReplyFraming.h"

bool ReplyFraming::isDisplayReply(const QByteArray &bytes, qsizetype start)
{
    return start + 2 < bytes.size() && (bytes.at(start + 2) == 'I' || bytes.at(start + 2) == 'S');
}

qsizetype ReplyFraming::firstEnd(const QByteArray &bytes, const QByteArray &end, qsizetype from, qsizetype limit)
{
    if (limit < 0)
        limit = bytes.size();
    if (end.isEmpty())
        return -1;
    const qsizetype at = bytes.indexOf(end, qMax(from, qsizetype(0)));
    return at >= 0 && at + end.size() <= limit ? at + end.size() : -1;
}

qsizetype ReplyFraming::lastEnd(const QByteArray &bytes, const QByteArray &end, qsizetype from, qsizetype limit)
{
    if (limit < 0)
        limit = bytes.size();
    // A negative start would make lastIndexOf count from the end of the bytes.
    const qsizetype latest = limit - end.size();
    if (end.isEmpty() || latest < qMax(from, qsizetype(0)))
        return -1;
    const qsizetype at = bytes.lastIndexOf(end, latest);
    return at >= from ? at + end.size() : -1;
}

qsizetype ReplyFraming::lastEnd(const QByteArray &bytes, const QList<QByteArray> &ends, qsizetype from, qsizetype limit)
{
    qsizetype close = -1;
    for (const QByteArray &end : ends)
        close = qMax(close, lastEnd(bytes, end, from, limit));
    return close;
}

qsizetype ReplyFraming::computerEnd(const QByteArray &bytes, qsizetype amp, const QByteArray &end, qsizetype limit)
{
    if (limit < 0)
        limit = bytes.size();
    if (limit < amp + 6)
        return -1; // "&&" and the checksum are not all in
    return firstEnd(bytes, end, amp + 5, limit);
}

bool ReplyFraming::m2Closed(const QByteArray &bytes, qsizetype close)
{
    return close >= 6 && close <= bytes.size() && bytes.at(close - 6) == '9';
}

qsizetype ReplyFraming::replyLength(const QByteArray &bytes, qsizetype start, const ReplyEndStrings &ends)
{
    const qsizetype next = bytes.indexOf('\x01', start + 1);
    const qsizetype limit = next < 0 ? bytes.size() : next;
    const QByteArray &end = isDisplayReply(bytes, start) ? ends.display : ends.computer;
    if (end.isEmpty())
        return limit - start;
    // Computer format: the end string follows "&&" and the checksum, so end characters inside
    // the data (the end-character replies list them) do not close the reply.
    if (start + 1 < bytes.size() && bytes.at(start + 1) == 'i') {
        const qsizetype amp = bytes.indexOf("&&", start + 1);
        if (amp >= 0 && amp < limit) {
            const qsizetype close = computerEnd(bytes, amp, end, limit);
            if (close >= 0)
                return close - start;
        }
    }
    // Otherwise the last end string before the next reply; what follows it lies between replies.
    const qsizetype close = lastEnd(bytes, end, start + 1, limit);
    return close >= 0 ? close - start : limit - start;
}

QList<QByteArray> ReplyFraming::split(const QByteArray &bytes, const ReplyEndStrings &ends)
{
    QList<QByteArray> replies;
    for (qsizetype start = bytes.indexOf('\x01'); start >= 0;) {
        const qsizetype length = replyLength(bytes, start, ends);
        replies << bytes.mid(start, length);
        start = bytes.indexOf('\x01', start + length);
    }
    return replies;
}

QString ReplyFraming::echoedCommand(const QByteArray &reply)
{
    QByteArray echo;
    if (reply.size() >= 7 && reply.at(1) == 'i')
        echo = reply.mid(1, 6);
    else if (reply.size() >= 8 && (reply.at(2) == 'I' || reply.at(2) == 'S'))
        echo = reply.mid(2, 6);
    else if (reply.size() >= 4)
        echo = reply.mid(1, 3);
    // A shift report's command carries the shift after the item, which the reply does not echo.
    if (echo.contains("C03"))
        return QString();
    return QString::fromLatin1(echo);
}

QString ReplyFraming::functionCode(const QByteArray &reply)
{
    if (reply.size() >= 5 && reply.at(1) == 'i')
        return QString::fromLatin1(reply.mid(1, 4));
    if (reply.size() >= 6 && reply.at(2) == 'I')
        return QString::fromLatin1(reply.mid(2, 4));
    if (reply.size() >= 4)
        return QString::fromLatin1(reply.mid(1, 3));
    return QStringLiteral("?");
}
