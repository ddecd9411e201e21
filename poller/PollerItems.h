#pragma once
#include <QSet>
#include <QString>
#include <functional>

class RequestEngine;

// The poller's items over the request engine: the first commands of a run and the requests of
// each due row, built from the poller's own command lists (PollerCommandLists).
namespace PollerItems {
void QueueFirstRequests(RequestEngine &engine);

enum class Build { Queued, Handled, NoItem };
// Loads the site's current due row and queues its commands (or finishes or fails it at once);
// `setStepLabel` shows the item's step label, when it has one, before its commands go out.
// NoItem: nothing is left to collect (or the row came back after it was built in this run).
Build BuildRequestsForItem(RequestEngine &engine, QSet<qint64> &built,
                           const std::function<void(const QString &)> &setStepLabel);
}
