#pragma once
#include <QString>
#include <optional>

// Per-user ODBC data sources of the SQLite driver (odbc.ini, or the file $ODBCINI names).
namespace ODBC_DSN {
// Adds, or overwrites, the data source `name` for the database file `file`.
bool CreateDSN(const QString &name, const QString &file);
bool RemoveDSN(const QString &name);
// The data source's database file; nullopt when the entry or its file value is missing.
// Paths of any length are read whole.
std::optional<QString> databaseFile(const QString &name);
// The default database file of data source `name`: <base>/data/<name>.db.
QString defaultDatabaseFile(const QString &name);
// A data-source name holds only letters, digits, blanks, '_', '-' and '.'.
bool isValidName(const QString &name);
}
