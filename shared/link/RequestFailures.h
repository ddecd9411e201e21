#pragma once
#include <QDateTime>
#include <QString>
#include <QtGlobal>

class EngineCore;

// Failure codes of the engine's own communication alarms (category 99).
enum PollFailureCode : int { FailureReplyTimeout = 2, FailureBadReply = 3 };

// The one place where the engine decides a step failed, records the alarm and limits repeats:
// the reply time-out of the head request, the redial decision of a failed link, and the
// poll-failure alarm of a bad reply.
class RequestFailures {
public:
    explicit RequestFailures(EngineCore &engine) : m_engine(engine) {}

    // The time-out step of a tick; true when the request timed out.
    bool replyTimeoutStep();
    // The redial decision of a tick in the failed state.
    void failedLinkStep();
    // A bad reply of a polling item: alarm row and the item rescheduled from now.
    void pollFailure(int code);

    // Writes the alarm row of category 99 with the code, at most once per episode: a time-out
    // alarm until data arrives again, a bad-reply alarm once per due time of a polling item.
    bool recordAlarm(int code);
    int alarmsWritten() const { return m_written; }

    // The redial limit: setting "RedialLimit" of section "Modem" (0, no redial, when missing).
    static int redialLimit();

private:
    EngineCore &m_engine;
    qint64 m_lastBadReplyItem = -1;
    QDateTime m_lastBadReplyDue;
    int m_written = 0;
};
