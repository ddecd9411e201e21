#pragma once
#include <QString>

namespace OmbrixADODB {
// Opens (or re-opens) the Qt connection `connName` on the data source `dsn` by its name: adds the
// data source (default file data/<dsn>.db) when it is missing, creates a missing database file from
// the schema script `schema` (none: a missing file fails), and never replaces an existing file.
// `pathGiven`: the caller has just pointed the data source at its file, so its folder may be made.
// False, with `error` saying what is wrong and where, when the connection cannot be opened.
// True when the file exists and holds no table: 0 bytes, or an SQLite file without tables (a read-only look).
bool HoldsNoTables(const QString &file);
bool openNamedConnection(const QString &dsn, const QString &connName, const QString &schema, QString *error,
                         bool pathGiven = false);
}
