#pragma once
#include "ReportPeriod.h"
#include <QDateTime>
#include <QString>

// The report window's variables that its run, fills, copies and id lists share.
struct ReportState {
    // The node the window is bound to: "S" a site, "G" a group, "R" the root group.
    QString strNodeKind = QStringLiteral("R");
    qint32 lNodeId = 2;
    // The reconciliation flag ([DPX]) of the site record loaded for the node's number.
    bool reportSiteDpx = false;
    // Some site in scope has [DPX], [Vac], [ZSLD] set (from the report list).
    bool bAnyDpx = false;
    bool bVacSensors = false;
    bool bZsldSensors = false;

    QString strBasePath;   // holds the "reports" folder of the templates
    QString strMainDbPath; // the main database file, attached to the report connection
    bool bEndDateSet = false;

    PeriodControls start, end; // the values of the twelve up-downs

    qint16 nReportType = 0;
    QDateTime dtStartDate, dtEndDate;
    qint16 nStartHour24 = 0, nEndHour24 = 0;
    QString strReportDbName;

    // Id lists of the current site: decimal ids joined by "," (built from numbers only).
    QString strTankIdList, strProductIdList, strLineIdList, strSensorIdList, strPumpIdList;
    QString strRelayIdList, strInputIdList, strContactIdList, strCommIdList;
};

// The program's report database suffix: "t" in the terminal program, "s" in the site manager.
QString &strReportDbSuffix();
