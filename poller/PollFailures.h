#pragma once
#include <QDateTime>
#include <QtGlobal>

class RequestEngine;

// Poll failures of the poller: the handler's decision between a quiet retry and an alarm, and the
// queue updates that go with them.
namespace PollFailures {
// Failure codes of the poller's own alarms (category 99).
enum Code : int {
    ReplyTimeout = 2, BadReply = 3, Busy = 5, NoCarrier = 7, NoDialTone = 8, ModemError = 9,
    LinkTimeout = 10, NoLink = 11, NoCommandList = 13, LineBreak = 14, FramingError = 19, ParityError = 21,
    TransmitBufferFull = 22, RowsExhausted = 24
};

// The code of a link failure reported by its message string; 0 when it has none.
int CodeOfLinkFailure(int stringId);

// A failure of the run with the engine's current item (loaded first when there is none yet).
void HandlePollFailure(RequestEngine &engine, int code);
// The end of a run that marked rows: one alarm 24 for rows left exhausted, and those rows restarted.
void RestartExhaustedRows(RequestEngine &engine, qint32 siteId);

// Minutes a failed row with attempts left is moved on by.
int GetRetryInterval(int period);
// The due time of a failed row: its old due time plus the interval, never in the past.
QDateTime RetryDueTime(const QDateTime &due, int period, const QDateTime &now);
// Every overdue row of the site moved on by its retry interval.
bool RescheduleOverdueItems(qint32 siteId);
}
