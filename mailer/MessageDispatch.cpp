// The send cycle: one pending message at a time is loaded and handed to the sending window, and
// its result is written into the audit trail before the next one goes.
#include "EmailSettings.h"
#include "GeneralSettings.h"
#include "MessagePackaging.h"
#include "Paths.h"
#include "StringTable.h"
#include "clsEmailOptions.h"
#include "frmEmailErrorsDialog.h"
#include "modMessagePackager.h"
#include "modUtilities.h"
#include "MessageHeaders.h"
#include "MessageText.h"
#include "OmbrixADODB.h"
#include "PackagerStatements.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QSysInfo>
#include <QTimer>
#include <cmath>
#include <utility>

namespace modMessagePackager {
namespace {
void log(const QString &line) { modUtilities::WriteSenderLog(line, true); }

// A pending row whose final "." went out is never handed over again (see recordUnansweredDataEnds).
const QString kPending = QStringLiteral(
    "SELECT MsgID, SiteLabel, Header1, Header2, Header3, Header4, AlarmGroup, EmailGroup, NumberOfTries, "
    "CAST(MsgTimeStamp AS TEXT) AS MsgTimeStamp FROM AuditTrail "
    "WHERE MsgStatus = 0 AND (ErrorDescription IS NULL OR substr(ErrorDescription, 1, ?) <> ?) ORDER BY MsgID");
const QString kAlarms = QStringLiteral(
    "SELECT t.[Alarm Type Text], t.[Alarm Text Code], d.[Device Text], a.AlarmActiveTime, a.DeviceType, "
    "a.DeviceID, a.DeviceText FROM AuditTrail_Alarms a "
    "JOIN [Alarm Type Information] t ON t.[Alarm Category] = a.AlarmCategory AND t.[Alarm Type] = a.AlarmType "
    "LEFT JOIN [Device Type Information] d ON d.[Device Type] = a.DeviceType WHERE a.MsgID = ? ORDER BY a.ID");
// The same with the texts and the time read as stored text: the driver's conversions of these
// columns cost more than the rest of the read. A time of another form is read as above.
const QString kAlarmsAsText = QStringLiteral(
    "SELECT CAST(t.[Alarm Type Text] AS TEXT) AS [Alarm Type Text], t.[Alarm Text Code], "
    "CAST(d.[Device Text] AS TEXT) AS [Device Text], CAST(a.AlarmActiveTime AS TEXT) AS AlarmActiveTime, "
    "a.DeviceType, a.DeviceID, CAST(a.DeviceText AS TEXT) AS DeviceText FROM AuditTrail_Alarms a "
    "JOIN [Alarm Type Information] t ON t.[Alarm Category] = a.AlarmCategory AND t.[Alarm Type] = a.AlarmType "
    "LEFT JOIN [Device Type Information] d ON d.[Device Type] = a.DeviceType WHERE a.MsgID = ? ORDER BY a.ID");
const QString kRecipients =
    QStringLiteral("SELECT EmailAddress, ContactName FROM AuditTrail_Recepients WHERE MsgID = ? ORDER BY ID");

// Result 5: the server got the whole message but was never heard to accept it. It is tried again
// under the failure rule, with the same Message-ID.
const QString kMayHaveBeenDelivered =
    QStringLiteral(" It may have been delivered; it is sent again, so it may arrive twice.");

// The stored text of result 5 with the transport's account of it.
QString outcomeUnknownText(const QString &detail)
{
    return QStringLiteral("Outcome unknown: ")
         + (detail.isEmpty() ? QStringLiteral("the mail server did not answer the end of the message.") : detail)
         + kMayHaveBeenDelivered;
}

// The Message-ID of a message, the same at every try: its packaging time and number, and what
// tells this database on this machine apart from others.
QByteArray messageIdOf(qint32 msgId, const QString &stamp)
{
    static const QByteArray place =
        QCryptographicHash::hash(QSysInfo::machineUniqueId() + '/'
                                     + OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn).toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    QString digits;
    for (const QChar c : stamp)
        if (c.isDigit())
            digits += c;
    const QString unique = (digits.isEmpty() ? QStringLiteral("0") : digits) + QLatin1Char('.') + QString::number(msgId)
                         + QLatin1Char('.') + QString::fromLatin1(place);
    return MailTransport::StableMessageId(unique, MailTransport::ReplyDomain(gEmailOptions().ReplyToEmailAddress()));
}

QList<std::pair<qint32, qint32>> &deferred()
{
    static QList<std::pair<qint32, qint32>> results;
    return results;
}

// True also when the row cannot be read: the result is then written (or kept) all the same.
bool messageExists(qint32 msgId)
{
    Recordset rs;
    return !packagerSql(QStringLiteral("SELECT MsgID FROM AuditTrail WHERE MsgID = ?"), {msgId}, &rs) || !rs.isEmpty();
}

void dropReadAhead();
bool verboseAlarms() { return EmailSettings::IsOn(gEmailOptions().AlarmVerboseDescriptionEnabled()); }

void closeCycle()
{
    dropReadAhead();
    sendCycle().rsPendingMessages.close();
    sendCycle().inFlight = 0;
    state().bSendCycleOpen = false;
}

bool readPending(Recordset &rs)
{
    rs.close();
    if (!packagerSql(kPending, {int(kDataEndMark.size()), kDataEndMark}, &rs))
        return false;
    rs.moveFirst();
    return true;
}

// A time in the form the packaging run stores ("yyyy-MM-dd HH:mm:ss"), as the driver reads it;
// false for any other text.
bool storedTime(const QString &text, QDateTime &when)
{
    if (text.size() != 19)
        return false;
    int v[6] = {};
    const int from[6] = {0, 5, 8, 11, 14, 17}, length[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i)
        for (int k = from[i]; k < from[i] + length[i]; ++k) {
            const char16_t c = text.at(k).unicode();
            if (c < u'0' || c > u'9')
                return false;
            v[i] = v[i] * 10 + (c - u'0');
        }
    if (text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u' ' || text.at(13) != u':' || text.at(16) != u':')
        return false;
    const QDate day(v[0], v[1], v[2]);
    const QTime time(v[3], v[4], v[5]);
    if (!day.isValid() || !time.isValid())
        return false;
    when = QDateTime(day, time);
    return true;
}

// The message's alarm lines and recipients; false with `f` set when a step failed.
bool loadMessage(qint32 msgId, collAlarmListInfo &alarms, collRecepientListInfo &recipients, ErrorReport::Failure &f)
{
    alarms.RemoveAll();
    recipients.RemoveAll();
    const bool verbose = verboseAlarms();
    Recordset rs;
    const auto read = [&](const QString &sql) {
        if (packagerSql(sql, {msgId}, &rs))
            return true;
        f = {Paths::programName(), 0, QStringLiteral("The alarms of message %1 could not be read.").arg(msgId)};
        return false;
    };
    bool asText = true;
    if (!read(kAlarmsAsText))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QDateTime when;
        if (asText && !storedTime(rs.text("AlarmActiveTime"), when)) {
            // A time of another form: the whole message is read again with the driver's conversions.
            alarms.RemoveAll();
            asText = false;
            if (!read(kAlarms))
                return false;
            rs.moveFirst();
            if (rs.eof())
                break;
        }
        if (!asText)
            when = rs.value("AlarmActiveTime").toDateTime();
        const int textCode = int(rs.integer("Alarm Text Code", 1));
        QString description;
        if (verbose && textCode != 1) {
            if (!StringTable::contains(textCode)) {
                f = {Paths::programName(), 326, QStringLiteral("Resource with identifier '%1' not found").arg(textCode)};
                return false;
            }
            description = LoadResString(textCode);
        }
        const QString typeText = mPackager_getDeviceTypeText(qint16(std::trunc(rs.number("DeviceType"))));
        QString label = rs.text("DeviceText").trimmed();
        QString idText;
        if (!typeText.isEmpty())
            idText = QString::number(rs.integer("DeviceID"));
        else if (const QString catalogue = rs.text("Device Text").trimmed(); !catalogue.isEmpty())
            label = catalogue;
        alarms.Add(rs.text("Alarm Type Text"), when, typeText, idText, label, description);
    }
    Recordset to;
    if (!packagerSql(kRecipients, {msgId}, &to)) {
        f = {Paths::programName(), 0, QStringLiteral("The recipients of message %1 could not be read.").arg(msgId)};
        return false;
    }
    for (to.moveFirst(); !to.eof(); to.moveNext())
        recipients.Add(to.text("EmailAddress"), to.text("ContactName"));
    return true;
}

// The next pending message read ahead while the one in flight waits on its server: a message's
// alarms and recipients never change once packaged, so it is used unless the audit trail was
// altered or the options changed meanwhile.
struct ReadAhead {
    qint32 msgId = 0; // 0: none
    bool verbose = false;
    collAlarmListInfo alarms;
    collRecepientListInfo recipients;
};

ReadAhead &readAhead()
{
    static ReadAhead r;
    return r;
}

void dropReadAhead()
{
    ReadAhead &r = readAhead();
    r.msgId = 0;
    r.alarms.RemoveAll();
    r.recipients.RemoveAll();
}

void readNextAhead()
{
    SendCycle &c = sendCycle();
    if (!state().bSendCycleOpen || state().bStopping || state().bAuditTrailAltered || !c.rsPendingMessages.isOpen()
        || c.rsPendingMessages.eof())
        return;
    Recordset &rs = c.rsPendingMessages;
    rs.moveNext();
    const qint32 next = rs.eof() ? 0 : qint32(rs.integer("MsgID"));
    rs.movePrevious();
    dropReadAhead();
    ReadAhead &r = readAhead();
    ErrorReport::Failure f;
    // A failure here is met again, and reported, when the message's turn comes.
    if (next == 0 || !loadMessage(next, r.alarms, r.recipients, f))
        return dropReadAhead();
    r.msgId = next;
    r.verbose = verboseAlarms();
}

// The message's alarms and recipients: read ahead, or read now.
bool takeMessage(qint32 msgId, collAlarmListInfo &alarms, collRecepientListInfo &recipients, ErrorReport::Failure &f)
{
    ReadAhead &r = readAhead();
    if (r.msgId == msgId && r.verbose == verboseAlarms()) {
        alarms = std::move(r.alarms);
        recipients = std::move(r.recipients);
        dropReadAhead();
        return true;
    }
    dropReadAhead();
    return loadMessage(msgId, alarms, recipients, f);
}

// A refused hand-over is offered again a second later, while the same message is in flight.
void offerAgainLater(qint32 msgId)
{
    QTimer::singleShot(kHandOverRetryMs, [msgId] {
        if (!state().bSendCycleOpen || sendCycle().inFlight != msgId || state().bStopping)
            return;
        if (state().bPackagerLock)
            return offerAgainLater(msgId);
        state().bPackagerLock = true;
        mPackager_prepareMessageToPass();
        state().bPackagerLock = false;
        flushDeferredResults();
    });
}
}

