#pragma once
#include "ReportRunHost.h"
#include "ReportState.h"

// One report run: the window's state, its host, and whether a statement of the run has failed
// (after which the run writes nothing more and opens no viewer).
struct RunContext {
    ReportState &s;
    ReportRunHost &host;
    bool failed = false;
    // The main database as the report connection names it once attached.
    static inline const QString kMain = QStringLiteral("maindb");
};
