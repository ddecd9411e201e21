/*
 * Reads the audit trail for a window and passes its clear and send commands to the e-mail sender.
 * OpenConnection has to come first; OpenAuditTrailQuery then tries a selection inside the
 * configuration lock and keeps its SQL text, not its rows. Requery repeats that text without the
 * lock and builds the message list afresh. The commands share request(), which folds the outcome
 * of the lock and the sender's answer into one result. Status names are loaded once by
 * LoadStatusTexts, and until then GetStatusText gives empty strings.
 */
#include "AuditTrailLog.h"
#include "DataSourceConnection.h"
#include "EmailConfigLock.h"
#include "EmailEngine.h"
#include "MailDocuments.h"
#include "OmbrixADODB.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTimer>
#include <atomic>

namespace {
constexpr int kOkOnly = 0; // the 2599 box of the audit trail: OK, no icon
const QString kTitle = QStringLiteral("Ombrix");
// Qt keeps its connections by name for the whole process. The running number gives each log a name
// of its own, so closing one cannot remove the connection of another.
std::atomic<int> g_connections{0};

void cannotConnect() { modModelessMsgBox::ModelessMsgBox(StringTable::text(2600), 0, StringTable::text(1006)); }
}

AuditTrailLog::AuditTrailLog(ISenderApi *engine)
    : m_engine(engine), m_connectionName(QStringLiteral("OmbrixAuditTrail%1").arg(++g_connections))
{
}

AuditTrailLog::~AuditTrailLog() { CloseConnection(); }

// Looked up at each call when no engine was passed in, so a sender object created after this log
// is still found.
ISenderApi *AuditTrailLog::engine() const { return m_engine ? m_engine : EmailEngine::object(); }

bool AuditTrailLog::OpenConnection(QString *error)
{
    if (!OmbrixADODB::openNamedConnection(OmbrixADODB::kMainDsn, m_connectionName, QString(), error))
        return false;
    // The window only reads: the connection refuses every change.
    QSqlQuery q(connection());
    if (!q.exec(QStringLiteral("PRAGMA query_only = 1"))) {
        if (error)
            *error = q.lastError().text();
        CloseConnection();
        return false;
    }
    return true;
}

void AuditTrailLog::CloseConnection()
{
    // Forgetting the statement closes the query too: isQueryOpen turns false and Requery fails
    // until a selection is opened again.
    m_statement.clear();
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        // The handle lives in this inner block because removeDatabase expects no QSqlDatabase copy
        // to be in use; one still in scope would bring a Qt warning and leave queries without a
        // working connection.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase AuditTrailLog::connection() const { return QSqlDatabase::database(m_connectionName, false); }

QString AuditTrailLog::Statement(LogSelection selection)
{
    QString sql = QStringLiteral("SELECT *") + QStringLiteral(" FROM AuditTrail");
    // The selection numbers are not the stored status values: Pending is 2 in the enum but 0 in
    // the table, and Failed is 3 but 2. Casting one to the other would list the wrong messages.
    switch (selection) {
    case Successful: sql += QStringLiteral(" WHERE [MsgStatus] = 1"); break;
    case Pending: sql += QStringLiteral(" WHERE [MsgStatus] = 0"); break;
    case Failed: sql += QStringLiteral(" WHERE [MsgStatus] = 2"); break;
    case All: break;
    }
    return sql + QStringLiteral(" ORDER BY [MsgId]");
}

QString AuditTrailLog::ClearLogText(LogSelection selection)
{
    // A value outside the listed ones ends as "All", which matches Statement, where such a value
    // adds no filter.
    switch (selection) {
    case Successful: return QStringLiteral("Success");
    case Pending: return QStringLiteral("Pending");
    case Failed: return QStringLiteral("Fail");
    case All: break;
    }
    return QStringLiteral("All");
}

void AuditTrailLog::LoadStatusTexts()
{
    for (int status = 0; status < 3; ++status) {
        Recordset rs;
        // Emptied before the lookup, so a failed query or a missing row leaves no name behind from
        // an earlier load.
        m_statusTexts[status].clear();
        if (OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT AuditTrail_Status.MsgStatusText")
                                            + QStringLiteral(" FROM AuditTrail_Status")
                                            + QStringLiteral(" WHERE [MsgStatus] = ?"),
                                        rs, {status})
            && !rs.isEmpty()) {
            rs.moveFirst();
            m_statusTexts[status] = rs.text("MsgStatusText");
        }
    }
}

QString AuditTrailLog::GetStatusText(const QVariant &status) const
{
    bool isNumber = false;
    const qint64 s = status.toLongLong(&isNumber);
    // A NULL status can convert to 0 and would then show the name of status 0, hence the separate
    // null test. The range test guards the array: 2 gives the third name, 3 gives an empty string.
    return !status.isNull() && isNumber && s >= 0 && s <= 2 ? m_statusTexts[s] : QString();
}

