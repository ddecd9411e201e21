// Message results that the database refused: kept in order and written again, every second and
// before any send cycle starts, until they land. Until then the row stays pending and its mark of
// the final "." (when it has one) keeps it from being sent again. They are also kept in a file
// beside the database, so that a sender stopped meanwhile leaves them to its next start.
#include "MessagePackaging.h"
#include "OmbrixADODB.h"
#include "PackagerStatements.h"
#include "modMessagePackager.h"
#include "modUtilities.h"
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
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

// The kept results' file: one for each database.
QString keptFile()
{
    const QString db = OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn);
    return db.isEmpty() ? QString() : db + QStringLiteral(".mail-results");
}

bool &fileRead()
{
    static bool read = false;
    return read;
}

// The file holds what is kept now.
bool &fileCurrent()
{
    static bool current = true;
    return current;
}

QJsonObject toJson(const MessageResult &r)
{
    return {{"msgId", r.msgId}, {"sent", r.sent}, {"retries", r.retries},
            {"maxRetries", r.maxRetries}, {"triesBefore", r.triesBefore}, {"text", r.text}};
}

MessageResult fromJson(const QJsonObject &o)
{
    MessageResult r;
    r.msgId = qint32(o.value("msgId").toInteger());
    r.sent = o.value("sent").toBool();
    r.retries = o.value("retries").toBool();
    r.maxRetries = o.value("maxRetries").toDouble();
    r.triesBefore = o.value("triesBefore").toInt(-1);
    r.text = o.value("text").toString();
    r.earlierRun = true;
    return r;
}

// The file holds what is kept now; none is left when nothing is.
bool saveKeptFile()
{
    const QString path = keptFile();
    fileCurrent() = false;
    if (path.isEmpty())
        return false;
    if (kept().isEmpty())
        return fileCurrent() = !QFile::exists(path) || QFile::remove(path);
    QJsonArray a;
    for (const MessageResult &r : kept())
        a.append(toJson(r));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(a).toJson(QJsonDocument::Compact));
    return fileCurrent() = f.commit();
}

// Once a run: the results an earlier run left, before any of this run's.
void readKeptFile()
{
    if (fileRead())
        return;
    fileRead() = true;
    QFile f(keptFile());
    if (keptFile().isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    const QJsonArray a = QJsonDocument::fromJson(f.readAll()).array();
    QList<MessageResult> earlier;
    for (const QJsonValue &v : a) {
        const MessageResult r = fromJson(v.toObject());
        if (r.msgId == 0)
            continue;
        earlier.append(r);
        modUtilities::WriteSenderLog(QStringLiteral("RESULT OF MsgID: ") + QString::number(r.msgId)
                                         + QStringLiteral(" KEPT BY THE LAST RUN - WRITTEN BEFORE ANY MESSAGE GOES"),
                                     true);
    }
    kept() = earlier + kept();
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

// The text of a row that an earlier try may have delivered keeps saying so.
const QString kText = QStringLiteral(
    "? || CASE WHEN ? <> 0 AND (ErrorDescription LIKE 'Outcome unknown%' OR instr(ErrorDescription, ?) > 0) "
    "THEN ? ELSE '' END");

// A result an earlier run left applies once: to the row still pending, with the count of tries it
// had when the message went, so that one written again after a kill counts no second try.
bool guarded(const MessageResult &r) { return r.earlierRun && r.triesBefore >= 0; }

QString guardFor(const MessageResult &r)
{
    return !guarded(r) ? QStringLiteral(" WHERE MsgID = ?")
                             : QStringLiteral(" WHERE MsgID = ? AND MsgStatus = 0 AND COALESCE(NumberOfTries, 0) = ?");
}

QString sqlFor(const MessageResult &r)
{
    if (r.sent)
        return QStringLiteral("UPDATE AuditTrail SET MsgStatus = 1, ErrorDescription = ") + kText + guardFor(r);
    if (!r.retries)
        return QStringLiteral("UPDATE AuditTrail SET MsgStatus = 2, ErrorDescription = ") + kText + guardFor(r);
    // The failure rule in one statement: the count stops at 255, and a message that gets there is
    // given up whatever MaxRetries says.
    return QStringLiteral(
        "UPDATE AuditTrail SET MsgStatus = CASE WHEN ? > MIN(COALESCE(NumberOfTries, 0) + 1, 255) "
        "AND COALESCE(NumberOfTries, 0) + 1 < 255 THEN 0 ELSE 2 END, "
        "NumberOfTries = MIN(COALESCE(NumberOfTries, 0) + 1, 255), ErrorDescription = ") + kText + guardFor(r);
}

QVariantList valuesFor(const MessageResult &r)
{
    const bool unknown = r.text.startsWith(QLatin1String("Outcome unknown"));
    QVariantList v;
    if (!r.sent && r.retries)
        v << r.maxRetries;
    v << r.text << (unknown ? 0 : 1) << kMayArriveTwice.trimmed() << kMayArriveTwice << r.msgId;
    if (guarded(r))
        v << r.triesBefore;
    return v;
}

// Once more, without a report: the first failure was reported.
bool writeQuietly(const MessageResult &r)
{
    const PackagerStatements::Running running;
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
    readKeptFile();
    kept().append(r);
    if (!saveKeptFile())
        log(QStringLiteral("RESULT OF MsgID: ") + QString::number(r.msgId)
            + QStringLiteral(" COULD NOT BE KEPT IN ") + keptFile());
    later().cycleWanted = true;
    scheduleRetry();
}

bool writeKeptResults()
{
    readKeptFile();
    bool written = false;
    while (!kept().isEmpty()) {
        if (!writeQuietly(kept().first())) {
            if (written)
                saveKeptFile();
            return false;
        }
        log(QStringLiteral("RESULT OF MsgID: ") + QString::number(kept().first().msgId) + QStringLiteral(" WRITTEN"));
        kept().removeFirst();
        written = true;
    }
    if (written)
        saveKeptFile();
    later().intervalMs = kFirstRetryMs;
    return true;
}

bool hasKeptResults() { return !kept().isEmpty(); }

bool keptResultsAreSafe()
{
    readKeptFile();
    return kept().isEmpty() || fileCurrent() || saveKeptFile();
}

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
    fileRead() = false;
    fileCurrent() = true;
    later() = Later();
    retryTimer().stop();
}
}
