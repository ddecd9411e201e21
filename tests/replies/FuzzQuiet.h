#pragma once
#include "OmbrixADODB.h"
#include "modErrorLog.h"
#include "modModelessMsgBox.h"
#include "PreparedStatements.h"
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdlib>

// What every reply fuzz target sets up first: the application object, and failures that stay
// quick and silent (no pauses, nobody to answer a message box).
// libFuzzer ends with exit(): the main connection is closed by an exit handler while the SQL
// module's own objects and the kept statements still live (all made before the handler, so
// destroyed after it); the application object is never destroyed, so its clean-up never runs
// over them once they are gone.
inline void StartQuietFuzzing(int *argc, char ***argv)
{
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app);
    (void)QSqlDatabase::connectionNames();
    { QSqlQuery made; } // the SQL module's null result, which a query's end needs to delete its statement
    PreparedStatements::clear();
    std::atexit([] { OmbrixADODB::CloseConnection(); });
    OmbrixADODB::setPauseFunction([](int) {});
    modErrorLog::setPauseFunction([](int) {});
    modModelessMsgBox::setHandler([](const QString &, int style, const QString &) {
        return modModelessMsgBox::defaultResult(style);
    });
}
