/*
 * Builds the INSERT ... SELECT statements that fill the report database from the main one. Fill
 * looks a report type up in kFills, records the site in [Site ID Report] and copies the period's
 * rows through the filter the entry names. The Copy methods bring over set-up tables, many by the
 * id lists in m_run.s, so those lists must be loaded for the wanted site first. The statements go
 * through exec, which does nothing once m_run.failed is set; a failed id list query sets the same
 * flag.
 */
#include "ReportFills.h"
#include "OmbrixADODB.h"

namespace {
// Which list a fill filters on and guards with.
enum class Filter { Tanks, Products, Lines, Sensors, Site };

// Column and table names stand without brackets because Fill adds them; condition and tail are
// ready SQL and carry their own.
struct FillSpec {
    int type;
    // Can differ from the type: type 5 writes report id 1, type 0 writes 4.
    int reportId;
    const char *reportTable;
    const char *sourceTable; // none: the fill adds its [Site ID Report] row only
    const char *condition;   // a condition before the period, or none
    const char *dateColumn;
    Filter filter;
    const char *filterColumn;
    bool guarded;            // skipped when the filter's list (the sensor list for the site filters) is empty
    // Starts with a blank unless empty, because it is appended without a separator.
    const char *tail;        // conditions after the filter and the order
};

const char *const kInventoryOrder = " ORDER BY [Tank ID], [Date & time] DESC";
// Tank, the newest minute first, the opening reading before the closing one.
const char *const kShiftOrder = " ORDER BY [Tank ID], substr([Date & time], 1, 16) DESC, [Inventory Type], [Date & time]";

// INSERT INTO [report table] SELECT * FROM maindb.[source] WHERE [condition AND] [date] in the period
// AND [filter] IN (list) [tail]
const FillSpec kFills[] = {
    {0, 4, "Adjusted Delivery Report", "Adjusted Delivery Data", nullptr, "Starting Date & time", Filter::Tanks, "Tank ID", true,
     " ORDER BY [Tank ID], [Starting Date & time]"},
    {2, 5, "DPX Report", "DPX Data", nullptr, "Opening Date & time", Filter::Products, "Product ID", true, " AND [Shift] = 0"},
    {18, 18, "DPX Report", "DPX Data", nullptr, "Opening Date & time", Filter::Products, "Product ID", true, " AND [Shift] > 0"},
    {4, 3, "Delivery Report", "Delivery Data", nullptr, "Starting Date & time", Filter::Tanks, "Tank ID", true, ""},
    {21, 21, "Delivery Report", "Delivery Data", nullptr, "Starting Date & time", Filter::Tanks, "Tank ID", true, ""},
    {25, 25, "Delivery Report", "Delivery Data", nullptr, "Starting Date & time", Filter::Tanks, "Tank ID", true, ""},
    {1, 2, "Alarm Report", "Alarm Data", nullptr, "Date & time", Filter::Site, "Site ID", false, ""},
    {5, 1, "Inventory Report", "Inventory Data", "[Inventory Type] = 0", "Date & time", Filter::Tanks, "Tank ID", true, kInventoryOrder},
    {19, 19, "Inventory Report", "Inventory Data", "[Inventory Type] = 0", "Date & time", Filter::Tanks, "Tank ID", true, kInventoryOrder},
    {24, 24, "Inventory Report", "Inventory Data", "[Inventory Type] = 0", "Date & time", Filter::Tanks, "Tank ID", true, kInventoryOrder},
    {13, 13, "Inventory Shift Report", "Inventory Data", "([Inventory Type] = 1 OR [Inventory Type] = 2)", "Date & time",
     Filter::Tanks, "Tank ID", true, kShiftOrder},
    {6, 8, "Line Leak Test Compliance Report", "Line Leak Test Compliance Data", nullptr, "Date & time", Filter::Lines, "Line ID",
     true, " ORDER BY [Date & time]"},
    {7, 6, "Sensor Test Compliance Report", "Sensor Test Compliance Data", nullptr, "Date & time", Filter::Sensors, "Sensor ID",
     true, " ORDER BY [Date & time]"},
    {23, 23, "Zorv Sump Leak Test Compliance Report", "Zorv Sump Leak Test Compliance Data", nullptr, "Date & time",
     Filter::Sensors, "Sensor ID", true, " ORDER BY [Date & time]"},
    {22, 22, "Vac Sensor Diag Report", "Vac Sensor Diag Data", nullptr, "DiagDate", Filter::Site, "SiteID", true, ""},
    {9, 7, "Tank Leak Test Compliance Report", "Tank Leak Test Compliance Data", nullptr, "Date & time", Filter::Tanks, "Tank ID",
     true, " ORDER BY [Tank ID], [Date & time] DESC"},
    {12, 12, "Tanker Load Report", "Tanker Load Data", nullptr, "StartDate", Filter::Tanks, "TankID", true,
     " ORDER BY [TankID], [StartDate] DESC"},
    {8, 9, nullptr, nullptr, nullptr, nullptr, Filter::Tanks, nullptr, false, nullptr},
    {20, 20, nullptr, nullptr, nullptr, nullptr, Filter::Tanks, nullptr, false, nullptr},
};

// Null for a type without an entry. The types in kFills are distinct; a second entry for one would
// never be reached.
const FillSpec *specOf(int type)
{
    for (const FillSpec &f : kFills)
        if (f.type == type)
            return &f;
    return nullptr;
}

QString L(const char *text) { return QString::fromLatin1(text); }
QString source(const char *table) { return RunContext::kMain + QStringLiteral(".[") + L(table) + QLatin1Char(']'); }
}

