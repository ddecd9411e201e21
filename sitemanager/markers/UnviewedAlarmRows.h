#pragma once
#include <QList>
#include <QString>

// The current unviewed rows of [Alarm Data] that the unviewed-alarms window shows and confirms.
// Every value reaches the database bound.
namespace UnviewedAlarmRows {
struct Row {
    int category = 0;
    int type = 0;
    qint32 siteId = 0;
    qint32 deviceId = 0;
};
// The rows of one site (siteId not 0) or of all sites, in the database's order. A row without
// category, type, device (or, for all sites, site) is passed over. The ids are the rows' own, -99 too.
QList<Row> Read(qint32 siteId);
// Marks every current row of that site, category and type as viewed. False when a statement failed.
bool ConfirmAlarmRows(qint32 siteId, int category, int type);
// Deletes the viewed current communication alarms (category '99') of a site, or of all sites.
bool PurgeViewedCommAlarms(qint32 siteId);
bool PurgeAllViewedCommAlarms();
// Category and type as stored: at least two digits, zero padded.
QString TwoDigits(int value);
}
