/*
 * Reads and writes the collection-type editor's data: lookups for its lists, clean-up of its
 * scratch rows, and the save that turns scratch rows into stored ones. Reads report a failed query
 * apart from an empty result, except SiteConsoleType, which returns an empty string for both.
 * SaveType does its work inside one transaction, in a fixed order: settle the identifier, clear
 * the old rows, copy the scratch rows, link the site, rebuild the queue. Scratch rows stay in
 * place after a save; the caller deletes them.
 */
#include "PollingTypeStore.h"
#include "CollectionRetries.h"
#include "OmbrixADODB.h"
#include "PollDB.h"
#include "ombrixdbCollection.h"

namespace {
const QString kStored = QStringLiteral("[Collection-Type Setup Information]");
const QString kScratch = QStringLiteral("[Collection-Type Edit Setup]");

// Builds the placeholders of an IN list, so 3 gives "?,?,?". Zero gives an empty text, which is
// why callers handle an empty id list before they build the statement.
QString marks(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

std::optional<qint32> nextTypeId()
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT MAX([Collection Type Id]) FROM ") + kStored, rs))
        return std::nullopt;
    // MAX over an empty table still returns one row, holding NULL, so the null test is what
    // catches "no types stored".
    if (rs.eof() || rs.value(0).isNull())
        return 2;
    // The floor of 2 keeps a new type off identifier 1, which the editor's load takes to mean "new
    // type". A highest identifier of 0 gives 2, and 7 gives 8.
    return qMax<qint32>(2, qint32(rs.value(0).toLongLong() + 1));
}
}

namespace PollingTypeStore {
// The number is not reserved: two editors can get the same one, so SaveType tests it again.
std::optional<qint32> NewTypeId() { return nextTypeId(); }

bool LoadStoredRows(qint32 collectionType, Recordset &rs)
{
    return OmbrixADODB::ExecuteSqlWRet(
        QStringLiteral("SELECT * FROM ") + kStored + QStringLiteral(" WHERE [Collection Type Id] = ? ORDER BY [ID]"), rs,
        {collectionType});
}

QStringList DistinctLabels(bool *ok)
{
    QStringList labels;
    Recordset rs;
    const bool read = OmbrixADODB::ExecuteSqlWRet(
        QStringLiteral("SELECT DISTINCT [Label] FROM ") + kStored + QStringLiteral(" ORDER BY [Label]"), rs);
    if (ok)
        *ok = read;
    // A failed read skips the loop and returns an empty list, so only `ok` tells it from a table
    // without labels.
    for (; read && !rs.eof(); rs.moveNext())
        labels << rs.text(QStringLiteral("Label"));
    return labels;
}

QStringList CustomCommandNames(bool *ok)
{
    QStringList names;
    Recordset rs;
    const bool read = OmbrixADODB::ExecuteSqlWRet(
        QStringLiteral("SELECT [Command_Name], [Command] FROM [CustomCommands]"
                       " WHERE [Command_Name] <> '' AND [Command] <> '' ORDER BY [Command_Number]"),
        rs);
    if (ok)
        *ok = read;
    for (; read && !rs.eof(); rs.moveNext())
        names << rs.text(QStringLiteral("Command_Name"));
    return names;
}

// The type's own rows are left out of the search, so saving a type under its unchanged label is
// not a clash.
std::optional<bool> LabelTaken(const QString &label, qint32 collectionType)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [ID] FROM ") + kStored
                                         + QStringLiteral(" WHERE [Label] = ? AND [Collection Type Id] <> ? LIMIT 1"),
                                     rs, {label, collectionType}))
        return std::nullopt;
    return !rs.eof();
}

QString SiteConsoleType(qint32 siteId)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Type] FROM [Site Setup] WHERE [Site ID] = ?"), rs, {siteId})
        || rs.eof())
        return QString();
    return rs.text(QStringLiteral("Type")).trimmed();
}

bool DeleteScratchRow(qint64 id)
{
    return OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM ") + kScratch + QStringLiteral(" WHERE [ID] = ?"),
                                        {id});
}

