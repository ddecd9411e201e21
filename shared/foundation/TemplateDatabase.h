#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// Schema scripts compiled into the suite (":/ombrix/schema/<name>.sql") and the creation of a
// new database file from one.
namespace TemplateDatabase {
// The script's text; empty when there is no such script. A name listed in "schema/aliases.txt"
// loads the script it names there. "@table" lines are expanded.
QString script(const QString &name);
// A line "@table <script> [Name]" (optionally "AS [Other]") stands for the CREATE TABLE statement of
// [Name] in that other script, renamed to [Other]; script() expands them. Empty when a table is missing.
QString expandTables(const QString &text, const std::function<QString(const QString &)> &load);
// The lines "<data source> <script>" of an alias file by data source ('#' starts a comment line).
QHash<QString, QString> aliases(const QString &text);
// The statements of a script, split at the ';' that ends a line (CREATE TRIGGER ... END; kept whole).
QStringList statements(const QString &script);
// Runs every statement in one transaction. False, with `error` set, when one fails (nothing kept).
bool apply(QSqlDatabase db, const QString &script, QString *error = nullptr);
}
