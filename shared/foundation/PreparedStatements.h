#pragma once
#include <QSqlError>
#include <QString>
#include <QVariant>

class QSqlDatabase;
class QSqlQuery;

// Statements prepared once and run again with new values: the writers run the same few statements
// for every record of every reply, the e-mail sender for every message. They are kept per
// connection and dropped before their connection closes or is opened again.
namespace PreparedStatements {
// Binds `params` (as the access layer binds them) to the statement `sql` on the main connection and
// runs it; null, with `error` set, when it cannot be prepared or run. The result is valid until the
// next call for the same text; finish() it when its rows are read.
QSqlQuery *run(const QString &sql, const QVariantList &params, QSqlError *error);
// The same on a named connection of this thread.
QSqlQuery *run(const QSqlDatabase &connection, const QString &sql, const QVariantList &params, QSqlError *error);
// Drops every kept statement.
void clear();
// Drops the kept statements of the connection named so.
void clear(const QString &connectionName);
// A number that changes whenever kept statements are dropped (a connection closed, opened again
// or replaced): what was read on a connection before is of another connection once it changed.
quint64 generation();
}