SendCycle &sendCycle()
{
    static SendCycle c;
    return c;
}

void readNextAheadLater()
{
    QTimer::singleShot(0, [] { readNextAhead(); });
}

void resetPackaging()
{
    PackagerStatements::noteStop(false);
    closeCycle();
    resetResultKeeping();
    sendCycle().handOverTries = 0;
    deferred().clear();
    retriesState() = RetriesState();
}

QString mPackager_getMessageResultText(qint32 resultCode)
{
    switch (resultCode) {
    case 0: return QStringLiteral("Successfully Sent");
    case 1: return QStringLiteral("Error On Recepient List");
    case 2: return QStringLiteral("Server Connection Error");
    case 3: return QStringLiteral("Email Engine Has Been Stopped");
    case 4: {
        IEmailProcessor *p = emailProcessor();
        return QStringLiteral("ESMTP Email Error - ") + (p ? p->GetLastESMTPErrorMsg() : QString());
    }
    case 5: return QStringLiteral("Outcome Unknown - No Reply To The End Of The Message");
    case 6: return QStringLiteral("Not Sent - The Database Could Not Mark The End Of The Message");
    default: return QStringLiteral("Unregistered Msg Result Description State");
    }
}

QString mPackager_getDeviceTypeText(qint16 code)
{
    switch (code) {
    case 2: return QStringLiteral("Tank");
    case 3: return QStringLiteral("Liquid Sensor");
    case 4: return QStringLiteral("Vapor Sensor");
    case 5: return QStringLiteral("Input");
    case 6: case 21: case 66: return QStringLiteral("Line");
    case 7: return QStringLiteral("Groundwater Sensor");
    case 8: return QStringLiteral("Type A Sensor");
    case 12: return QStringLiteral("Type B Sensor");
    case 13: return QStringLiteral("Universal Sensor");
    case 26: return QStringLiteral("Wireless QEXD");
    case 28: return QStringLiteral("Vantro Sensor");
    case 30: return QString();
    case 31: return QStringLiteral("Hose");
    case 32: return QStringLiteral("VFM");
    case 59: return QStringLiteral("Zorv Sensor");
    case 63: return QStringLiteral("YKB Sensor");
    case 65: return QStringLiteral("Pump");
    default: return QStringLiteral("N/A");
    }
}

