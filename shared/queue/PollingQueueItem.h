#pragma once
#include <QDateTime>
#include <QString>

// One row of [Polling Queue] as the request engines hold it. A load replaces the whole record;
// what the loading operation does not fill stays empty or zero.
struct PollingQueueItem {
    bool Found = false;
    qint64 ID = 0;
    QString DataType;
    QString StorageType;
    QString Status;            // progress mark of the request engines; never filled by a load
    int Retries = 0;
    int Attempts = 0;
    QString ConnectionTypeTag; // set by the poller at the start of a run; never filled by a load
    QDateTime DateTime;
    int Period = 0;
    qint64 CollectionTypeId = 0; // [ID] of the schedule row the queue row came from
};

// [Period] codes.
enum PollPeriod {
    Every5Minutes = 1,
    Every10Minutes = 2,
    Every30Minutes = 3,
    Hourly = 4,
    Daily = 5,
    Weekly = 6,
    Monthly = 7,
};

// [Storage Type] "0", "1", "2" as the request engines use it: 1 database, 2 capture file, 3 both;
// any other text counts as "0".
inline int StorageModeOf(const QString &storageType)
{
    bool ok = false;
    const int n = storageType.trimmed().toInt(&ok);
    return (ok && n >= 0 && n <= 2) ? n + 1 : 1;
}
