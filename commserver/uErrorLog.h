#pragma once
#include <QString>

class Exception;

// The server's error log: Log/ErrorLog.csv below the base folder, one CSV record an entry:
// program, code, unit, routine, message, exception message, date and time.
namespace uErrorLog {
// Appends one record; true when it was written. A log that cannot be opened or written is
// skipped (false); the server goes on.
bool LogError(int code, const QString &unitName, const QString &procName, const QString &msg,
              const Exception *e = nullptr);
// Writes the same record as LogError.
bool LogWarning(int code, const QString &unitName, const QString &procName, const QString &msg,
                const Exception *e = nullptr);
QString LogFileName();
// One record without its line end; a field holding a comma, quote or line break is quoted.
QString FormatRecord(int code, const QString &unitName, const QString &procName, const QString &msg,
                     const QString &exceptionMessage);
QString CsvField(const QString &text);
}
