#pragma once
#include "ReportRunHost.h"
#include "ReportState.h"
#include <QHash>
#include <QVariantList>

// One report run: the window's state, its host, and whether a statement of the run has failed
// (after which the run writes nothing more and opens no viewer).
struct RunContext {
    ReportState &s;
    ReportRunHost &host;
    bool failed = false;
    // The report connection refills its database in one transaction, committed only when the whole
    // run stored: a run that fails leaves the previous report whole.
    bool inTransaction = false;
    // The tank labels the run wrote into products of the main database ([Tank1 Label] to
    // [Tank5 Label] by product id). The report connection's transaction keeps its first view of the
    // main database, so the product copy sets them in its rows itself.
    QHash<qint32, QVariantList> tankLabels;
    // Sets the five labels (bound first) of one product (bound last), on either connection.
    static inline const QString kTankLabelUpdate =
        QStringLiteral("UPDATE [Product Setup Information] SET [Tank1 Label] = ?, [Tank2 Label] = ?, [Tank3 Label] = ?,"
                       " [Tank4 Label] = ?, [Tank5 Label] = ? WHERE [Product ID] = ?");
    bool beginTransaction();
    bool commitTransaction();
    void rollbackTransaction();
    // The main database as the report connection names it once attached.
    static inline const QString kMain = QStringLiteral("maindb");
};
