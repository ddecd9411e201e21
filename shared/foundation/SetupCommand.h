#pragma once
#include <QString>

// The command line of the database set-up (ombrix_setupdb beside the program files), with the
// settings this run depends on, for the messages that send the user to it.
namespace SetupCommand {
// "ombrix_setupdb", or "ombrix_setupdb --repoint" when `repoint`, prefixed by OMBRIX_HOME,
// XDG_DATA_HOME and ODBCINI as this process has them.
QString line(bool repoint);
// The lines that tell the user how to have the missing database `file` of the data source "Ombrix"
// made: the set-up command, and the --repoint one when `file` is not the default database file.
QString missingDatabaseHint(const QString &file);
// One shell word: kept as it is when plain, else in single quotes.
QString shellWord(const QString &word);
}
