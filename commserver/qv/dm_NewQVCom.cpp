/*
 * Supplies the static knowledge needed to map QV data to server archives: field layouts, a fuel
 * table and lookups in the definition database. The layouts live in memory and are read through a
 * current archive name that the caller sets first. The lookups go through one shared connection
 * helper with bound values. An archive definition number from the first query is the key for
 * fetching its field mappings, and code lookups translate strings or QV codes into definition
 * numbers.
 */
#include "dm_NewQVCom.h"
#include "uExceptions.h"
#include <QSqlQuery>

// Field order matters, because FieldAt addresses fields by position. The lists are split at single
// spaces, so a literal continued on the next line needs its trailing space; without it two field
// names would merge into one.
TArchStruct::TArchStruct()
{
    const QList<std::pair<const char *, const char *>> layout = {
        {"Alarms", "TimeRecorded ObjNo CodeDefNo CurrentAlarm Cleared TheftTime Data"},
        {"Delivery", "TimeRecorded ObjNo CodeDefNo Dispensed EndGrossVol EndHeight EndNetVol EndTemp EndTime FlowRate StartGrossVol "
                     "StartHeight StartNetVol StartTemp StartTime"},
        {"Dispensed", "TimeRecorded ObjNo Dispensed"},
        {"Inventory", "TimeRecorded ObjNo IntervalNo Height GrossVol NetVol Ullage Water Temp CodeDefNo"},
        {"LineLeaks", "TimeRecorded ObjNo Accum AirCount CodeDefNo EndTime PSI StartTime Timer Target"},
        {"Reconciliation", "TimeRecorded ObjNo CodeDefNo DeliveredGross DeliveredNet DispensedGross DispensedNet EndHeight EndTemp "
                           "EndTime EndVolGross EndVolNet EndWater PctReconciled StartHeight StartTime StartTemp StartVolGross "
                           "StartVolNet StartWater RackGross RackNet RackTemp"},
        {"TankLeak", "TimeRecorded ObjNo Threshold CodeDefNo StartTime EndTime BinsKept BinsTaken DeliveryTime EndWater GrossVol Height "
                     "LeakNo LeakRate StartWater StartTemp StartNet StartHeight EndTemp EndNet"},
        {"TankSnapshot", "TimeRecorded ObjNo Height GrossVol NetVol Ullage Water Temp OverfillAlarm ProductLowAlarm HighWaterAlarm"},
        {"TankConfiguration", "ObjNo Config"},
        {"ProductLabel", "ObjNo Label"},
        {"TankDiameter", "ObjNo Diameter"},
        {"PrintHeader", "LineNo Header"},
        {"LiquidSensorStatus", "ObjNo Status"},
        {"VaporSensorStatus", "ObjNo Status"},
        {"GWSensorStatus", "ObjNo Status"},
        {"TypeASensorStatus", "ObjNo Status"},
        {"TypeBSensorStatus", "ObjNo Status"}};
    for (const auto &[name, fields] : layout)
        m_archives.insert(QString::fromLatin1(name), QString::fromLatin1(fields).split(QLatin1Char(' ')));
}

// Appends to the current archive of this instance, creating the archive if the layout does not
// have it yet. Later FieldAt and FieldCount calls see the added field.
void TArchStruct::AddField(const QString &name) { m_archives[Current].append(name); }

// Positions start at 0. With Current set to "Dispensed", index 0 gives TimeRecorded, 2 gives
// Dispensed, and 3 throws, as does a negative index.
QString TArchStruct::FieldAt(int index) const
{
    const auto it = m_archives.constFind(Current);
    if (it == m_archives.constEnd() || index < 0 || index >= it->size())
        throw Exception(QStringLiteral("Field not found."));
    return it->at(index);
}

