#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// A report template: which report table a layout reads from its report database, how its rows
// belong to a site and fall into groups, and the columns it prints. One template file per report
// template name, lines of "<word> <value>":
//   report 1                                        the [Site ID Report] id whose sites it shows (none: all)
//   table Inventory Report                          the report table
//   key Tank ID | Tank Setup Information | Tank Number, Label   group key, its set-up copy and heading
//   key TankID=Tank ID | Tank Setup Information | Tank Number, Label   when the set-up copy names it apart
//   site Site ID                                    (instead of key) the table's own site column
//   order r.[Tank ID], r.[Date & time] DESC         the order the rows are printed in
//   column Date & time | Date and time | datetime   column, heading, kind (text, number, datetime)
//   column Device ID | Device | device              an alarm's device, named by its [Alarm Category]
//                                                   from the report database's set-up copies
//   form                                            each row as heading and value lines, not a table row
struct ReportLayout {
    struct Column {
        QString name, heading, kind;
    };
    int reportId = -1;
    QString table;
    QString keyColumn, keyTable;
    QString setupKeyColumn; // the key's name in the set-up copy
    QStringList keyHeading;
    QString siteColumn;
    QString order;
    QList<Column> columns;
    bool form = false;

    bool hasDevice() const;

    // False, with `error` naming the line, when the text is no layout.
    static bool parse(const QString &text, ReportLayout &out, QString *error = nullptr);
    static bool load(const QString &file, ReportLayout &out, QString *error = nullptr);
};
