// PushAlarm: the alarms of one "alarmevents" document become rows of NewAlarms, all of them in one
// unit or none, so that a caller told of a failure can offer the same document again.
#include "MailDocuments.h"
#include "OmbrixADODB.h"
#include "PackagerStatements.h"
#include "Paths.h"
#include "modMessagePackager.h"
#include "modUtilities.h"
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace modMessagePackager {
namespace {
const QString kFunction = QStringLiteral("mPackager_PushAlarm");
const QString kInsert = QStringLiteral(
    "INSERT INTO NewAlarms (AlarmCategory, AlarmType, DeviceType, DeviceID, AlarmActiveTime, SiteID, GroupID, "
    "DeviceText, AlarmText) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
// Refusals remembered at most, so that a client offering many refused alarms again for long
// does not grow the set without end (past it, a refusal may be reported once more).
constexpr int kRememberedRefusals = 1000;

void log(const QString &line) { modUtilities::WriteSenderLog(line, true); }

// The instant when the text is one, else the text as sent.
QVariant activeTime(const QString &text)
{
    const QDateTime when = MailDocuments::AlarmActiveTimeValue(text);
    return when.isValid() ? QVariant(when) : QVariant(text);
}

// The database takes no writes at all now (locked past its busy time, full, damaged): the alarms
// after this one are not tried.
bool refusesEveryWrite(const ErrorReport::Failure &f)
{
    return OmbrixADODB::IsWriteFailure(f) || f.description.contains(QLatin1String("locked"), Qt::CaseInsensitive)
        || f.description.contains(QLatin1String("busy"), Qt::CaseInsensitive);
}

QString named(const MailDocuments::AlarmEvents &doc, const MailDocuments::AlarmEvent &a)
{
    return QStringLiteral("SiteID: ") + doc.siteID + QStringLiteral(", DeviceID: ") + a.deviceID
         + QStringLiteral(", Category: ") + a.alarmCategory + QStringLiteral(", Type: ") + a.alarmType
         + QStringLiteral(", Active: ") + a.alarmActiveTime;
}

// The refusals reported so far, by what was refused and why: a client offers a refused alarm again
// (and again while the cause lasts); the same refusal is then only logged in the sender's window.
QSet<QString> &reported()
{
    static QSet<QString> keys;
    return keys;
}
const QString kWholeDatabase = QStringLiteral("*");

void reportOnce(const QString &what, const ErrorReport::Failure &f, const QString &sql)
{
    const QString key = what + QLatin1Char('\n') + f.description;
    if (reported().contains(key))
        return;
    if (reported().size() >= kRememberedRefusals)
        reported().clear();
    reported().insert(key);
    ErrorReport::report(f, QStringLiteral("OmbrixADODB"), QStringLiteral("ExecuteSQL"), sql);
}

// Stored: the refusals of these alarms, and those of the whole database, are reported anew.
void forgetRefusals(const MailDocuments::AlarmEvents &doc)
{
    QSet<QString> stored{kWholeDatabase};
    for (const MailDocuments::AlarmEvent &a : doc.alarms)
        stored.insert(named(doc, a));
    for (auto it = reported().begin(); it != reported().end();)
        it = stored.contains(it->section(QLatin1Char('\n'), 0, 0)) ? reported().erase(it) : std::next(it);
}

QList<qint32> allOf(const MailDocuments::AlarmEvents &doc)
{
    QList<qint32> all;
    for (qint32 i = 0; i < doc.alarms.size(); ++i)
        all.append(i);
    return all;
}

// The database took no write: every alarm is named.
void refusedWhole(const MailDocuments::AlarmEvents &doc, const ErrorReport::Failure &f, const QString &sql,
                  QList<qint32> &notStored)
{
    reportOnce(kWholeDatabase, f, sql);
    notStored = allOf(doc);
}

// One insert per alarm inside one unit: committed when every alarm went in, else rolled back.
// `notStored` then names the first alarm the database refused (every alarm when it took no write
// at all).
bool storeAll(const MailDocuments::AlarmEvents &doc, QList<qint32> &notStored)
{
    QSqlQuery q(connPackager());
    // Another program's lock is waited for as by every statement of the sender (never past a stop).
    QSqlError begun;
    if (!PackagerStatements::waitingOnLocks(
            [&](QSqlError &e) {
                if (q.exec(QStringLiteral("BEGIN IMMEDIATE")))
                    return true;
                e = q.lastError();
                return false;
            },
            begun)) {
        refusedWhole(doc, OmbrixADODB::DatabaseFailure(begun), QStringLiteral("BEGIN IMMEDIATE"), notStored);
        return false;
    }
    bool whole = false;
    if (!q.prepare(kInsert)) {
        refusedWhole(doc, OmbrixADODB::DatabaseFailure(q.lastError()), kInsert, notStored);
        whole = true;
    }
    for (int i = 0; !whole && i < doc.alarms.size(); ++i) {
        const MailDocuments::AlarmEvent &a = doc.alarms.at(i);
        const QVariantList values{a.alarmCategory, a.alarmType, a.deviceType, a.deviceID,
                                  activeTime(a.alarmActiveTime), doc.siteID, doc.groupID,
                                  modUtilities::NormaliseText(a.deviceText), modUtilities::NormaliseText(a.alarmText)};
        for (int v = 0; v < values.size(); ++v)
            q.bindValue(v, OmbrixADODB::sqlValue(values.at(v)));
        if (q.exec())
            continue;
        const ErrorReport::Failure f = OmbrixADODB::DatabaseFailure(q.lastError());
        if (refusesEveryWrite(f)) {
            refusedWhole(doc, f, kInsert, notStored);
            whole = true;
            break;
        }
        reportOnce(named(doc, a), f, kInsert);
        log(QStringLiteral("ALARM NOT STORED: ") + named(doc, a));
        notStored.append(i);
        // A refusal may have ended the transaction (a rule that rolls back): a later insert would
        // then be stored on its own. The document fails here; the caller offers the rest again.
        break;
    }
    q.finish();
    if (notStored.isEmpty()) {
        QSqlQuery commit(connPackager());
        if (commit.exec(QStringLiteral("COMMIT")))
            return true;
        refusedWhole(doc, OmbrixADODB::DatabaseFailure(commit.lastError()), QStringLiteral("COMMIT"), notStored);
    }
    QSqlQuery(connPackager()).exec(QStringLiteral("ROLLBACK"));
    return false;
}
}

ReturnStatus mPackager_PushAlarm(const QString &xmlParams)
{
    QList<qint32> notStored;
    return mPackager_PushAlarm(xmlParams, notStored);
}

ReturnStatus mPackager_PushAlarm(const QString &xmlParams, QList<qint32> &notStored)
{
    notStored.clear();
    if (!mPackager_isEmailEnabled()) {
        log(QStringLiteral("PUSH ALARM HAS FAILED DUE TO E-MAIL ENGINE BEING DISABLED BY THE USER"));
        return retStat_Failed;
    }
    MailDocuments::AlarmEvents doc;
    MailDocuments::ReadFailure failure;
    // The whole document is read before anything is stored: one that is not complete stores nothing.
    if (!MailDocuments::ReadAlarmEvents(xmlParams, doc, failure)) {
        reportError({Paths::programName(), failure.number, failure.description}, kFunction);
        modUtilities::EnableNewAlarmTimer(false);
        return retStat_Failed;
    }
    for (int i = 0; i < doc.alarms.size(); ++i) {
        log(QStringLiteral("New Alarm Rec#: ") + QString::number(state().nNewAlarmRecNo));
        // The counter only numbers log lines: past 32767 it starts again at 0.
        state().nNewAlarmRecNo = state().nNewAlarmRecNo == 32767 ? 0 : qint16(state().nNewAlarmRecNo + 1);
    }
    if (!doc.alarms.isEmpty() && !storeAll(doc, notStored)) {
        log(QStringLiteral("PUSH ALARM HAS FAILED - NONE OF THE %1 ALARMS OF SITE %2 STORED, %3 REFUSED")
                .arg(doc.alarms.size())
                .arg(doc.siteID)
                .arg(notStored.size()));
        return retStat_Failed;
    }
    forgetRefusals(doc);
    modUtilities::EnableNewAlarmTimer(true);
    return retStat_OK;
}
}
