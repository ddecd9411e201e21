// PushAlarm: the alarms of one "alarmevents" document become rows of NewAlarms, each on its own.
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

// Stores each alarm on its own, so that one the database refuses does not hold back the others;
// the positions (from 0, in document order) of those not stored go to `notStored`.
void storeEach(const MailDocuments::AlarmEvents &doc, QList<qint32> &notStored)
{
    QSqlQuery q(connPackager());
    bool prepared = q.prepare(kInsert);
    for (int i = 0; i < doc.alarms.size(); ++i) {
        const MailDocuments::AlarmEvent &a = doc.alarms.at(i);
        if (prepared) {
            const QVariantList values{a.alarmCategory, a.alarmType, a.deviceType, a.deviceID,
                                      activeTime(a.alarmActiveTime), doc.siteID, doc.groupID,
                                      modUtilities::NormaliseText(a.deviceText), modUtilities::NormaliseText(a.alarmText)};
            for (int v = 0; v < values.size(); ++v)
                q.bindValue(v, OmbrixADODB::sqlValue(values.at(v)));
            if (q.exec())
                continue;
        }
        const ErrorReport::Failure f = OmbrixADODB::DatabaseFailure(q.lastError());
        ErrorReport::report(f, QStringLiteral("OmbrixADODB"), QStringLiteral("ExecuteSQL"), kInsert);
        if (!prepared || refusesEveryWrite(f)) {
            modUtilities::WriteSenderLog(QString::number(doc.alarms.size() - i)
                                             + QStringLiteral(" ALARMS NOT STORED, FROM ") + named(doc, a)
                                             + QStringLiteral(" - THEY ARE OFFERED AGAIN"),
                                         true);
            for (int rest = i; rest < doc.alarms.size(); ++rest)
                notStored.append(rest);
            return;
        }
        modUtilities::WriteSenderLog(QStringLiteral("ALARM NOT STORED: ") + named(doc, a)
                                         + QStringLiteral(" - IT IS OFFERED AGAIN"),
                                     true);
        notStored.append(i);
    }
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
    storeEach(doc, notStored);
    modUtilities::EnableNewAlarmTimer(true);
    return retStat_OK;
}
}
