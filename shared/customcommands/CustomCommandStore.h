#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The table CustomCommands: one row a custom command, found by its Command_Number.
namespace CustomCommandStore {
struct Row {
    int Number = 0; // Command_Number
    QString Name;
    QString Command;
    int DataType = 0;
};

// The rows in DataType order, at most `limit`; nullopt when the query failed.
std::optional<QList<Row>> LoadRows(int limit = 50);
// The stored command text of a name (empty when none or Null).
QString CommandOfName(const QString &name);
// The non-blank names, in Command_Number order (the terminal's buttons and pick list).
QStringList Names();
// The defined sizes of Command_Name and Command.
void FieldSizes(int &nameMax, int &commandMax);
// True when any of the rows with those Command_Numbers has its DataType in [Polling Queue].
bool AnyInPollingQueue(const QList<int> &numbers);
// Writes the row of `number`, creating it (with the next DataType) when there is none.
bool WriteRow(int number, const QString &name, const QString &command);
// `preferred` when no row has that Command_Number, else one above the largest.
int FreeNumber(int preferred);
}