bool startSendCycle()
{
    if (state().bStopping)
        return false;
    IEmailProcessor *p = emailProcessor();
    // No pending row goes while a result waits to be written or a mark cannot be read.
    if ((p && p->IsSending()) || !recordUnansweredDataEnds()) {
        sendCycleLater();
        return false;
    }
    SendCycle &c = sendCycle();
    if (!readPending(c.rsPendingMessages) || c.rsPendingMessages.eof()) {
        c.rsPendingMessages.close();
        return false;
    }
    state().bSendCycleOpen = true;
    mPackager_prepareMessageToPass();
    return true;
}

void mPackager_prepareMessageToPass()
{
    SendCycle &c = sendCycle();
    const Recordset &rs = c.rsPendingMessages;
    const qint32 msgId = qint32(rs.integer("MsgID"));
    if (c.inFlight != msgId)
        c.handOverTries = 0;
    c.inFlight = msgId;
    c.inFlightTries = int(rs.integer("NumberOfTries", 0));
    const MessageHeaderRecord header{rs.text("SiteLabel"), rs.text("Header1"), rs.text("Header2"), rs.text("Header3"),
                                     rs.text("Header4")};
    const MessageGroupRecord groups{rs.text("AlarmGroup"), rs.text("EmailGroup")};
    collAlarmListInfo alarms;
    collRecepientListInfo recipients;
    bool loaded = false;
    for (int attempt = 1; attempt <= kLoadTries && !loaded; ++attempt) {
        ErrorReport::Failure f;
        loaded = takeMessage(msgId, alarms, recipients, f);
        if (!loaded)
            reportError(f, QStringLiteral("mPackager_prepareMessageToPass"));
    }
    // A message that cannot be loaded, or that the window keeps refusing, counts as one failed try.
    if (!loaded)
        return deferResult(msgId, 3);
    IEmailProcessor *p = emailProcessor();
    const QByteArray messageId = messageIdOf(msgId, rs.text("MsgTimeStamp"));
    if (p)
        p->SetMessageId(msgId, messageId);
    if (p && p->SendMessage(msgId, recipients, alarms, header, groups)) {
        log(QStringLiteral("MsgID: ") + QString::number(msgId) + QStringLiteral(" GOES AS Message-ID: ")
            + QString::fromLatin1(messageId) + QStringLiteral(" AFTER ") + QString::number(c.inFlightTries)
            + QStringLiteral(" FAILED TRIES"));
        return;
    }
    if (++c.handOverTries >= kHandOverTries)
        return deferResult(msgId, 3);
    offerAgainLater(msgId);
}

