#pragma once
#include "ConversionRun.h"

// The conversion of the local web application's database: its tables copied from the old file,
// then its event log turned into alarm and regulatory rows.
namespace VornConversion {
// The web application's install folder (setting VornPath of section Vorn), ending in '/'; the
// suite's vorn/ folder beside the program files when the setting is missing or empty.
QString vornFolder();
// The web application's database file, the new database of this conversion type.
QString vornDatabase();
// The oldest old-database version this conversion takes.
constexpr float kMinimumVersion = 3.0008f;

QStringList vornTables();
QStringList alarmTables();
// The tables with their fields read from the new database. False at the first that cannot be read.
bool LoadTableList(const QStringList &names, QList<clsTableAttrib> &list, ConversionRun &run);
// Empties each table; false (run failed, message shown) when one cannot be emptied.
bool ClearTables(const QList<clsTableAttrib> &list, ConversionRun &run);
// Copies each table from the old file by position; a table the old file lacks stays empty.
bool CopyVornTables(const QList<clsTableAttrib> &list, ConversionRun &run);
// The old alarm and regulatory rows of known events, then the unprocessed log rows.
bool ConvertAlarmLog(ConversionRun &run);
// All the steps in order; false when the run failed.
bool Convert(ConversionRun &run);
}