bool DeleteScratchRows(const QList<qint64> &ids)
{
    // Nothing to delete counts as success and runs no statement.
    if (ids.isEmpty())
        return true;
    QVariantList params;
    for (qint64 id : ids)
        params << id;
    return OmbrixADODB::ExecuteSqlNoRet(
        QStringLiteral("DELETE FROM ") + kScratch + QStringLiteral(" WHERE [ID] IN (") + marks(int(ids.size())) + QLatin1Char(')'),
        params);
}

bool SaveType(SaveRequest &request)
{
    qint32 type = request.collectionType;
    const bool ok = OmbrixADODB::InTransaction(QStringLiteral("SaveCollectionType"), [&]() {
        // Each run of the body starts from the requested identifier, not from one picked by an
        // earlier run.
        type = request.collectionType;
        if (request.newType) {
            // Another editor may have stored a new type under the same identifier meanwhile.
            Recordset taken;
            if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [ID] FROM ") + kStored
                                                 + QStringLiteral(" WHERE [Collection Type Id] = ? LIMIT 1"),
                                             taken, {type}))
                return false;
            // An identifier of 1 or less was never assigned, so it is replaced just like a taken
            // one.
            if (type <= 1 || !taken.eof()) {
                const auto next = nextTypeId();
                if (!next)
                    return false;
                type = *next;
            }
        }
        // The old rows go first, as the scratch rows replace the whole schedule instead of being
        // merged into it.
        if (!OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM ") + kStored
                                              + QStringLiteral(" WHERE [Collection Type Id] = ?"),
                                          {type}))
            return false;
        Recordset scratch;
        // With no scratch rows the recordset is never opened, the copy loop below is skipped
        // through isOpen(), and the type ends up without stored rows.
        if (!request.scratchRows.isEmpty()) {
            QVariantList params;
            for (qint64 id : request.scratchRows)
                params << id;
            // ORDER BY [ID] sets the order in which rows are stored, not the order of the ids in
            // the list.
            if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT * FROM ") + kScratch + QStringLiteral(" WHERE [ID] IN (")
                                                 + marks(int(params.size())) + QStringLiteral(") ORDER BY [ID]"),
                                             scratch, params))
                return false;
        }
        Recordset stored;
        if (!OmbrixADODB::OpenTableEdit(kStored, stored, QStringLiteral("0")))
            return false;
        for (; scratch.isOpen() && !scratch.eof(); scratch.moveNext()) {
            // The retry count is not an argument of AppendCollectionSetup; it is put in this
            // shared variable before each call.
            CollectionRetries = request.retries;
            QVariant time = scratch.value(QStringLiteral("Time-of-Day"));
            if (!ombrixdb::AppendCollectionSetup(stored, type, request.label, scratch.value(QStringLiteral("Storage Type")),
                                                 scratch.value(QStringLiteral("Enable")),
                                                 scratch.value(QStringLiteral("Data Type")),
                                                 scratch.value(QStringLiteral("Period")), time,
                                                 scratch.value(QStringLiteral("Day-of-Week")),
                                                 scratch.value(QStringLiteral("Day-of-Month")),
                                                 scratch.value(QStringLiteral("Minutes Past Hour")))) {
                // The error text is held by the recordset, so it is reported here, before
                // returning false ends the transaction body.
                ErrorReport::Failure f{QStringLiteral("Ombrix"), -2147467259, stored.lastError()};
                ErrorReport::report(f, QStringLiteral("frmPollingType"), QStringLiteral("SaveCollectionType"));
                return false;
            }
        }
        if (!OmbrixADODB::ExecuteSqlNoRet(
                QStringLiteral("UPDATE [Site Setup] SET [Collection Type Id] = ? WHERE [Site ID] = ?"),
                {type, request.siteId}))
            return false;
        // This comes last because the queue is rebuilt for the type's sites, which needs the new
        // rows and the site link in place. Its result decides the whole save.
        return PollDB::RebuildTypeQueue(type);
    });
    // The caller's request keeps its old identifier when the save fails, so it never names a type
    // that was not stored.
    if (ok)
        request.collectionType = type;
    return ok;
}
}
