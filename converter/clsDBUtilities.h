#pragma once
#include "DBAccess.h"
#include <QStringList>

// Runs a list of statements on a connection.
class clsDBUtilities {
public:
    // First to last; stops at the first that fails (its error in `error`) and returns false.
    bool RunQueriesWDBConnection(DBAccess::Connection &dbConnection, const QStringList &sqlsList, DbError *error = nullptr);
};
