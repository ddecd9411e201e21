/*
 * Reads a site's ids from the main database into the comma-joined lists of m_run.s, which
 * ReportFills places in its IN (...) conditions. The Load methods choose a query; load runs it,
 * replaces the list, and on failure sets m_run.failed, which stops the fills. LoadTankIdList must
 * come before LoadProductIdList for a site, because the product step reads the tank list for its
 * type 2 query and for the tank labels. Those labels are written back and kept in m_run.tankLabels
 * for CopyProductSetup.
 */
#include "ReportIdLists.h"
#include "OmbrixADODB.h"
#include <QStringList>

bool ReportIdLists::load(QString &list, const QString &sql, const QVariantList &params)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(sql, rs, params)) {
        m_run.failed = true;
        return false;
    }
    QStringList ids;
    // A query without rows empties the list and still counts as success; rows 3, 7 and 12 give
    // 3,7,12.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        ids << QString::number(rs.value(0).toLongLong());
    list = ids.join(QLatin1Char(','));
    return true;
}

QVariantList ReportIdLists::period() const { return {m_run.s.dtStartDate, m_run.s.dtEndDate}; }

// LoadTankIdList counts the placeholders in the returned text: one means the site alone, three
// mean site, start and end. A new query must keep to one of these two forms.
QString ReportIdLists::tankListQuery(int reportType)
{
    switch (reportType) {
    // DISTINCT, because a tank can have several deliveries in the period.
    case 4: case 21: case 25:
        return QStringLiteral("SELECT DISTINCT [Tank ID] FROM [Delivery Data] WHERE [Site ID] = ?"
                              " AND [Starting Date & time] BETWEEN ? AND ?");
    case 5: case 13: case 19: case 24:
        // The site's tanks that have an inventory row in the period (one index probe per tank).
        return QStringLiteral("SELECT t.[Tank ID] FROM [Tank Setup Information] t WHERE t.[Site ID] = ?"
                              " AND EXISTS (SELECT 1 FROM [Inventory Data] d WHERE d.[Tank ID] = t.[Tank ID]"
                              " AND d.[Date & time] BETWEEN ? AND ?)");
    case 9:
        return QStringLiteral("SELECT t.[Tank ID] FROM [Tank Setup Information] t WHERE t.[Site ID] = ?"
                              " AND EXISTS (SELECT 1 FROM [Tank Leak Test Compliance Data] d"
                              " WHERE d.[Tank ID] = t.[Tank ID] AND d.[Date & time] BETWEEN ? AND ?)");
    case 0: case 2: case 8: case 18: case 20:
        return QStringLiteral("SELECT DISTINCT [Tank ID] FROM [Tank Setup Information] WHERE [Site ID] = ?"
                              " AND [Active Flag] = 2");
    default:
        return QStringLiteral("SELECT DISTINCT [Tank ID] FROM [Tank Setup Information] WHERE [Site ID] = ?"
                              " AND [Active Flag] <> 0");
    }
}

void ReportIdLists::LoadTankIdList(qint32 siteId)
{
    const QString sql = tankListQuery(m_run.s.nReportType);
    QVariantList params{siteId};
    // The list form of << appends both dates as separate values, making three in all.
    if (sql.count(QLatin1Char('?')) == 3)
        params << period();
    load(m_run.s.strTankIdList, sql, params);
}

void ReportIdLists::LoadProductIdList(qint32 siteId)
{
    ReportState &s = m_run.s;
    bool listed = true;
    if (s.nReportType == 2) {
        // With no tanks there is nothing to match; the list is cleared so that ids of an earlier
        // site do not stay, and no labels are written.
        if (s.strTankIdList.isEmpty()) {
            s.strProductIdList.clear();
            listed = false;
        } else {
            // A product comes up once per matching pair of DPX row and listed tank, hence
            // DISTINCT.
            QString sql = QStringLiteral(
                "SELECT DISTINCT p.[Product ID] FROM [Product Setup Information] p, [DPX Data] x, [Tank Setup Information] t"
                " WHERE t.[Site ID] = ? AND t.[Site ID] = p.[Site ID] AND p.[Product ID] = x.[Product ID]"
                " AND t.[Product ID] = x.[Product ID] AND t.[Tank ID] IN (") + s.strTankIdList + QStringLiteral(")");
            QVariantList params{siteId, s.dtStartDate};
            if (s.bEndDateSet) {
                sql += QStringLiteral(" AND x.[Opening Date & time] BETWEEN ? AND ?");
                params << s.dtEndDate;
            } else {
                sql += QStringLiteral(" AND x.[Opening Date & time] >= ?");
            }
            listed = load(s.strProductIdList, sql, params);
        }
    } else {
        listed = load(s.strProductIdList,
                      QStringLiteral("SELECT [Product ID] FROM [Product Setup Information] WHERE [Site ID] = ?"), {siteId});
    }
    // After a failed query the list still holds its former ids, so the labels are skipped.
    if (listed && !s.strTankIdList.isEmpty() && !s.strProductIdList.isEmpty())
        for (const QString &id : s.strProductIdList.split(QLatin1Char(','), Qt::SkipEmptyParts))
            UpdateTankLabel(siteId, id.toInt());
    m_run.host.BumpProgress();
    m_run.host.BumpProgress();
}

