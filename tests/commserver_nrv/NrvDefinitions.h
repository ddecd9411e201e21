/*
 * Fills the definition tables with a small command set that tests can predict. The station half
 * first deletes the shipped rows, then writes commands, models, versions and archive layouts; the
 * console half separately writes the reply layouts that draw on the same archive tables. Both stop
 * at the first insert that fails and return false, leaving the rows already written in place, so a
 * caller has to check the result.
 */
#pragma once
#include "ZtDefinitions.h"

// Test rows of the NRV definition tables and of the console answers "i201" and "i207", written
// into the data source "Trellon" of the test's own world.
namespace NrvDefinitions {
using ZtDefinitions::exec;

// One entry feeds several tables. The index becomes CommandIndex and tells apart commands that
// share a task: GetClock is 72 with index 1 and 73 with index 2.
struct Command {
    const char *code, *task;
    int scope;
    const char *responseType;
    int index = 1;
};

// The position in this list decides the CommandDefNo that addStationRows gives out, counted from
// 1: "00" gets 1, "72" gets 11 and "30" gets 15. Inserting an entry in the middle renumbers those
// after it.
inline const QList<Command> &commands()
{
    static const QList<Command> c = {
        {"00", "EnterSetupMode", 0, "simple"}, {"01", "GetNumTanks", 0, "simple"}, {"02", "GetVersion", 0, "simple"},
        {"05", "GetTankProductLabelsNRV", 1, "simple"}, {"06", "GetTankProductLabelsHALVIX", 1, "simple"},
        {"07", "GetTankDiameters", 1, "simple"}, {"11", "GetHeader1", 0, "simple"}, {"12", "GetHeader2", 0, "simple"},
        {"13", "GetHeader3", 0, "simple"}, {"14", "GetHeader4", 0, "simple"}, {"72", "GetClock", 0, "simple", 1},
        {"73", "GetClock", 0, "simple", 2}, {"90", "EnterTransparentMode", 0, "simple"},
        {"20", "Archives", 1, "archive", 1}, {"30", "Archives", 1, "archive", 2}};
    return c;
}

// Snapshot "20": seven reals of 8 characters; leak test "30": start, end, end volume.
inline bool addArchive(int defNo, int statDefNo, const QString &version, const QString &type, const QString &table,
                       const QString &command, const QList<std::tuple<QString, QString, int>> &fields, const QString &extra)
{
    if (!exec("INSERT INTO [ArchiveDef] ([ArchiveDefNo], [StatDefNo], [Version], [ArchiveType], [ArchiveTable]) VALUES (?, ?, ?, ?, ?)",
              {defNo, statDefNo, version, type, table}))
        return false;
    // Field numbers count from 1 in list order, so the order of the list is the order of the
    // fields in the reply.
    int n = 0;
    for (const auto &[field, kind, length] : fields) {
        ++n;
        // The DataField text, "d" plus the field name, joins the two tables: GrossVol is stored as
        // dGrossVol in both, and both inserts must use the same text. The extra step goes on the
        // last field only, so of the three leak fields EndGrossVol carries it and the two times
        // get null, as do all fields when extra is empty.
        if (!exec("INSERT INTO [ArchiveFormatDef] ([ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                  {defNo, command, "d" + field, n, length, field, kind, n == fields.size() && !extra.isEmpty() ? QVariant(extra) : QVariant()})
            || !exec("INSERT INTO [ArchiveFieldDef] ([ArchiveDefNo], [DataField], [ArchiveField]) VALUES (?, ?, ?)", {defNo, "d" + field, field}))
            return false;
    }
    return true;
}

// The installation's NRV and Halvix rows out of the way: the tests' stations speak their own commands.
inline bool clearShippedStationRows()
{
    // These tables are emptied completely, whatever station type a row belongs to; the archive
    // tables below lose only the rows of StatDefNo 5 and 7.
    for (const char *table : {"ActionDef", "ModelDef", "CommandDef", "SimpleRespDef", "ConfigDef", "VersionDef",
                              "ArchiveLookupDef", "LookupDef"})
        if (!exec(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)), {}))
            return false;
    // The subquery looks its numbers up in ArchiveDef each time it runs, so the format and field
    // rows must go before the ArchiveDef rows. In the other order it would find nothing and leave
    // them behind.
    const QString family = QStringLiteral("SELECT [ArchiveDefNo] FROM [ArchiveDef] WHERE [StatDefNo] IN (5, 7)");
    return exec("DELETE FROM [ArchiveFormatDef] WHERE [ArchiveDefNo] IN (" + family + ")", {})
           && exec("DELETE FROM [ArchiveFieldDef] WHERE [ArchiveDefNo] IN (" + family + ")", {})
           && exec("DELETE FROM [ArchiveDef] WHERE [StatDefNo] IN (5, 7)", {})
           && exec("DELETE FROM [CodeDef] WHERE [ArchiveTable] = 'NRV Alarms'", {});
}

