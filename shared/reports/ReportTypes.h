#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The report types of the report window: what each one offers, fills and shows.
namespace ReportTypes {
// One step of a site pass, in the order a report type runs them.
enum class Step {
    LoadTankIdList, LoadProductIdList, LoadLineIdList, LoadSensorIdList, LoadZorvSensorIdList,
    LoadPumpIdList, LoadRelayIdList, LoadInputIdList, LoadContactIdList, LoadCommIdList,
    CopyTankSetup, CopyProductSetup, CopySensorSetup, CopyLineSetup, CopyPumpSetup, CopyRelaySetup,
    CopyInputSetup, CopyContactSetup, CopyCommSetup, CopyHoses, CopyCustomAlarms,
    Fill,            // the type's fill (FillSpec)
    ConsoleSetupRow, // the [Site ID Report] row of the console set-up report (report id 10)
};

struct TypeInfo {
    int type = -1;
    int listText = 0;        // string-table text of the list entry
    bool datesShown = true;  // the period's frames are shown while the entry is selected
    QString dbBase;          // report database and data source, before the program's suffix
    QString templateBase;    // template file name before the language suffix and ".rpt"
    int previewTitle = 0;    // string-table text handed to the viewer
    QStringList emptyTables; // what the emptying procedure deletes, in order
    QList<Step> steps;       // one site pass
};

// The type of that number; nullptr for a number that names no report with a database (3, 11, 14-17).
const TypeInfo *info(int type);
// Every type of the window's table in number order (3 included, without a database).
QList<int> allTypes();
// The list text of a type (0 for none); the type of a list text (-1 for none).
int listText(int type);
int typeOfListText(int text);
// The compliance report's own number.
constexpr int kCompliance = 3;

// The title a report's pages and files carry: its preview title without the word " Preview".
QString documentTitle(const QString &previewTitle);

// The template suffix of a site language code: 12 "-t", 10 "-g", 11 "-r", else none.
QString languageSuffix(int languageCode);
}