int ReportFills::reportId(int type)
{
    // Type 10 has a report id but no entry in kFills, so Fill returns at once for it and adds no
    // [Site ID Report] row.
    if (type == 10)
        return 10;
    const FillSpec *f = specOf(type);
    return f ? f->reportId : -1;
}

// The names go into the SQL as they stand, so a column with a blank in its name must keep its
// brackets here.
const QStringList &ReportFills::siteCopyColumns()
{
    static const QStringList columns{
        "[SITE ID]", "Label", "Type", "Units", "[Software Version]", "[date format]", "[time format]",
        "[Security Enabled]", "[Connection Type]", "[COM Port]", "[Modem COM Port]", "[Data Speed]", "[Modem Speed]",
        "[Data Bits]", "[Data Parity]", "[Data Stop Bits]", "[Dial Tone]", "[Data Dial Prefix]", "[Data Dial Number]",
        "[Data Dial Postfix]", "[Header1]", "[Header2]", "[Header3]", "[Header4]", "[DPX Offset]", "[DPX Threshold]",
        "[TCPAddress]", "[TCPPort]"};
    return columns;
}

bool ReportFills::exec(const QString &sql, const QVariantList &params)
{
    // A failure earlier in the run, here or in an id list query, keeps this statement from
    // running.
    if (m_run.failed)
        return false;
    if (!OmbrixADODB::ExecuteSqlNoRetNewDB(sql, params))
        m_run.failed = true;
    return !m_run.failed;
}

void ReportFills::AddSiteIdReportRow(int reportId, qint32 siteId)
{
    exec(QStringLiteral("INSERT INTO [Site ID Report] ([Site ID], [Report ID]) VALUES (?, ?)"), {siteId, reportId});
}

void ReportFills::Fill(int type, qint32 siteId)
{
    const FillSpec *f = specOf(type);
    if (!f)
        return;
    // Written before the guard is looked at, so the site is recorded even when its list is empty
    // and no data rows follow.
    AddSiteIdReportRow(f->reportId, siteId);
    m_run.host.BumpProgress();
    if (!f->sourceTable)
        return;
    const ReportState &s = m_run.s;
    QString list;
    switch (f->filter) {
    case Filter::Tanks: list = s.strTankIdList; break;
    case Filter::Products: list = s.strProductIdList; break;
    case Filter::Lines: list = s.strLineIdList; break;
    case Filter::Sensors:
    // For Site the sensor list serves the guard alone, and the SQL compares the site id instead.
    // Type 22 is skipped without sensors; type 1 is unguarded and runs anyway.
    case Filter::Site: list = s.strSensorIdList; break;
    }
    if (!f->guarded || !list.isEmpty()) {
        // SELECT * pairs columns by position, so the report table needs the same columns in the
        // same order as its source.
        QString sql = QStringLiteral("INSERT INTO [") + L(f->reportTable) + QStringLiteral("] SELECT * FROM ")
                    + source(f->sourceTable) + QStringLiteral(" WHERE ");
        if (f->condition)
            sql += L(f->condition) + QStringLiteral(" AND ");
        // Values are bound in the order of their placeholders. Type 1 with an end date gives [Date
        // & time] BETWEEN ? AND ? AND [Site ID] = ? with start, end and site; without one it gives
        // >= ? and binds start and site.
        QVariantList params{s.dtStartDate};
        sql += QLatin1Char('[') + L(f->dateColumn) + QLatin1Char(']');
        if (s.bEndDateSet) {
            sql += QStringLiteral(" BETWEEN ? AND ?");
            params << s.dtEndDate;
        } else {
            sql += QStringLiteral(" >= ?");
        }
        if (f->filter == Filter::Site) {
            sql += QStringLiteral(" AND [") + L(f->filterColumn) + QStringLiteral("] = ?");
            params << siteId;
        } else {
            // The list goes in as text because one placeholder stands for one value, not for
            // several. ReportIdLists::load writes it from numbers, for example 3,7,12.
            sql += QStringLiteral(" AND [") + L(f->filterColumn) + QStringLiteral("] IN (") + list + QLatin1Char(')');
        }
        exec(sql + L(f->tail), params);
    }
    // This second step is taken even when the guard skipped the copy, so an empty list does not
    // change the progress count.
    m_run.host.BumpProgress();
}

