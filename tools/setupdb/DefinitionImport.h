#pragma once
#include <QSqlDatabase>
#include <QString>

// `ombrix_setupdb --import-definitions FILE.sql`: loads an installation's definition rows into the
// communication server's database "Trellon". The file is read as data: only statements
//   DELETE FROM [Table];
//   INSERT [OR REPLACE | OR IGNORE] INTO [Table] ([Column], ...) VALUES (literal, ...), (...);
// on the tables of "Trellon" and their columns are taken, the literals being numbers, 'texts'
// and NULL, stored as bound values. One transaction: a bad statement stores nothing.
namespace DefinitionImport {
struct Result {
    bool ok = false;
    int rows = 0;
    QString error; // "line N: ..."
};
Result importFile(QSqlDatabase db, const QString &file);
}