void deferResult(qint32 msgId, qint32 resultCode)
{
    deferred().append({msgId, resultCode});
    flushDeferredResults();
}

void flushDeferredResults()
{
    if (deferred().isEmpty())
        return;
    QTimer::singleShot(0, [] {
        // The sender's own work still runs: later. A client's lock parks the result as usual.
        if (state().bPackagerLock && !state().bClientLock)
            return flushDeferredResults();
        if (deferred().isEmpty())
            return;
        const auto [msgId, code] = deferred().takeFirst();
        mPackager_messageDone(msgId, code);
        flushDeferredResults();
    });
}

void handleMessageDone(qint32 msgId, qint32 resultCode)
{
    State &s = state();
    const QString status = resultCode == 0 ? QStringLiteral("1") : QStringLiteral("0");
    if (s.bPackagerLock) {
        if (!s.bClientLock)
            return deferResult(msgId, resultCode);
        s.bMessageInterrupted = true;
        s.nInterruptedMsgID = msgId;
        s.nInterruptedRetCode = resultCode;
        log(QStringLiteral("MESSAGE PROCESSING INTERRUPTED while doing MsgID: ") + QString::number(msgId)
            + QStringLiteral(" RetCode: ") + QString::number(resultCode));
        return;
    }
    s.bPackagerLock = true;
    log(QStringLiteral("Result of Message#: ") + QString::number(msgId) + QStringLiteral(" Error Code: ")
        + QString::number(resultCode) + QStringLiteral(" - ") + mPackager_getMessageResultText(resultCode));
    SendCycle &c = sendCycle();
    if (!s.bSendCycleOpen || msgId != c.inFlight) {
        // Not the message in flight: recorded, the cycle stays where it is.
        if (messageExists(msgId))
            mPackager_updateAuditTrailMessage(msgId, status, resultCode);
        s.bPackagerLock = false;
        return;
    }
    c.inFlight = 0;
    const int triesBefore = c.inFlightTries;
    c.inFlightTries = -1;
    bool recorded = true;
    if (resultCode == MailTransport::resultNotMarked) {
        // Nothing went out and nothing is written: the row stays as it was for a later cycle.
        log(QStringLiteral("MsgID: ") + QString::number(msgId)
            + QStringLiteral(" NOT SENT - ITS END WAS HELD BACK, THE DATABASE REFUSED ITS MARK; IT STAYS PENDING"));
        recorded = false;
    } else if (s.bAuditTrailAltered) {
        dropReadAhead();
        log(QStringLiteral("Audit Trail Has Been Altered While Still Processing Msgs"));
        if (messageExists(msgId))
            recorded = mPackager_updateAuditTrailMessage(msgId, status, resultCode, QString(), triesBefore);
        s.bAuditTrailAltered = false;
        readPending(c.rsPendingMessages);
    } else {
        // The next message's server can answer while this result is written.
        if (readAhead().msgId != 0 && !s.bStopping && emailProcessor())
            emailProcessor()->PrepareNextConnection();
        recorded = mPackager_updateAuditTrailMessage(msgId, status, resultCode, QString(), triesBefore);
        c.rsPendingMessages.moveNext();
    }
    if (!recorded) {
        // The database does not take writes now: the others wait with this one.
        closeCycle();
        sendCycleLaterAfterFailure();
    } else if (s.bStopping) {
        closeCycle(); // the others stay pending for the next start
    } else if (mPackager_isEmailEnabled()) {
        if (c.rsPendingMessages.isOpen() && !c.rsPendingMessages.eof()) {
            mPackager_prepareMessageToPass();
            s.bPackagerLock = false;
            flushDeferredResults();
            return;
        }
        closeCycle();
    } else {
        closeCycle();
        failPendingMessages();
    }
    if (EmailSettings::IsOn(gEmailOptions().EnforceLimits()) && !s.bStopping) {
        mPackager_enforceAuditTrailLimit(1, kAuditTrailLimit);
        mPackager_enforceAuditTrailLimit(2, kAuditTrailLimit);
    }
    s.bPackagerLock = false;
    flushDeferredResults();
}

