#pragma once
#include <QString>
#include <optional>

namespace ODBC_DSN {
// A lock on the user's data-source file, shared by every process of the suite: an flock on the file
// "<data-source file>.lock" beside it. unixODBC rewrites the whole file on each attribute it writes, so
// readers take it shared and writers exclusive. Re-entrant within a process (a nested lock of the same
// or a weaker kind costs nothing; a nested exclusive lock inside a shared one converts it for its life).
class FileLock {
public:
    enum Mode { Shared, Exclusive };
    explicit FileLock(Mode mode);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // False when the lock file cannot be opened or the lock not taken in time; error() says why.
    bool isHeld() const { return m_held; }
    QString error() const { return m_error; }

    // The lock file itself records the entry an exclusive holder is writing, so that the next holder
    // knows an entry left half-written by a process that died. Only while held exclusive.
    bool markWriting(const QString &name);
    bool clearWriting();
    std::optional<QString> interruptedWrite() const;

    static QString lockFile();

private:
    bool m_held = false;
    bool m_converted = false;
    QString m_error;
};
}
