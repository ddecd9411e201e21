#pragma once
#include "ReportRunHost.h"
#include "ReportState.h"

// One report run: the window's state, its host, and whether a statement of the run has failed
// (after which the run writes nothing more and opens no viewer).
struct RunContext {
    ReportState &s;
    ReportRunHost &host;
    bool failed = false;
    // The report connection refills its database in one transaction, which also holds its view of
    // the attached main database: it ends that transaction before the run writes the main
    // database (so the copies after it see the writes) and starts a new one afterwards.
    bool inTransaction = false;
    bool beginTransaction();
    bool commitTransaction();
    void rollbackTransaction();
    // The main database as the report connection names it once attached.
    static inline const QString kMain = QStringLiteral("maindb");
};