void mPackager_Stop()
{
    State &s = state();
    if (s.bStopping)
        return;
    s.bStopping = true;
    PackagerStatements::noteStop();
    log(QStringLiteral("STOP REQUESTED - NO NEW MESSAGE STARTS"));
    modUtilities::EnableNewAlarmTimer(false);
    modUtilities::EnableRetriesTimer(false);
}

bool mPackager_FinishStop()
{
    State &s = state();
    IEmailProcessor *p = emailProcessor();
    if (p && p->IsSending())
        p->StopSending(); // its result comes through mPackager_messageDone
    if (s.bClientLock) {
        log(QStringLiteral("CONFIG LOCK RELEASED - THE SENDER IS STOPPING"));
        mPackager_ConfigRelease();
    }
    // A result the database does not take now is in the file the next start reads.
    const bool kept = writeKeptResultsWhileStopping() || keptResultsAreSafe();
    return kept && deferred().isEmpty() && !s.bPackagerLock && !(p && p->IsSending());
}

bool mPackager_updateAuditTrailMessage(qint32 msgId, const QString &status, qint32 resultCode, const QString &detail,
                                       int triesBefore)
{
    QString text;
    IEmailProcessor *processor = emailProcessor();
    const bool named = resultCode == 0 || resultCode == 5;
    const QStringList refused = processor && named ? processor->GetRefusedRecipients(msgId) : QStringList();
    const QString why = modUtilities::NormaliseText(
        !detail.isEmpty() ? detail : processor ? processor->GetFailureDetail(msgId) : QString());
    switch (resultCode) {
    case 0: text = packagerText(2602); break;
    case 1: text = packagerText(2603); break;
    case 2: text = why.isEmpty() ? packagerText(2604) : why; break;
    case 3: text = why.isEmpty() ? packagerText(2605) : why; break;
    case 4: text = modUtilities::NormaliseText(processor ? processor->GetLastESMTPErrorMsg() : QString()); break;
    case 5: text = outcomeUnknownText(why); break;
    default: text = packagerText(2605); break;
    }
    if (!refused.isEmpty()) {
        text += QStringLiteral(" Refused: ") + modUtilities::NormaliseText(refused.join(QStringLiteral("; ")));
        log(QStringLiteral("RECIPIENTS REFUSED IN MsgID: ") + QString::number(msgId) + QStringLiteral(" - ")
            + refused.join(QStringLiteral("; ")));
    }
    if (EmailSettings::IsOn(gEmailOptions().FailureNotification()) && resultCode != 0)
        frmEmailErrorsDialog::ShowNotice();
    MessageResult r;
    r.msgId = msgId;
    r.sent = status == QLatin1String("1");
    r.retries = EmailSettings::IsOn(gEmailOptions().MessageRetriesEnabled());
    r.triesBefore = triesBefore;
    r.maxRetries = General::numericValue(gEmailOptions().MaxRetries());
    r.text = text;
    if (writeResult(r))
        return true;
    keepResult(r);
    return false;
}
}
