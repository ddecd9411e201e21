#pragma once
#include <QSqlError>
#include <QString>
#include <QVariant>

class QSqlQuery;

// Statements of the main connection prepared once and run again with new values: the writers run
// the same few statements for every record of every reply. The statements are dropped before the
// main connection closes or is opened again.
namespace PreparedStatements {
// Binds `params` (as the access layer binds them) to the statement `sql` and runs it; null, with
// `error` set, when it cannot be prepared or run. The result is valid until the next call for the
// same text; finish() it when its rows are read.
QSqlQuery *run(const QString &sql, const QVariantList &params, QSqlError *error);
// Drops every kept statement.
void clear();
}
