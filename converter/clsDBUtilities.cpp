/*
 * Runs the statements one at a time; a nonzero result ends the loop, and statements already run
 * are not undone here.
 */
#include "clsDBUtilities.h"

bool clsDBUtilities::RunQueriesWDBConnection(DBAccess::Connection &dbConnection, const QStringList &sqlsList, DbError *error)
{
    for (const QString &sql : sqlsList)
        if (DBAccess::ExecuteCommand(sql, dbConnection, error))
            return false;
    return true;
}