// An unknown current archive counts as 0 fields instead of throwing, so a loop up to this count
// never reaches FieldAt.
int TArchStruct::FieldCount() const { return int(m_archives.value(Current).size()); }

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid. A fuel's position is its number, so inserting or reordering rows would renumber the
// fuels.
const QList<TQVFuel> &QVFuelTable()
{
    // The double(0.28f) entries hold the single-precision value, about 0.2800000012, and so do not
    // equal the plain 0.28 beside them.
    static const QList<TQVFuel> fuels = {
        {"Uleaded Reg", 0.5819, double(0.28f), -0.00249}, {"Unleaded Plus", 0.5765, 0.28, -0.00249},
        {"Unleaded Prem", 0.5765, 0.28, -0.00249},         {"Leaded Reg", 0.583, 0.28, -0.00249},
        {"Diesel #1", 0.686, 0.225, -0.00205},             {"Diesel #2", 0.686, 0.225, -0.00205},
        {"LPG", 0.39, 0.28, -0.00249},                     {"Jet Fuel", 0.656, 0.225, -0.00225},
        {"100 Octane", double(0.583f), double(0.28f), -0.00225}, {"Kerosene", 0.6619, 0.25, -0.00213},
        {"Gasohol", 0.5765, 0.28, -0.00249},               {"Off Rd Diesel", 0.686, 0.225, -0.00205},
        {"Water", 0.743, -0.083, 0.00138}};
    return fuels;
}

TdmNewQVCom::TdmNewQVCom() = default;
TdmNewQVCom::~TdmNewQVCom() = default;

// Version and type must both match exactly for a definition to be listed. The values are bound to
// the question marks by position, so their order must follow the SQL text.
QList<TArchiveDefRow> TdmNewQVCom::Archives(int statDefNo, const QString &version, const QString &type)
{
    QList<TArchiveDefRow> out;
    QSqlQuery q = run(QStringLiteral("SELECT [ArchiveDefNo], [ArchiveTable] FROM [ArchiveDef] WHERE [StatDefNo] = ? AND [Version] = ? "
                                     "AND [ArchiveType] = ? ORDER BY [ArchiveDefNo]"),
                      {statDefNo, version, type});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

// Takes an ArchiveDefNo as returned by Archives. Rows come in ID order, and the column order in
// the SELECT must match the member order of TArchiveFieldRow.
QList<TArchiveFieldRow> TdmNewQVCom::ArchiveFields(int archiveDefNo)
{
    QList<TArchiveFieldRow> out;
    QSqlQuery q = run(QStringLiteral("SELECT [DataName], [DataField], [ArchiveField], [StructureNo] FROM [ArchiveFieldDef] "
                                     "WHERE [ArchiveDefNo] = ? ORDER BY [ID]"),
                      {archiveDefNo});
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()});
    return out;
}

// If several archive tables share the code string, the row with the lowest ID wins; use
// LookupCodeDefNo when the table matters.
int TdmNewQVCom::LookupCodeDefNoByString(const QString &codeString)
{
    QSqlQuery q = run(QStringLiteral("SELECT [CodeDefNo] FROM [CodeDef] WHERE [CodeString] = ? ORDER BY [ID] LIMIT 1"), {codeString});
    return q.next() ? q.value(0).toInt() : -1;
}

int TdmNewQVCom::LookupCodeDefNo(const QString &archiveTable, const QString &codeString)
{
    QSqlQuery q = run(QStringLiteral("SELECT [CodeDefNo] FROM [CodeDef] WHERE [ArchiveTable] = ? AND [CodeString] = ? ORDER BY [ID] LIMIT 1"),
                      {archiveTable, codeString});
    return q.next() ? q.value(0).toInt() : -1;
}

// An unknown code gives an empty optional, which keeps it distinct from a code whose alarm flag is
// off. A non-zero Alarm column counts as true, and among duplicates the lowest ID wins.
std::optional<TCodeRow> TdmNewQVCom::Code(const QString &archiveTable, int qvCode)
{
    QSqlQuery q = run(QStringLiteral("SELECT [CodeDefNo], [Alarm] FROM [CodeDef] WHERE [ArchiveTable] = ? AND [QVCode] = ? ORDER BY [ID] LIMIT 1"),
                      {archiveTable, qvCode});
    if (!q.next())
        return std::nullopt;
    return TCodeRow{q.value(0).toInt(), q.value(1).toInt() != 0};
}
