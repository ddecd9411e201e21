#pragma once
#include <QSet>
#include <QString>

class RequestEngine;
struct SiteSetupRecord;

// What the poller asks the console: the first commands of a run and the lists of each due item.
namespace PollerItems {
// The text queued with requester 4 when the link comes up.
QString FirstRequestsText(const QString &consoleType);
void QueueFirstRequests(RequestEngine &engine);

enum class Build { Queued, Handled, NoItem };
// Loads the site's current due row and queues its commands (or finishes or fails it at once).
// NoItem: nothing is left to collect (or the row came back after it was built in this run).
Build BuildRequestsForItem(RequestEngine &engine, QSet<qint64> &built);
}
