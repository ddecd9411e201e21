#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// `ombrix_setupdb --import-alarm-types FILE.csv`: replaces or extends the alarm catalogue
// [Alarm Type Information] from a comma-separated file whose first line names the table's columns.
// A row with the category and type of a stored row replaces it; a new kind is added and offered in
// the master alarm list under its category's group. One transaction: a bad row stores nothing.
namespace AlarmTypeImport {
struct Result {
    bool ok = false;
    int imported = 0;
    QString error; // "line N: ..." for a bad row
};
// Splits one CSV line into fields ('"' quotes, '""' inside quotes); false when a quote is open.
bool splitLine(const QString &line, QStringList &fields);
Result importFile(QSqlDatabase db, const QString &file);
}
