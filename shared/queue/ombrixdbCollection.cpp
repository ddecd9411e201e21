/*
 * Writes single rows to the two collection-type tables, passing labels and times through shared
 * rules before they are stored. AppendCollectionEdit() opens and closes its own recordset and
 * writes through OmbrixADODB::WithRetry, while AppendCollectionSetup() adds to a recordset the
 * caller keeps open and leaves error handling to it. Both fill the columns with setItem() between
 * addNew() and update().
 */
#include "ombrixdbCollection.h"
#include "OmbrixADODB.h"
#include "StringTable.h"

// Stored as Retries by AppendCollectionSetup(); AppendCollectionEdit() takes the number as an
// argument instead.
int CollectionRetries = 0;

namespace {
const QString kModule = QStringLiteral("ombrixDB");

// Fills the pending row only, so addNew() must come before it and update() after. All values share
// one type, so two arguments in the wrong order would compile and land in each other's columns.
void setItem(Recordset &rs, const QVariant &type, const QVariant &label, const QVariant &storage,
             const QVariant &enable, const QVariant &retries, const QVariant &dataType, const QVariant &period,
             const QVariant &timeOfDay, const QVariant &dayOfWeek, const QVariant &dayOfMonth,
             const QVariant &minutes)
{
    rs.setValue(QStringLiteral("Collection Type Id"), type);
    rs.setValue(QStringLiteral("Label"), label);
    rs.setValue(QStringLiteral("Storage Type"), storage);
    rs.setValue(QStringLiteral("Enable"), enable);
    rs.setValue(QStringLiteral("Retries"), retries);
    rs.setValue(QStringLiteral("Data Type"), dataType);
    rs.setValue(QStringLiteral("Period"), period);
    rs.setValue(QStringLiteral("Time-of-Day"), timeOfDay);
    rs.setValue(QStringLiteral("Day-of-Week"), dayOfWeek);
    rs.setValue(QStringLiteral("Day-of-Month"), dayOfMonth);
    rs.setValue(QStringLiteral("Minutes Past Hour"), minutes);
}
}

namespace ombrixdb {
// Only this exact text is changed; any other spelling of midnight passes as it is. Null would
// become an empty string, so both writers test for it first.
QString StoredTimeOfDay(const QVariant &timeOfDay)
{
    const QString t = timeOfDay.toString();
    return t == QLatin1String("12:00 AM") ? QStringLiteral("12:01 AM") : t;
}

// A label of spaces alone counts as blank. Other labels keep their outer spaces, and 75 characters
// are cut to the first 60; the blank label itself is not cut.
QVariant StoredLabel(const QVariant &label, const QString &blankLabel)
{
    const QString text = label.toString();
    if (text.trimmed().isEmpty())
        return blankLabel;
    return text.left(60);
}

qint64 AppendCollectionEdit(const QVariant &collectionTypeId, const QVariant &label, const QVariant &storageType,
                            const QVariant &enable, const QVariant &retries, const QVariant &dataType,
                            const QVariant &period, QVariant &timeOfDay, const QVariant &dayOfWeek,
                            const QVariant &dayOfMonth, const QVariant &minutesPastHour)
{
    Recordset rs;
    // Opened for appending only: no existing row is read.
    if (!OmbrixADODB::OpenTableEdit(QStringLiteral("[Collection-Type Edit Setup]"), rs, QStringLiteral("0")))
        return -99;
    // Changed before the write is tried, so the caller sees the new time even if the row then
    // fails. Null stays null.
    if (!timeOfDay.isNull())
        timeOfDay = StoredTimeOfDay(timeOfDay);
    // Keeps -99 unless an attempt stores the row, so the outcome of WithRetry need not be looked
    // at.
    qint64 id = -99;
    OmbrixADODB::WithRetry(QStringLiteral("AppendCollectionEdit"), std::nullopt,
        [&](ErrorReport::Failure &f) {
            // The row is begun inside the attempt and cancelled on failure, so a repeated attempt
            // starts with a fresh row.
            rs.addNew();
            setItem(rs, collectionTypeId, StoredLabel(label, StringTable::text(843)), storageType, enable, retries,
                    dataType, period, timeOfDay, dayOfWeek, dayOfMonth, minutesPastHour);
            if (!rs.update()) {
                f.source = QStringLiteral("Ombrix");
                f.number = -2147467259;
                f.description = rs.lastError();
                rs.cancelUpdate();
                return false;
            }
            id = rs.integer(QStringLiteral("ID"), -99);
            return true;
        },
        kModule);
    rs.close();
    return id;
}

bool AppendCollectionSetup(Recordset &rs, const QVariant &collectionTypeId, const QVariant &label,
                           const QVariant &storageType, const QVariant &enable, const QVariant &dataType,
                           const QVariant &period, QVariant &timeOfDay, const QVariant &dayOfWeek,
                           const QVariant &dayOfMonth, const QVariant &minutesPastHour)
{
    if (!timeOfDay.isNull())
        timeOfDay = StoredTimeOfDay(timeOfDay);
    // Here a blank label also gets the type's number: type 7 is stored as the default text
    // followed by " 7". StoredLabel() is reached only with text in the label, so its blank
    // argument is not used.
    const QVariant stored = label.toString().trimmed().isEmpty()
        ? QVariant(StringTable::text(843) + QLatin1Char(' ') + collectionTypeId.toString())
        : StoredLabel(label, QString());
    rs.addNew();
    setItem(rs, collectionTypeId, stored, storageType, enable, CollectionRetries, dataType, period, timeOfDay,
            dayOfWeek, dayOfMonth, minutesPastHour);
    if (!rs.update()) {
        // Drops the half-made row, so the caller's recordset is not left with a pending addition.
        rs.cancelUpdate();
        return false;
    }
    rs.moveLast();
    return true;
}
}
