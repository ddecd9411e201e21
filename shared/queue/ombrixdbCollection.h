#pragma once
#include "CollectionRetries.h"
#include "Recordset.h"
#include <QVariant>

// Row writers of the two collection-type tables. Both store a blank label as the default label
// and the time "12:00 AM" as "12:01 AM"; longer labels are cut to 60 characters.
namespace ombrixdb {
// Adds one row to [Collection-Type Edit Setup] and returns its ID; -99 when it failed (reported).
// `timeOfDay` is changed to what was stored.
qint64 AppendCollectionEdit(const QVariant &collectionTypeId, const QVariant &label, const QVariant &storageType,
                            const QVariant &enable, const QVariant &retries, const QVariant &dataType,
                            const QVariant &period, QVariant &timeOfDay, const QVariant &dayOfWeek,
                            const QVariant &dayOfMonth, const QVariant &minutesPastHour);

// Adds one row to the caller's [Collection-Type Setup Information] recordset (opened with
// OmbrixADODB::OpenTableEdit), with Retries = CollectionRetries, and moves to the last row.
// False when the row could not be stored (the recordset's lastError says why); nothing is reported here.
bool AppendCollectionSetup(Recordset &rs, const QVariant &collectionTypeId, const QVariant &label,
                           const QVariant &storageType, const QVariant &enable, const QVariant &dataType,
                           const QVariant &period, QVariant &timeOfDay, const QVariant &dayOfWeek,
                           const QVariant &dayOfMonth, const QVariant &minutesPastHour);

// The stored forms of the two rules.
QString StoredTimeOfDay(const QVariant &timeOfDay);
QVariant StoredLabel(const QVariant &label, const QString &blankLabel);
}
