#pragma once
#include "ErrorReport.h"
#include "MailDocuments.h"
#include "SentToEmailEngine.h"
#include <QDateTime>
#include <QList>
#include <QString>

// The statements of alarm forwarding on [Alarm Data]: one attempt each, a failure described in `f`
// (the caller's retry rule decides what follows). Values always bound.
namespace EmailForwardingRows {
struct Row {
    qint64 id = 0;       // [ID], the key the mark is written by
    qint32 siteId = 0;
    QDateTime when;
    QString deviceId;    // as stored
    QString category;    // two digits, as stored
    QString type;
    QString groupId;
};

// Current alarms (priority '3') of the site that repeat an unsent active history row of the same
// device, category and type get 3.
bool MarkRepeatedCurrentAlarms(qint32 siteId, ErrorReport::Failure &f);
// The site's unsent active rows joined with its [Group Data] row, newest first (each row once).
bool SelectUnsentActive(qint32 siteId, QList<Row> &rows, ErrorReport::Failure &f);
// The alarm element of one row: the device's number and text by category, the alarm's text.
bool FillAlarm(const Row &row, MailDocuments::AlarmEvent &alarm, ErrorReport::Failure &f);
// Marks exactly these rows (reported and logged by the access layer on failure).
void MarkRows(const QList<qint64> &ids, SentToEmailEngine::Mark mark);
// The site's rows in state '1' or '0' get 3.
void MarkInactiveNeverSend(qint32 siteId);
}
