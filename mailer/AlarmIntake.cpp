// PushAlarm: the alarms of one "alarmevents" document become rows of NewAlarms.
#include "MailDocuments.h"
#include "OmbrixADODB.h"
#include "Paths.h"
#include "modMessagePackager.h"
#include "modUtilities.h"
#include <QSqlQuery>

namespace modMessagePackager {
namespace {
const QString kFunction = QStringLiteral("mPackager_PushAlarm");
const QString kInsert = QStringLiteral(
    "INSERT INTO NewAlarms (AlarmCategory, AlarmType, DeviceType, DeviceID, AlarmActiveTime, SiteID, GroupID, "
    "DeviceText, AlarmText) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The instant when the text is one, else the text as sent.
QVariant activeTime(const QString &text)
{
    const QDateTime when = MailDocuments::AlarmActiveTimeValue(text);
    return when.isValid() ? QVariant(when) : QVariant(text);
}

void quietly(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    q.exec(sql);
}

// Stores every alarm or none: the caller marks the whole document taken or refused.
bool storeAll(const MailDocuments::AlarmEvents &doc)
{
    QSqlDatabase db = connPackager();
    if (!OmbrixADODB::ExecuteSQL(QStringLiteral("BEGIN IMMEDIATE"), db))
        return false;
    for (const MailDocuments::AlarmEvent &a : doc.alarms) {
        const QVariantList values{a.alarmCategory, a.alarmType, a.deviceType, a.deviceID, activeTime(a.alarmActiveTime),
                                  doc.siteID, doc.groupID, modUtilities::NormaliseText(a.deviceText),
                                  modUtilities::NormaliseText(a.alarmText)};
        if (!OmbrixADODB::ExecuteSQL(kInsert, db, nullptr, values)) {
            quietly(db, QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    if (!OmbrixADODB::ExecuteSQL(QStringLiteral("COMMIT"), db)) {
        quietly(db, QStringLiteral("ROLLBACK"));
        return false;
    }
    return true;
}
}

ReturnStatus mPackager_PushAlarm(const QString &xmlParams)
{
    if (!mPackager_isEmailEnabled()) {
        modUtilities::WriteSenderLog(
            QStringLiteral("PUSH ALARM HAS FAILED DUE TO E-MAIL ENGINE BEING DISABLED BY THE USER"), true);
        return retStat_Failed;
    }
    MailDocuments::AlarmEvents doc;
    MailDocuments::ReadFailure failure;
    if (!MailDocuments::ReadAlarmEvents(xmlParams, doc, failure)) {
        reportError({Paths::programName(), failure.number, failure.description}, kFunction);
        modUtilities::EnableNewAlarmTimer(false);
        return retStat_Failed;
    }
    for (int i = 0; i < doc.alarms.size(); ++i) {
        modUtilities::WriteSenderLog(QStringLiteral("New Alarm Rec#: ") + QString::number(state().nNewAlarmRecNo), true);
        // The counter only numbers log lines: past 32767 it starts again at 0.
        state().nNewAlarmRecNo = state().nNewAlarmRecNo == 32767 ? 0 : qint16(state().nNewAlarmRecNo + 1);
    }
    if (!doc.alarms.isEmpty() && !storeAll(doc)) {
        modUtilities::EnableNewAlarmTimer(false);
        return retStat_Failed;
    }
    modUtilities::EnableNewAlarmTimer(true);
    return retStat_OK;
}
}
