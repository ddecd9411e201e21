#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The shipped rows of the catalogue tables of a database made by an older set-up: a table of
// `tables` that is empty gets the template's rows for it; a table that has rows is left as the
// user keeps it, and so is a table the template ships no rows for.
namespace ShippedRows {
// The template statements that write rows into `table` ("INSERT ... INTO [table]").
QStringList statementsFor(const QString &script, const QString &table);
// Fills the empty tables of `tables` in one transaction. The tables filled go to `filled`; false,
// with `error`, when a statement failed (nothing is kept then).
bool fillEmpty(QSqlDatabase db, const QString &script, const QStringList &tables, QStringList *filled,
               QString *error);
}
