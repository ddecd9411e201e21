#pragma once
#include "RunContext.h"

// The id lists of one site, read on the main connection, and the tank labels of its products.
// A list is built from the numbers the query returns, so it only ever holds digits and commas.
// A failing query keeps the list and marks the run failed.
class ReportIdLists {
public:
    explicit ReportIdLists(RunContext &run) : m_run(run) {}

    void LoadTankIdList(qint32 siteId);
    void LoadProductIdList(qint32 siteId);
    void LoadLineIdList(qint32 siteId);
    void LoadSensorIdList(qint32 siteId) { LoadSensorIdListByType(siteId, 0, 0); }
    // Sensor type 0 and Vantro type 0 filter nothing; sensors of type 63 never enter the list.
    void LoadSensorIdListByType(qint32 siteId, int sensorType, int vantroType);
    void LoadPumpIdList(qint32 siteId);
    void LoadRelayIdList(qint32 siteId);
    void LoadInputIdList(qint32 siteId);
    void LoadContactIdList(qint32 siteId);
    void LoadCommIdList(qint32 siteId);
    // The numbers and labels of the product's first five listed tanks into [Tank1 Label] to
    // [Tank5 Label]; positions without a tank become one blank.
    void UpdateTankLabel(qint32 siteId, qint32 productId);

    // The tank list's query of a report type: the site, then the period when the type reads one.
    static QString tankListQuery(int reportType);

private:
    // Runs the query and replaces the list with its first column; false when it failed.
    bool load(QString &list, const QString &sql, const QVariantList &params);
    // Every id of the site in one set-up table.
    void loadSiteList(QString &list, const char *idColumn, const char *table, qint32 siteId);
    QVariantList period() const;
    RunContext &m_run;
};
