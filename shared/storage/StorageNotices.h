#pragma once
#include <QList>
#include <QString>

// What storing a reply could not do as asked while its rows went on being stored: a capture file
// that cannot be written, a tank without a set-up row. The storage layer adds notices; whoever
// stores a reply (the replay tool, the request engine) takes them after it. Each problem is also
// written to the error log, once per program run.
namespace StorageNotices {
struct Notice {
    QString text;         // "capture file /x/txtfiles/inv00012.txt cannot be written"
    bool failure = false; // data asked for was lost (a capture file), not only stored by a fallback rule
};

// A capture file that cannot be created, opened or written: a notice, and an error-log entry the
// first time the path fails in this run.
void CaptureFileFailed(const QString &path);
// Adds a notice; one with the same text that is still pending is not added again.
void Add(const QString &text, bool failure);

// The notices since the last Take (the key lookups' tanks without a set-up row included), in the
// order they arose; the list is then empty.
QList<Notice> Take();
// True when one of the notices is a failure.
bool AnyFailure(const QList<Notice> &notices);

// Forgets the pending notices and which problems were logged (a new run; tests).
void Reset();
}