// Clearing comes first so that the numbers and commands written here do not mix with shipped rows.
inline bool addStationRows()
{
    if (!clearShippedStationRows())
        return false;
    int defNo = 0;
    for (const Command &c : commands()) {
        ++defNo;
        // For "72" this writes GetClock with index 1, CommandDef number 11 and a string reply
        // type. The archive commands 20 and 30 get a SimpleRespDef row as well, since the loop
        // makes no distinction.
        if (!exec("INSERT INTO [ActionDef] ([Task], [Command], [CommandIndex]) VALUES (?, ?, ?)", {c.task, c.code, c.index})
            || !exec("INSERT INTO [CommandDef] ([CommandDefNo], [Command], [Scope], [Definition], [ResponseType]) VALUES (?, ?, ?, ?, ?)",
                     {defNo, c.code, c.scope, QString::fromLatin1(c.task), c.responseType})
            || !exec("INSERT INTO [SimpleRespDef] ([Command], [Type], [CommandLength]) VALUES (?, 'string', 0)", {c.code}))
            return false;
        // Each command is marked as supported for all three models, including the label commands
        // 05 and 06; 15 commands give 45 rows.
        for (const char *v : {"5000", "9000", "1001"})
            if (!exec("INSERT INTO [ModelDef] ([Command], [Version], [Supported]) VALUES (?, ?, -1)", {c.code, v}))
                return false;
    }
    // Leaving setup mode reuses command 00, which the loop has already defined. Only the action
    // row is added here, because another list entry would insert 00 a second time into the other
    // tables.
    if (!exec("INSERT INTO [ActionDef] ([Task], [Command], [CommandIndex]) VALUES ('ExitSetupMode', '00', 1)", {}))
        return false;
    for (const auto &[number, version] : QList<std::pair<int, QString>>{{123, "5000"}, {250, "9000"}, {310, "1001"}})
        if (!exec("INSERT INTO [VersionDef] ([VersionNumber], [Supported], [Version]) VALUES (?, -1, ?)", {number, version}))
            return false;
    const QList<std::tuple<QString, QString, int>> snapshot = {
        {"GrossVol", "real", 8}, {"NetVol", "real", 8}, {"Ullage", "real", 8}, {"Height", "real", 8},
        {"Water", "real", 8}, {"Temp", "real", 8}, {"WaterVol", "real", 8}};
    // A leak record is 15 + 15 + 8 = 38 characters long.
    const QList<std::tuple<QString, QString, int>> leak = {{"StartTime", "timedate", 15}, {"EndTime", "timedate", 15}, {"EndGrossVol", "real", 8}};
    // Raised before each use, so the numbers run from 101 to 106: 101 and 102 for 5/5000, 103 and
    // 104 for 5/9000, 105 and 106 for 7/1001. The || evaluates left to right, which gives the
    // snapshot the lower number of each pair.
    int archive = 100;
    for (const auto &[statDefNo, version] : QList<std::pair<int, QString>>{{5, "5000"}, {5, "9000"}, {7, "1001"}})
        if (!addArchive(++archive, statDefNo, version, "Tank Snapshot", "TankSnapshot", "20", snapshot, {})
            || !addArchive(++archive, statDefNo, version, "Tank Leaks", "TankLeaks", "30", leak, "AdditionalTankLeaks"))
            return false;
    return true;
}

// The console answers: i201 one record a tank; i207 one leak test a tank.
inline bool addConsoleRows()
{
    using ZtDefinitions::addRow;
    // Rows that name a table and a column take their value from the archive; the others carry a
    // fixed text instead. The count text "07" agrees with the seven floats added below, so change
    // both together.
    bool ok = ZtDefinitions::addTypes() && addRow({"201", 1, "Item", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "00"})
              && addRow({"201", 2, "ReplyDate", "date", 10, 0, {}, 0, 0, {}, {}, 2, {}, "Now"})
              && addRow({"201", 3, "Tank", "number", 2, 1, {}, 0, 0, "TankSnapshot", "ObjNo"})
              && addRow({"201", 4, "Product", "text", 1, 0, {}, 0, 0, {}, {}, 2, {}, "1"})
              && addRow({"201", 5, "Status", "text", 4, 0, {}, 0, 0, {}, {}, 2, {}, "0000"})
              && addRow({"201", 6, "Count", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "07"});
    int n = 6;
    // The names repeat the snapshot fields of addStationRows in the same order and become fields 7
    // to 13. Once a row fails, the && skips the remaining ones.
    for (const char *f : {"GrossVol", "NetVol", "Ullage", "Height", "Water", "Temp", "WaterVol"})
        ok = ok && addRow({"201", ++n, f, "float", 8, 0, {}, 0, 0, "TankSnapshot", f});
    // Of the TankLeaks columns used here, StartTime and EndGrossVol are fields of the leak archive
    // above; the three ATL columns are not in that field list.
    return ok && addRow({"207", 1, "Item", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "00"})
           && addRow({"207", 2, "ReplyDate", "date", 10, 0, {}, 0, 0, {}, {}, 2, {}, "Now"})
           && addRow({"207", 3, "Tank", "number", 2, 1, {}, 0, 0, "TankLeaks", "ObjNo"})
           && addRow({"207", 4, "Count", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "01"})
           && addRow({"207", 5, "First", "text", 2, 0, {}, 0, 0, "TankLeaks", "ATLLeakReportType", 2, {}, "77"})
           && addRow({"207", 6, "Fill", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "00"})
           && addRow({"207", 7, "Third", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "02"})
           && addRow({"207", 8, "TestDate", "date", 10, 0, {}, 0, 0, "TankLeaks", "StartTime"})
           && addRow({"207", 9, "Duration", "float", 8, 0, {}, 0, 0, "TankLeaks", "ATLLeakTestDurInHrs"})
           && addRow({"207", 10, "Volume", "float", 8, 0, {}, 0, 0, "TankLeaks", "EndGrossVol"})
           && addRow({"207", 11, "PercentFull", "float", 8, 0, {}, 0, 0, "TankLeaks", "ATLLeakTestPOfFVol"});
}
}
