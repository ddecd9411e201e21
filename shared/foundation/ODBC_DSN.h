#pragma once
#include <QString>
#include <optional>

// Per-user ODBC data sources of the SQLite driver (odbc.ini, or the file $ODBCINI names).
// Every change holds the exclusive FileLock and every read the shared one, and reads see the file
// as it is now (not unixODBC's cached copy), so programs started together never mix their writes.
namespace ODBC_DSN {
// Adds, or overwrites, the data source `name` for the database file `file`.
// False when the driver's installer refused it or the entry does not read back whole as written.
bool CreateDSN(const QString &name, const QString &file);
// Points `name` at `file`, writing only when the entry is not already complete and pointing there.
bool ensureDSN(const QString &name, const QString &file);
bool RemoveDSN(const QString &name);
// True when the entry has every attribute CreateDSN writes (Driver, Database, Timeout, JournalMode,
// SyncPragma, FKSupport), none empty.
bool isComplete(const QString &name);
// Removes an entry that a process which died while writing it left incomplete (the lock file names it).
void recoverInterruptedWrite();
// Before a connection is opened: makes unixODBC forget what it cached when another process has
// changed the data-source file since this process last looked (the driver reads its values from
// that cache for about 20 s).
void refreshCache();
// The data source's database file; nullopt when the entry or its file value is missing.
// Paths of any length are read whole.
std::optional<QString> databaseFile(const QString &name);
// One attribute of an entry, read whole; nullopt when the entry or the attribute is missing.
// `system` reads the machine's data sources instead of the user's.
std::optional<QString> attribute(const QString &name, const QString &key, bool system = false);
// Writes one attribute of an existing entry.
bool setAttribute(const QString &name, const QString &key, const QString &value);
// True when the user's data-source file has an entry (section) of that name.
bool entryExists(const QString &name);
// The user's data-source file as unixODBC resolves it ($ODBCINI, else .odbc.ini in the home folder
// of the user account).
QString userIniFile();
// The default database file of data source `name`: <base>/data/<name>.db.
QString defaultDatabaseFile(const QString &name);
// A data-source name holds only letters, digits, blanks, '_', '-' and '.'.
bool isValidName(const QString &name);
// The longest database path that reads back whole from a data source (unixODBC cuts values at
// 511 characters, and the SQLite driver reads no more): a value of 511 may have been cut.
constexpr int kMaxDriverPath = 510;
}
