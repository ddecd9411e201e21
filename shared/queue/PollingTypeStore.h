#pragma once
#include "Recordset.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the collection-type editor reads and writes in the database, apart from the row writers.
namespace PollingTypeStore {
// The identifier of a new type: the highest stored one plus 1, or 2 when none is stored.
std::optional<qint32> NewTypeId();
// The stored rows of a type, in the table's order.
bool LoadStoredRows(qint32 collectionType, Recordset &rs);
QStringList DistinctLabels(bool *ok = nullptr);
// Names of the custom command sets offered as data kinds (name and commands both filled in).
QStringList CustomCommandNames(bool *ok = nullptr);
// True when another type has this label; nullopt when the query failed.
std::optional<bool> LabelTaken(const QString &label, qint32 collectionType);
// The console type of a site ([Site Setup].[Type]); empty when unknown.
QString SiteConsoleType(qint32 siteId);
bool DeleteScratchRow(qint64 id);
bool DeleteScratchRows(const QList<qint64> &ids);

struct SaveRequest {
    qint32 collectionType = 0;
    bool newType = false;
    qint32 siteId = 0;
    QString label;
    int retries = 0;
    QList<qint64> scratchRows; // the editor's own scratch rows, in the order to store them
};
// Replaces the type's stored rows by the scratch rows, links the site and rebuilds the queue of
// the type's sites, all in one transaction. A new type whose identifier was taken meanwhile gets
// a fresh one (written back into `collectionType`). False when anything failed: nothing changed.
bool SaveType(SaveRequest &request);
}