bool AuditTrailLog::OpenAuditTrailQuery(LogSelection selection)
{
    const QString sql = Statement(selection);
    const EmailConfigLock::Outcome outcome = EmailConfigLock::Run(engine(), [&] {
        Recordset rs;
        if (!OmbrixADODB::ExecuteSQL(sql, connection(), &rs))
            return false;
        // Kept once the statement has run without error. A selection that fails or is cancelled
        // leaves the previous one in place, and the window can go on listing it.
        m_statement = sql;
        return true;
    }, kOkOnly);
    // The lock reports a missing sender without showing anything, while a failure has already
    // shown its box, so this case alone needs the message here.
    if (outcome == EmailConfigLock::Outcome::NoEngine)
        cannotConnect();
    return outcome == EmailConfigLock::Outcome::Done;
}

bool AuditTrailLog::Requery(QList<Message> &messages)
{
    messages.clear();
    Recordset rs;
    // The list is already empty at this point, so false means no rows at all, never the old ones.
    if (m_statement.isEmpty() || !OmbrixADODB::ExecuteSQL(m_statement, connection(), &rs))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        Message m;
        m.msgId = rs.integer("MsgID");
        m.emailGroup = rs.text("EmailGroup");
        m.timeStamp = rs.value(QStringLiteral("MsgTimeStamp")).toDateTime();
        // The number of tries and the status stay variants, so that a NULL column remains distinct
        // from 0.
        m.numberOfTries = rs.value(QStringLiteral("NumberOfTries"));
        m.errorDescription = rs.text("ErrorDescription");
        m.alarmGroup = rs.text("AlarmGroup");
        m.status = rs.value(QStringLiteral("MsgStatus"));
        m.siteLabel = rs.text("SiteLabel");
        m.header1 = rs.text("Header1");
        m.header2 = rs.text("Header2");
        messages.append(m);
    }
    return true;
}

bool AuditTrailLog::RequeryUntilCountDiffers(int listed, int timeoutMs, QList<Message> &messages)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        if (!Requery(messages))
            return false;
        // Tested after a run of the query, so even a time limit of 0 gives one fresh list. With 12
        // rows listed, a result of 11 or 13 returns at once; reaching the limit also returns true,
        // with the count unchanged.
        if (messages.size() != listed || deadline.hasExpired())
            return true;
        QEventLoop wait;
        // Pauses 25 ms between runs. Keyboard and mouse events are held back meanwhile, but timers
        // and other events are served, so other code can run before the next query.
        QTimer::singleShot(25, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

bool AuditTrailLog::Recipients(qint64 msgId, QStringList &addresses) const
{
    addresses.clear();
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT AuditTrail_Recepients.EmailAddress")
                                         + QStringLiteral(" FROM AuditTrail_Recepients")
                                         + QStringLiteral(" WHERE [MsgID] = ?"),
                                     rs, {msgId}))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        addresses.append(rs.text("EmailAddress"));
    // True with an empty list means a message without recipients; a failed query has returned
    // false above.
    return true;
}

AuditTrailLog::Request AuditTrailLog::request(int refusedText, const std::function<qint32(ISenderApi &, bool &)> &call)
{
    ISenderApi *sender = engine();
    bool refused = false;
    // A broken call makes the work fail, so the lock shows its error box. A refusal is an answer
    // that got through: it is noted in `refused` and the work still counts as done, so the lock is
    // released in the normal way and no second box appears.
    const EmailConfigLock::Outcome outcome = EmailConfigLock::Run(sender, [&] {
        bool failed = false;
        const qint32 answer = call(*sender, failed);
        if (failed)
            return false;
        if (answer == EmailEngine::EmailRetStatFailed()) {
            refused = true;
            modModelessMsgBox::ModelessMsgBox(StringTable::text(refusedText), 0, kTitle);
        }
        return true;
    }, kOkOnly);
    switch (outcome) {
    case EmailConfigLock::Outcome::Done: return refused ? Request::Refused : Request::Done;
    case EmailConfigLock::Outcome::Cancelled: return Request::Cancelled;
    case EmailConfigLock::Outcome::NoEngine: return Request::NoEngine;
    case EmailConfigLock::Outcome::Failed: break;
    }
    return Request::Failed;
}

AuditTrailLog::Request AuditTrailLog::ClearCurrentLog(LogSelection selection)
{
    const QString xml = MailDocuments::WriteClearLog(ClearLogText(selection));
    // Without a sender object this returns NoEngine and shows nothing; the caller has to tell the
    // user. SendPendingMessages shows that message itself.
    return request(2592, [&](ISenderApi &s, bool &failed) {
        const ISenderApi::Answer a = s.ClearCurrentLog(xml);
        failed = a.failed;
        return a.value;
    });
}

AuditTrailLog::Request AuditTrailLog::ClearSelectedEntry(qint64 msgId)
{
    const QString xml = MailDocuments::WriteClearEntry(QString::number(msgId));
    return request(2594, [&](ISenderApi &s, bool &failed) {
        const ISenderApi::Answer a = s.ClearSelectedEntry(xml);
        failed = a.failed;
        return a.value;
    });
}

AuditTrailLog::Request AuditTrailLog::SendPendingMessages()
{
    const Request r = request(2593, [](ISenderApi &s, bool &failed) {
        const ISenderApi::Answer a = s.SendPendingMessages();
        failed = a.failed;
        return a.value;
    });
    if (r == Request::NoEngine)
        cannotConnect();
    return r;
}
