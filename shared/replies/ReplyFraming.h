#pragma once
#include "ReplyCheck.h"
#include <QByteArray>
#include <QList>
#include <QString>

// Cuts a byte stream of console replies into single replies by the end characters in force.
// Pure: no site state is read; the caller passes the end strings.
class ReplyFraming {
public:
    // True when the reply starting at `start` (an SOH) is a display-format or set reply.
    static bool isDisplayReply(const QByteArray &bytes, qsizetype start);
    // Length of the reply that starts at `start` (an SOH), up to the next SOH at most: through
    // the end string after the "&&" and the checksum of a computer-format reply (computerEnd),
    // else through the last end string before the next SOH, else up to that SOH.
    static qsizetype replyLength(const QByteArray &bytes, qsizetype start, const ReplyEndStrings &ends);
    // The rules the request engine's incremental assembly cuts by as well. Each gives the position
    // just after an end string that lies wholly in bytes [from, limit) (limit -1: the end of the
    // bytes), or -1 when there is none.
    // The first `end` at or after `from`.
    static qsizetype firstEnd(const QByteArray &bytes, const QByteArray &end, qsizetype from = 0, qsizetype limit = -1);
    // The last of `ends` (the one that closes last).
    static qsizetype lastEnd(const QByteArray &bytes, const QByteArray &end, qsizetype from = 0, qsizetype limit = -1);
    static qsizetype lastEnd(const QByteArray &bytes, const QList<QByteArray> &ends, qsizetype from = 0,
                             qsizetype limit = -1);
    // A computer-format reply whose "&&" is at `amp`: the end string after the four checksum
    // characters (searched from the last of them on).
    static qsizetype computerEnd(const QByteArray &bytes, qsizetype amp, const QByteArray &end, qsizetype limit = -1);
    // A model-M2 reply closed at `close`: "9" stands five characters before its end.
    static bool m2Closed(const QByteArray &bytes, qsizetype close);
    // The replies of a stream: each from its SOH through the end characters that close it
    // (anything between replies is dropped), all cut with the same end strings.
    static QList<QByteArray> split(const QByteArray &bytes, const ReplyEndStrings &ends);
    // The command a reply echoes after its SOH ("i61200", "I7B100", the model-M2 "100"); empty
    // when the echo does not show the whole command.
    static QString echoedCommand(const QByteArray &reply);
    // The function code a reply names: "i201", "I7B1", the model-M2 echo "100".
    static QString functionCode(const QByteArray &reply);
};