void ReportIdLists::LoadLineIdList(qint32 siteId)
{
    // A line tested twice appears twice, as in 4,4,9, which does not change what IN (...) matches.
    if (m_run.s.nReportType == 6) {
        // One entry per test in the period.
        load(m_run.s.strLineIdList,
             QStringLiteral("SELECT d.[Line ID] FROM [Line Leak Test Compliance Data] d, [Line Setup Information] l"
                            " WHERE l.[Site ID] = ? AND d.[Line ID] = l.[Line ID] AND d.[Date & time] BETWEEN ? AND ?"),
             QVariantList{siteId} << period());
    } else {
        load(m_run.s.strLineIdList, QStringLiteral("SELECT [Line ID] FROM [Line Setup Information] WHERE [Site ID] = ?"),
             {siteId});
    }
    m_run.host.BumpProgress();
}

void ReportIdLists::LoadSensorIdListByType(qint32 siteId, int sensorType, int vantroType)
{
    QString sql = QStringLiteral("SELECT [Sensor ID] FROM [Sensor Setup Information] WHERE [Site ID] = ? AND [Type] <> 63");
    QVariantList params{siteId};
    // Asking for sensor type 63 contradicts the fixed condition above and gives an empty list.
    if (sensorType != 0) {
        sql += QStringLiteral(" AND [Type] = ?");
        params << sensorType;
    }
    if (vantroType != 0) {
        sql += QStringLiteral(" AND [Smart Type] = ?");
        params << vantroType;
    }
    load(m_run.s.strSensorIdList, sql, params);
    m_run.host.BumpProgress();
}

// Table and column names are filled in with arg because a placeholder can stand only for a value;
// the site id stays a parameter.
void ReportIdLists::loadSiteList(QString &list, const char *idColumn, const char *table, qint32 siteId)
{
    load(list, QStringLiteral("SELECT [%1] FROM [%2] WHERE [Site ID] = ?").arg(QLatin1String(idColumn), QLatin1String(table)),
         {siteId});
    m_run.host.BumpProgress();
}

void ReportIdLists::LoadPumpIdList(qint32 siteId) { loadSiteList(m_run.s.strPumpIdList, "Pump ID", "Pump Setup Information", siteId); }
void ReportIdLists::LoadRelayIdList(qint32 siteId) { loadSiteList(m_run.s.strRelayIdList, "Relay ID", "Relay Setup Information", siteId); }
void ReportIdLists::LoadInputIdList(qint32 siteId) { loadSiteList(m_run.s.strInputIdList, "Input ID", "Input Setup Information", siteId); }
void ReportIdLists::LoadContactIdList(qint32 siteId)
{
    loadSiteList(m_run.s.strContactIdList, "Contact ID", "Contact Setup Information", siteId);
}
void ReportIdLists::LoadCommIdList(qint32 siteId) { loadSiteList(m_run.s.strCommIdList, "Comm ID", "Comm Setup Information", siteId); }

void ReportIdLists::UpdateTankLabel(qint32 siteId, qint32 productId)
{
    const QString tanks = m_run.s.strTankIdList;
    if (tanks.isEmpty())
        return;
    Recordset rs;
    // Unlike in load, a failing query here does not set m_run.failed; the method returns before
    // any label is changed.
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Tank Number], [Label] FROM [Tank Setup Information]"
                                                    " WHERE [Site ID] = ? AND [Tank ID] IN (")
                                         + tanks + QStringLiteral(") AND [Product ID] = ? ORDER BY [Tank Number]"),
                                     rs, {siteId, productId}))
        return;
    QVariantList labels;
    for (rs.moveFirst(); !rs.eof() && labels.size() < 5; rs.moveNext()) {
        // The number comes first, so a tank with an empty label still gives text: tank 2 yields
        // just 2 after trimming.
        const QString text = QString::number(qint16(rs.integer(QStringLiteral("Tank Number")))) + QLatin1Char(' ')
                           + rs.text(QStringLiteral("Label"));
        labels << text.trimmed();
    }
    // No listed tank holds this product, so its stored labels are left alone.
    if (labels.isEmpty())
        return;
    // The update is given five labels and then the product id. Tanks 1 and 3, both labelled
    // Regular, give 1 Regular, 3 Regular and three single blanks.
    while (labels.size() < 5)
        labels << QString();
    for (QVariant &l : labels)
        if (l.toString().isEmpty())
            l = QStringLiteral(" ");
    // The id is added to a copy, so the map gets the five labels alone and CopyProductSetup can
    // append the id itself. Nothing is stored when the update fails.
    if (OmbrixADODB::ExecuteSqlNoRet(RunContext::kTankLabelUpdate, QVariantList(labels) << productId))
        m_run.tankLabels.insert(productId, labels);
}
