#pragma once
#include <QList>
#include <QString>

// A poller's hold on one site, beside the database: an flock on "<database file>.polls/<site>.lock".
// The kernel lets go of it however the holder ends, so a live holder is told from a dead one. The
// file names the holder's process while it holds the site, then the queue rows it marked and the
// port it reserved, and is emptied by its orderly end, so the next holder knows when the last one
// died without its clean-up and what exactly it left marked.
class SiteRunLock {
public:
    enum class Outcome {
        Taken,
        TakenFromDeadHolder, // the last holder ended without its clean-up: its queue marks are stale
        HeldByLiveRun,       // another live program holds the site
        Failed,              // the lock file cannot be made or locked: error() says why
    };

    SiteRunLock() = default;
    ~SiteRunLock() { release(); }
    SiteRunLock(const SiteRunLock &) = delete;
    SiteRunLock &operator=(const SiteRunLock &) = delete;

    Outcome take(qint32 siteId);
    // Empties the file and lets go; nothing when not held.
    void release();
    bool held() const { return m_fd >= 0; }
    QString error() const { return m_error; }
    // The process the file named when take() ran (the live or the dead holder); 0 when none.
    qint64 otherHolder() const { return m_other; }
    // What a dead holder had recorded: the rows it marked in process and the port it reserved (0).
    QList<qint64> staleRows() const { return m_staleRows; }
    int stalePort() const { return m_stalePort; }
    // Records what this holder marked (written beside its process number); false when it could not.
    bool record(const QList<qint64> &rows, int port);

    // The folder of the lock files of the data source "Ombrix".
    static QString folder();

private:
    int m_fd = -1;
    QString m_error;
    qint64 m_other = 0;
    QList<qint64> m_staleRows;
    int m_stalePort = 0;
};
