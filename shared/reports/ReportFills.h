#pragma once
#include "RunContext.h"
#include <QStringList>

// The statements that fill a report database on the report connection, each one set-based
// statement that reads the attached main database. After a failed statement the run writes
// nothing more (its rows would be partial).
class ReportFills {
public:
    explicit ReportFills(RunContext &run) : m_run(run) {}

    // The type's fill for one site: its [Site ID Report] row, then the site's rows of the period.
    void Fill(int type, qint32 siteId);
    void AddSiteIdReportRow(int reportId, qint32 siteId);

    void CopyTankSetup();
    void CopyProductSetup();
    void CopySensorSetup();
    void CopyLineSetup();
    void CopyPumpSetup();
    void CopyRelaySetup();
    void CopyInputSetup();
    void CopyContactSetup();
    void CopyCommSetup();
    void CopyHoses(qint32 siteId);
    void CopyCustomAlarms(qint32 siteId);
    // Every site's record (site id above 0) in label order, the 28 columns of the report copy.
    void CopySiteSetup();
    // Empties the tables of the report database, in order.
    void Empty(const QStringList &tables);

    // The report id a type's fill writes into [Site ID Report] (-1 for a type without fill).
    static int reportId(int type);
    static const QStringList &siteCopyColumns();

private:
    bool exec(const QString &sql, const QVariantList &params = {});
    void copyByList(const char *table, const char *key, const QString &list, const char *order = nullptr);
    RunContext &m_run;
};
