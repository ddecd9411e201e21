// Message results that the database refused: kept in order and written again, every second and
// before any send cycle starts, until they land. Until then the row stays pending and its mark of
// the final "." (when it has one) keeps it from being sent again.
#include "MessagePackaging.h"
#include "modMessagePackager.h"
#include "modUtilities.h"
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTimer>

namespace modMessagePackager {
namespace {
constexpr int kFirstRetryMs = 1000;
constexpr int kLongestRetryMs = 60000;

void log(const QString &line) { modUtilities::WriteSenderLog(line, true); }

QList<MessageResult> &kept()
{
    static QList<MessageResult> results;
    return results;
}

struct Later {
    bool cycleWanted = false;
    int intervalMs = kFirstRetryMs;
};
Later &later()
{
    static Later l;
    return l;
}

void retryTick();

QTimer &retryTimer()
{
    // Lives as long as the process: it may still be asked for while the windows unload.
    static QTimer *timer = [] {
        auto *t = new QTimer;
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, [] { retryTick(); });
        return t;
    }();
    return *timer;
}

void scheduleRetry()
{
    if (!retryTimer().isActive())
        retryTimer().start(later().intervalMs);
}

void retryTick()
{
    State &s = state();
    if (s.bPackagerLock)
        return scheduleRetry();
    if (!writeKeptResults()) {
        later().intervalMs = qMin(later().intervalMs * 2, kLongestRetryMs);
        return scheduleRetry();
    }
    if (!later().cycleWanted || s.bStopping)
        return;
    later().cycleWanted = false;
    // The packaging run that this starts opens the cycle (or asks again when it cannot).
    if (!s.bSendCycleOpen)
        mPackager_SendPendingMessages();
}

QString sqlFor(const MessageResult &r)
{
    if (r.sent)
        return QStringLiteral("UPDATE AuditTrail SET MsgStatus = 1, ErrorDescription = ? WHERE MsgID = ?");
    if (!r.retries)
        return QStringLiteral("UPDATE AuditTrail SET MsgStatus = 2, ErrorDescription = ? WHERE MsgID = ?");
    // The failure rule in one statement: the count stops at 255, and a message that gets there is
    // given up whatever MaxRetries says.
    return QStringLiteral(
        "UPDATE AuditTrail SET MsgStatus = CASE WHEN ? <> 0 AND ? > MIN(COALESCE(NumberOfTries, 0) + 1, 255) "
        "AND COALESCE(NumberOfTries, 0) + 1 < 255 THEN 0 ELSE 2 END, "
        "NumberOfTries = MIN(COALESCE(NumberOfTries, 0) + 1, 255), ErrorDescription = ? WHERE MsgID = ?");
}

QVariantList valuesFor(const MessageResult &r)
{
    if (r.sent || !r.retries)
        return {r.text, r.msgId};
    return {r.tryAgain ? 1 : 0, r.maxRetries, r.text, r.msgId};
}

// Once more, without a report: the first failure was reported.
bool writeQuietly(const MessageResult &r)
{
    QSqlQuery q(connPackager());
    if (!q.prepare(sqlFor(r)))
        return false;
    for (const QVariant &v : valuesFor(r))
        q.addBindValue(v);
    return q.exec();
}
}

bool writeResult(const MessageResult &r) { return packagerSql(sqlFor(r), valuesFor(r)); }

void keepResult(const MessageResult &r)
{
    log(QStringLiteral("RESULT OF MsgID: ") + QString::number(r.msgId)
        + QStringLiteral(" COULD NOT BE WRITTEN - KEPT AND WRITTEN AGAIN BEFORE IT IS SENT AGAIN"));
    kept().append(r);
    later().cycleWanted = true;
    scheduleRetry();
}

bool writeKeptResults()
{
    while (!kept().isEmpty()) {
        if (!writeQuietly(kept().first()))
            return false;
        log(QStringLiteral("RESULT OF MsgID: ") + QString::number(kept().first().msgId) + QStringLiteral(" WRITTEN"));
        kept().removeFirst();
    }
    later().intervalMs = kFirstRetryMs;
    return true;
}

bool hasKeptResults() { return !kept().isEmpty(); }

bool writeKeptResultsWhileStopping()
{
    // A locked database holds each attempt for its busy time: one attempt a second at most.
    static QElapsedTimer last;
    if (kept().isEmpty())
        return true;
    if (last.isValid() && last.elapsed() < kFirstRetryMs)
        return false;
    last.start();
    return writeKeptResults();
}

void sendCycleLater()
{
    later().cycleWanted = true;
    scheduleRetry();
}

void sendCycleLaterAfterFailure()
{
    later().intervalMs = qMin(later().intervalMs * 2, kLongestRetryMs);
    sendCycleLater();
}

void resetResultKeeping()
{
    kept().clear();
    later() = Later();
    retryTimer().stop();
}
}