// An empty or blank list runs no statement but still takes its progress step. The table has the
// same name in both databases.
void ReportFills::copyByList(const char *table, const char *key, const QString &list, const char *order)
{
    if (!list.trimmed().isEmpty())
        exec(QStringLiteral("INSERT INTO [") + L(table) + QStringLiteral("] SELECT * FROM ") + source(table)
             + QStringLiteral(" WHERE [") + L(key) + QStringLiteral("] IN (") + list + QLatin1Char(')')
             + (order ? L(order) : QString()));
    m_run.host.BumpProgress();
}

void ReportFills::CopyTankSetup() { copyByList("Tank Setup Information", "Tank ID", m_run.s.strTankIdList); }
void ReportFills::CopyProductSetup()
{
    const QString &list = m_run.s.strProductIdList;
    // The product rows must be in the report table before the label updates below can find them.
    copyByList("Product Setup Information", "Product ID", list);
    if (list.trimmed().isEmpty())
        return;
    // The labels this run wrote, which the copy's view of the main database may not hold yet.
    for (const QString &id : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Products for which UpdateTankLabel stored nothing in this run keep the labels that came
        // with the copy.
        const auto labels = m_run.tankLabels.constFind(id.toInt());
        // The five labels come first and the product id last, as the same update is given in
        // UpdateTankLabel. The stored list is copied, so adding the id does not change the map.
        if (labels != m_run.tankLabels.cend())
            exec(RunContext::kTankLabelUpdate, QVariantList(*labels) << id.toInt());
    }
}
void ReportFills::CopySensorSetup()
{
    copyByList("Sensor Setup Information", "Sensor ID", m_run.s.strSensorIdList, " ORDER BY [Sensor Number]");
}
void ReportFills::CopyLineSetup() { copyByList("Line Setup Information", "Line ID", m_run.s.strLineIdList); }
void ReportFills::CopyPumpSetup() { copyByList("Pump Setup Information", "Pump ID", m_run.s.strPumpIdList); }
void ReportFills::CopyRelaySetup() { copyByList("Relay Setup Information", "Relay ID", m_run.s.strRelayIdList); }
void ReportFills::CopyInputSetup() { copyByList("Input Setup Information", "Input ID", m_run.s.strInputIdList); }
void ReportFills::CopyContactSetup() { copyByList("Contact Setup Information", "Contact ID", m_run.s.strContactIdList); }
void ReportFills::CopyCommSetup() { copyByList("Comm Setup Information", "Comm ID", m_run.s.strCommIdList); }

void ReportFills::CopyHoses(qint32 siteId)
{
    exec(QStringLiteral("INSERT INTO [Hoses] SELECT * FROM ") + source("Hoses")
             + QStringLiteral(" WHERE [Site ID] = ? ORDER BY [Hose ID]"), {siteId});
    exec(QStringLiteral("INSERT INTO [Hose Labels] SELECT * FROM ") + source("Hose Labels")
             + QStringLiteral(" WHERE [Site ID] = ? ORDER BY [Hose Label ID]"), {siteId});
    m_run.host.BumpProgress();
}

void ReportFills::CopyCustomAlarms(qint32 siteId)
{
    exec(QStringLiteral("INSERT INTO [Custom Alarms] SELECT * FROM ") + source("Custom Alarms")
             + QStringLiteral(" WHERE [Site ID] = ?"), {siteId});
    m_run.host.BumpProgress();
}

void ReportFills::CopySiteSetup()
{
    // Using one column list on both sides keeps the pairing right even if the two tables order
    // their columns differently.
    const QString columns = siteCopyColumns().join(QLatin1Char(','));
    exec(QStringLiteral("INSERT INTO [Site Setup] (") + columns + QStringLiteral(") SELECT ") + columns
         + QStringLiteral(" FROM ") + source("Site Setup") + QStringLiteral(" WHERE [SITE ID] > 0 ORDER BY [LABEL]"));
    m_run.host.BumpProgress();
}

void ReportFills::Empty(const QStringList &tables)
{
    // Names are used as given, so one with a blank must come in brackets. After a failing delete
    // the tables behind it are left as they are.
    for (const QString &t : tables)
        exec(QStringLiteral("DELETE FROM ") + t);
}
