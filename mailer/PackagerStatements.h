#pragma once
#include <QString>
#include <functional>

class QSqlError;

// The sender's own connection as a stop needs it: a statement that waits on another program's
// write lock waits in short attempts, each followed by a look at the stop; a statement still
// running when a stop comes is interrupted. packagerSql (MessagePackaging.h) runs on it.
namespace PackagerStatements {
// The longest wait on another program's lock of one attempt (the driver's busy time, in ms).
inline constexpr int kAttemptBusyMs = 100;
// How long a statement waits for a lock in all, as the data source's own busy time did.
inline constexpr int kPatienceMs = 5000;
// How long a statement still running after a stop may go on before it is interrupted.
inline constexpr int kStopGraceMs = 250;

// Opens the connection named so again with the short busy time and watches it; false with `error`.
bool guard(const QString &connectionName, const QString &dsn, QString *error);
// Before the connection closes: the watch ends.
void release();
// The sender is stopping (also without a signal): no attempt more, running statements interrupted.
void noteStop(bool stopping = true);
bool stopping();

// Runs `attempt` (one statement on the watched connection) again while it fails only because
// another program holds the lock, for kPatienceMs in all and never after a stop; `e` is the last
// failure. True once an attempt succeeds.
bool waitingOnLocks(const std::function<bool(QSqlError &e)> &attempt, QSqlError &e);

// Marks one statement as running on the watched connection while it lives.
class Running {
public:
    Running();
    ~Running();
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;
};
}
