/*
 * Reads the collection types for a choice list and takes one type away from the sites that use it.
 * Both go straight to the database and keep no state here.
 */
#include "CollectionTypeChoices.h"
#include "OmbrixADODB.h"

namespace CollectionTypeChoices {
QList<Choice> Load(bool *ok)
{
    QList<Choice> out;
    Recordset rs;
    const bool read = OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT DISTINCT [Collection Type Id], Label"
                                                                 " FROM [Collection-Type Setup Information] ORDER BY Label"),
                                                  rs);
    // Set before the early return, so a caller can tell a failed query from a table without rows.
    if (ok) *ok = read;
    if (!read) return out;
    for (; !rs.eof() && out.size() < kMaxListed; rs.moveNext())
        out.append({int(rs.integer(QStringLiteral("Collection Type Id"))), rs.text(QStringLiteral("Label"))});
    return out;
}

void DisableForAllSites(int collectionTypeId)
{
    // The queue rows go first because the subquery finds their sites by the type; once the update
    // has set it to 0, no site would match.
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM [Polling Queue] WHERE [Site ID] IN"
                                                " (SELECT [Site ID] FROM [Site Setup] WHERE [Collection Type ID] = ?)"),
                                 {collectionTypeId});
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Site Setup] SET [Collection Type ID] = 0 WHERE [Collection Type ID] = ?"),
                                 {collectionTypeId});
}
}
