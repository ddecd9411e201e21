// The communication server's databases and the report databases, each created from its own script on
// a fresh file through its data source, with the statements their owners run against them.
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include "SchemaSteps.h"
#include <QDateTime>
#include <QSqlDatabase>

namespace {
// A fixed moment, not the current time, so that a row stored with it and a filter bound to it meet
// exactly. InventoryFill depends on this: its [Date & time] >= ? test passes by equality.
const QDateTime kWhen(QDate(2026, 3, 5), QTime(14, 20));

// Builds a step that carries no expected value, for statements that only have to execute. The
// params fill the ? marks in order.
SchemaStep run(const QString &sql, const QVariantList &params = {}) { return {sql, params}; }
// Builds a step with a value to compare. Where a query selects several columns, the expected value
// belongs to the first one: the query for ArchiveType and Command expects "Delivery", which is the
// ArchiveType.
SchemaStep expect(const QString &sql, const QVariantList &params, const QVariant &value) { return {sql, params, value}; }

// Data source name = script name; the owner and the statements it runs.
QList<SchemaCase> serverCases()
{
    // Steps within a case build on one another, so their order matters. Trellon's deletes make
    // later lookups see only the rows added here, but ZtParseTypes is not emptied: its expected
    // description comes from a row of the script. The code lookup goes from command '05', field 2
    // to LookupDefNo 10, and with code 3 to CodeDefNo 267. PacketNumber 64 gives round(64 / 64 -
    // 0.499) = round(0.501) = 1, then 1 * 3 + 1 = 4, as 14 lies within 12 to 99. Finding 'Alarms'
    // and 'Overfill' by 'alarms' and 'OVERFILL' needs case-insensitive comparison in those
    // columns.
    return {
        {"Trellon", "ReplyAndArchiveDefinitions",
         {// the owners' own rows only, without the shipped ones
          run("DELETE FROM ZtFieldDef"), run("DELETE FROM CommandDef"), run("DELETE FROM ConfigDef"), run("DELETE FROM ArchiveDef"),
          run("DELETE FROM ArchiveFormatDef"), run("DELETE FROM ArchiveFieldDef"), run("DELETE FROM ArchiveLookupDef"),
          run("DELETE FROM LookupDef"), run("DELETE FROM CodeDef"), run("DELETE FROM QVColumnsDef"),
          run("DELETE FROM ZtGenericCodesLookup"), run("DELETE FROM ValueTypes"), run("DELETE FROM ZtEnumTypeDef"),
          run("DELETE FROM ActionDef"), run("DELETE FROM ModelDef"), run("DELETE FROM SimpleRespDef"), run("DELETE FROM VersionDef"),
          run("INSERT INTO ZtDataTypes (FieldType, ValueType, Mask, FieldLength) VALUES ('real_t', 1, 'FFFFFFFF', 8)"),
          run("INSERT INTO ZtFieldDef (Command, FieldNo, FieldName, FieldType, FieldLength, ParserType, ArchiveTable,"
              " ArchiveField, InterfaceType, Version, LookupField, DefaultValue) VALUES ('201', 1, 'Volume', 'real_t', 8, 0,"
              " 'TankSnapshot', 'GrossVol', 2, '1', '', '')"),
          expect("SELECT FieldName FROM ZtFieldDef WHERE Command = '201' AND InterfaceType = 2 ORDER BY FieldNo", {}, "Volume"),
          expect("SELECT Description FROM ZtParseTypes WHERE ParseType = 3", {}, "First field of a repeated group"),
          run("INSERT INTO CommandDef (CommandDefNo, Command, Scope, Definition, ResponseType) VALUES (12, '05', 1, 'x',"
              " 'archive')"),
          run("INSERT INTO ConfigDef (CommandDefNo, Alias, TableName, Field) VALUES (12, 'a', 'Stations', 'Version')"),
          expect("select CommandDef.*, ConfigDef.* from CommandDef  inner join ConfigDef  on"
                 "    (CommandDef.CommandDefNo = ConfigDef.CommandDefNo)  order by ConfigDef.CommandDefNo", {}, 12),
          // Model "8000" has no shipped rows: the archive statements below see this row alone.
          run("INSERT INTO ArchiveDef (ArchiveDefNo, StatDefNo, Version, ArchiveType, ArchiveTable, ArchiveEnum1)"
              " VALUES (3, 5, '8000', 'Delivery', 'Delivery', '')"),
          run("INSERT INTO ArchiveFormatDef (ArchiveDefNo, Command, DataField, FieldNumber, FieldLength, FieldName, FieldType,"
              " ExtraProcessing) VALUES (3, '05', 'f1', 1, 4, 'Start', 'number', '')"),
          run("INSERT INTO ArchiveFieldDef (ArchiveDefNo, DataName, DataField, ArchiveField, StructureNo)"
              " VALUES (3, 'DELIVERY', 'f1', 'StartVol', 0)"),
          expect("select distinct CommandDef.Command,      CommandDefNo,FieldNumber, FieldLength, FieldName, FieldType,"
                 "     ArchiveFormatDef.DataField, ArchiveTable, StatDefNo,     ArchiveFormatDef.ArchiveDefNo, ArchiveField,"
                 " ArchiveEnum1, ExtraProcessing   from CommandDef, ArchiveFormatDef, ArchiveFieldDef, ArchiveDef"
                 "   where (CommandDefNo = ?) and     (ArchiveFormatDef.Command = CommandDef.Command) and"
                 "     (ArchiveDef.ArchiveDefNo = ArchiveFormatDef.ArchiveDefNo)and"
                 "     (ArchiveFieldDef.DataField = ArchiveFormatDef.DataField) and"
                 "     (ArchiveFieldDef.ArchiveDefNo = ArchiveFormatDef.ArchiveDefNo) and      (StatDefNo = ?) and"
                 "     (Version = ?)   order by ArchiveFormatDef.FieldNumber", {12, 5, "8000"}, "05"),
          expect("select distinct ArchiveType, Command from ArchiveDef, ArchiveFormatDef  where (ArchiveFormatDef.ArchiveDefNo"
                 " = ArchiveDef.ArchiveDefNo)  and (StatDefNo = ?)  and (Version = ?)", {5, "8000"}, "Delivery"),
          run("INSERT INTO ArchiveLookupDef (Command, FieldNumber, LookupDefNo) VALUES ('05', 2, 10)"),
          run("INSERT INTO LookupDef (LookupDefNo, Code, CodeDefNo) VALUES (10, 3, 267)"),
          expect("SELECT CodeDefNo FROM LookupDef WHERE LookupDefNo = (SELECT LookupDefNo FROM ArchiveLookupDef"
                 " WHERE Command = '05' AND FieldNumber = 2) AND Code = 3", {}, 267),
          run("INSERT INTO CodeDef (ArchiveTable, QVCode, CodeString, CodeDefNo, Alarm) VALUES ('Alarms', 4, 'Overfill', 13, -1)"),
          expect("SELECT CodeDefNo FROM CodeDef WHERE ArchiveTable = 'alarms' AND CodeString = 'OVERFILL'", {}, 13),
          run("INSERT INTO QVColumnsDef (PacketNumber, StartVersion, EndVersion, Offset, FieldType, FieldLength, TableName,"
              " FieldName) VALUES (64, 12, 99, 0, '#', 20, 'Tanks', 'Length')"),
          expect("select sum(round((PacketNumber / 64) - 0.499) * 3 + 1) as PacketCount from QVColumnsDef"
                 " where (FieldType = '#') and (14 between StartVersion and EndVersion)", {}, 4),
          run("INSERT INTO ActionDef (Task, Command, CommandIndex) VALUES ('ExitSetupMode', '0021', 1)"),
          run("INSERT INTO ModelDef (Command, Version, Supported) VALUES ('0021', '5000', -1)"),
          run("INSERT INTO SimpleRespDef (Command, Type, CommandLength) VALUES ('0021', 'logical', 1)"),
          run("INSERT INTO VersionDef (VersionNumber, Supported, Version) VALUES (510, -1, '5000')"),
          run("INSERT INTO ZtEnumTypeDef (EnumType, OrdValue, EnumName, SubEnumType) VALUES ('tank_t', 1, 'Tank', '')"),
          run("INSERT INTO ZtGenericCodesLookup (ArchiveField, ArchiveValue, LookupField, DependentArchiveField,"
              " DependentLookupField, LookupValue) VALUES ('CodeDefNo', '13', 'alarm', '', '', '05')"),
          run("INSERT INTO ValueTypes (OrdValue, EnumName) VALUES (6, 'enumeration')"),
          expect("SELECT Task FROM ActionDef WHERE Task = 'exitsetupmode' ORDER BY CommandIndex", {}, "ExitSetupMode")}},

        {"Trellon2", "StationObjectsAndNodes",
         {expect("SELECT ObjDefNo FROM ObjDef WHERE GenericType = 'Line Sensor' AND StatDefNo = ?", {4}, 3),
          run("INSERT INTO Nodes (StatNo, GroupNo, NodeDefNo, NodeName, Enabled, Configured, AlarmStatus, Deleted,"
              " LastChanged, Permanent) VALUES (0, 0, 2, 'Sensors', -1, -1, 0, 0, ?, 0)", {kWhen}),
          expect("SELECT Nodes.NodeNo FROM Nodes INNER JOIN NodeDef ON Nodes.NodeDefNo = NodeDef.NodeDefNo"
                 " WHERE NodeDef.GenericType = 'Sensors' AND Nodes.StatNo = ?", {0}, 1),
          run("INSERT INTO Objects (StatNo, NodeNo, Channel, ObjDefNo, ObjName, GroupNo, Enabled, Configured, AlarmStatus,"
              " AlarmDetail, Deleted, LastChanged) VALUES (0, 1, 2, 2, 'Sensor #2', 0, -1, -1, 0, 0, 0, ?)", {kWhen}),
          run("UPDATE Objects SET ReconLink = ObjNo WHERE (StatNo = 0) and (NodeNo = 1) and (Channel = 2) and (ObjDefNo = 2)"),
          run("UPDATE Objects SET AlarmStatus = 1 WHERE ObjNo = ?", {1}),
          expect("SELECT ReconLink FROM Objects WHERE ObjName = 'Sensor #2'", {}, 1)}},

        {"Trellon2LQT", "MonitorSettings",
         {run("INSERT INTO LQTCallBack (StatNo, PhoneNumber, CallTime, Enabled) VALUES (0, '5551234', '02:00', -1)"),
          run("INSERT INTO LQTProbeTarget (StatNo, ObjNo, ProbeTarget) VALUES (0, 3, -1)"),
          run("INSERT INTO PumpConfig (StatNo, NodeNo, PumpShutdownMinutes, PumpShutdownMode) VALUES (0, 1, 30, 2)"),
          run("UPDATE LQTProbeTarget SET ProbeTarget = 12.5 WHERE StatNo = 0 AND ObjNo = 3"),
          expect("SELECT PumpShutdownMinutes FROM PumpConfig WHERE StatNo = 0 AND NodeNo = 1", {}, 30)}},

        {"Trellon2Archives", "AlarmAndLeakHistory",
         {run("INSERT INTO Alarms (StatNo, ObjNo, TimeRecorded, CurrentAlarm, Cleared, CodeDefNo, FuelName, Data)"
              " VALUES (0, 3, ?, -1, 0, 7, '<No Fuel>', '12.5')", {kWhen}),
          run("UPDATE Alarms SET CurrentAlarm = 0 WHERE ObjNo = ?", {3}),
          run("INSERT INTO LineLeaks (StatNo, ObjNo, CodeDefNo, TimeRecorded, EndTime) VALUES (0, 4, 153, ?, ?)",
              {kWhen, kWhen}),
          expect("SELECT count(*) FROM Alarms WHERE CurrentAlarm <> 0", {}, 0),
          expect("SELECT CodeDefNo FROM LineLeaks WHERE ObjNo = 4", {}, 153)}},
    };
}
}

// Parameterised by SchemaCase, so every data source runs as a separate test with a fixture object
// of its own, and a failure in one script does not stop the others from being tried.
class ServerDatabases : public OmbrixTest, public ::testing::WithParamInterface<SchemaCase> {
public:
    // Set in the constructor because GoogleTest runs it before SetUp, so the flag already has its
    // value there. The test body works only on the connection it opens itself.
    ServerDatabases() { openDatabase = false; }
};

// Opens the data source under the connection name schemaTest, compares its tables with the script,
// runs the owner's statements, and then closes the connection and frees the name. The table
// comparison comes before the steps so that it sees the database just as the script left it.
TEST_P(ServerDatabases, CreatedFromScriptAndUsedByTheServer)
{
    // The owner member holds the data source name, for example "Trellon2LQT". The same string is
    // passed twice to OpenDataSource below and also selects the script text to compare with.
    const QString dsn = QString::fromStdString(GetParam().owner);
    QString error;
    // An ASSERT, since nothing further down can work without an open connection. It leaves the
    // test body at once and prints the error text filled in by the call.
    ASSERT_TRUE(OmbrixADODB::OpenDataSource(dsn, QStringLiteral("schemaTest"), dsn, &error)) << error.toStdString();
    {
        // The inner block limits the life of this handle. Qt requires that no QSqlDatabase object
        // for a connection remains when removeDatabase is called; otherwise it warns that the
        // connection is still in use.
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("schemaTest"));
        // Fails for a table that is in the script but not in the database, and equally for one
        // that is only in the database. As an EXPECT it still lets the steps run, so one run shows
        // both kinds of failure.
        EXPECT_EQ(SchemaCheck::tables(db), SchemaCheck::scriptTables(SchemaCheck::scriptText(dsn)));
        // The steps rely on a new file. Trellon2 inserts a node and an object without giving their
        // numbers, then looks for NodeNo 1 and ObjNo 1, the first numbers handed out in empty
        // tables. Its ObjDefNo 3 is read before any insert, so that row must come from the script.
        // In Trellon2Archives the alarm of object 3 goes in with CurrentAlarm -1 and is then set
        // to 0, so the count of non-zero alarms must be 0.
        SchemaCheck::runSteps(db, GetParam());
        db.close();
    }
    // Must stay outside the block above, after db is destroyed. It frees the name schemaTest,
    // which the next case uses again.
    QSqlDatabase::removeDatabase(QStringLiteral("schemaTest"));
}

// The name generator's result becomes part of the test name, so GoogleTest needs it to be unique
// within the suite and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Scripts, ServerDatabases, ::testing::ValuesIn(serverCases()),
                         [](const ::testing::TestParamInfo<SchemaCase> &info) { return caseName(info.param); });

// Every report database, for both programs: its tables exist, and every report and set-up table has
// the columns of the main-database table it is filled from, in the same order (the fills copy "SELECT *").
class ReportDatabases : public OmbrixTest, public ::testing::WithParamInterface<QString> {};

namespace {
// Gives the main-database table whose layout a report table must share. Two report tables may have
// one source: both "Inventory Report" and "Inventory Shift Report" lead to "Inventory Data".
QString sourceOf(const QString &reportTable)
{
    static const QHash<QString, QString> sources = {
        {"Adjusted Delivery Report", "Adjusted Delivery Data"}, {"Alarm Report", "Alarm Data"},
        {"DPX Report", "DPX Data"}, {"Delivery Report", "Delivery Data"}, {"Inventory Report", "Inventory Data"},
        {"Inventory Shift Report", "Inventory Data"}, {"Line Leak Test Compliance Report", "Line Leak Test Compliance Data"},
        {"Sensor Test Compliance Report", "Sensor Test Compliance Data"},
        {"Tank Leak Test Compliance Report", "Tank Leak Test Compliance Data"}, {"Tanker Load Report", "Tanker Load Data"},
        {"Vac Sensor Diag Report", "Vac Sensor Diag Data"},
        {"Zorv Sump Leak Test Compliance Report", "Zorv Sump Leak Test Compliance Data"}};
    // A table without an entry is its own source, as with "Tank Setup Information", which has the
    // same name on both sides. A report table filled from a differently named table therefore
    // needs an entry above, or it is compared with the wrong name.
    return sources.value(reportTable, reportTable);
}
}

// Checks both databases of one base in turn. Unlike ServerDatabases, this fixture leaves
// openDatabase alone, because the comparisons read the main connection as well as the report
// connection.
TEST_P(ReportDatabases, TablesMatchTheirMainDatabaseSources)
{
    // The suffix completes the data source name: a base "Inventr" would give "Inventrt" and
    // "Inventrs", the second being the name that ReportFill opens.
    for (const QString &suffix : {QStringLiteral("t"), QStringLiteral("s")}) {
        const QString dsn = GetParam() + suffix;
        // Both suffixes run inside one test, so this adds the full data source name to every
        // failure message of the current pass.
        SCOPED_TRACE(dsn.toStdString());
        ASSERT_TRUE(OmbrixADODB::OpenNewDBConnection(dsn));
        QSqlDatabase report = OmbrixADODB::NewDBConnection();
        const QStringList tables = SchemaCheck::tables(report);
        // Guards the slicing below: with fewer than two tables, mid(2) would be empty and the loop
        // would compare nothing.
        ASSERT_GE(tables.size(), 2);
        // These two must come first, in this order, because the loop below skips them by position.
        // Site Setup has its own, looser check further down.
        EXPECT_EQ(tables.mid(0, 2), (QStringList{"Site ID Report", "Site Setup"}));
        for (const QString &table : tables.mid(2)) {
            // INSERT ... SELECT * pairs columns by position, not by name. Two swapped columns
            // could still be copied without an SQL error and leave values under the wrong
            // headings, so the whole layout is compared and not just the set of names.
            EXPECT_EQ(SchemaCheck::columnLayout(report, table),
                      SchemaCheck::columnLayout(OmbrixADODB::MainConnection(), sourceOf(table)))
                << table.toStdString() << ": run tests/schema/make_report_schemas.py";
        }
        // Site Setup is filled through a written-out column list, so order does not matter here,
        // and the main table may have further columns. Case is ignored because the fill itself
        // writes [SITE ID] and [date format] in its own way.
        for (const QString &column : SchemaCheck::columnNames(report, QStringLiteral("Site Setup")))
            EXPECT_TRUE(SchemaCheck::columnNames(OmbrixADODB::MainConnection(), QStringLiteral("Site Setup"))
                            .contains(column, Qt::CaseInsensitive)) << column.toStdString();
        // The loop above would still pass if a report column were dropped. The count catches that:
        // the Site Setup fill in ReportFill names 28 columns, from [SITE ID] to [TCPPort], so a
        // change to one needs a change to the other.
        EXPECT_EQ(SchemaCheck::columnNames(report, QStringLiteral("Site Setup")).size(), 28);
        // Closed within each pass, as the next suffix opens its database through the same pair of
        // calls, which take no connection name.
        OmbrixADODB::CloseNewDBConnection();
    }
}

// The base name itself serves as the test name, so it too must be unique and free of spaces and
// punctuation other than underscores.
INSTANTIATE_TEST_SUITE_P(Bases, ReportDatabases, ::testing::ValuesIn(SchemaCheck::reportBases()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

// A report run end to end on one database: the fill, the set-up copy and the site copy read the main
// database file attached to the report connection.
class ReportFill : public OmbrixTest {};

// Puts one tank and one inventory row into the main database, then copies them into a report
// database with the fill statements and reads the results back there.
TEST_F(ReportFill, InventoryReportCopiesWholeRows)
{
    // No [Tank ID] is given here, yet the inventory row and the filters below use tank 1, so the
    // number assigned to this row has to be 1 for the tank copy to pick it up.
    ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (1, 1, 2)"));
    // Chosen to pass each condition of the fill: type 0, tank 1 and a time equal to the lower
    // bound. The volume 1234.5 has a fraction, so a copy that cut it to a whole number would be
    // noticed.
    ASSERT_TRUE(exec("INSERT INTO [Inventory Data] ([Tank ID], [Date & time], [Inventory Type], [Volume])"
                     " VALUES (1, ?, 0, 1234.5)", {kWhen}));
    // ATTACH DATABASE takes a file path, not a data source name, so the path is looked up first
    // and bound as a parameter in the first step.
    const QString mainFile = OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn);
    ASSERT_TRUE(OmbrixADODB::OpenNewDBConnection(QStringLiteral("Inventrs")));
    QSqlDatabase report = OmbrixADODB::NewDBConnection();
    // The attach must come first, since the copies read through the main_db prefix. The detach
    // comes before the two reads, so these can only find rows that really arrived in the report
    // database. "Sample Site" is not inserted in this test: it is the label already held by the
    // main database's Site Setup. The final delete comes after the reads because it empties the
    // table they check.
    const SchemaCase fill{"reports", "InventoryFill",
        {run("ATTACH DATABASE ? AS main_db", {mainFile}),
         run("INSERT INTO [Site ID Report]([Site ID], [Report ID]) VALUES (1, 1)"),
         run("INSERT INTO [Inventory Report] SELECT * FROM main_db.[Inventory Data] WHERE [Inventory Type] = '0'"
             " AND [Date & time] >= ? AND [Tank ID] IN (1)", {kWhen}),
         run("INSERT INTO [Tank Setup Information] SELECT * FROM main_db.[Tank Setup Information] WHERE [Tank ID] IN (1)"),
         run("INSERT INTO [Site Setup]  ([SITE ID],Label,Type,Units,[Software Version],[date format],[time format],"
             "[Security Enabled],[Connection Type],[COM Port],[Modem COM Port],[Data Speed],[Modem Speed],[Data Bits],"
             "[Data Parity],[Data Stop Bits],[Dial Tone],[Data Dial Prefix],[Data Dial Number],[Data Dial Postfix],[Header1],"
             "[Header2],[Header3],[Header4],[DPX Offset],[DPX Threshold],[TCPAddress],[TCPPort]) SELECT [SITE ID],Label,Type,"
             "Units,[Software Version],[date format],[time format],[Security Enabled],[Connection Type],[COM Port],"
             "[Modem COM Port],[Data Speed],[Modem Speed],[Data Bits],[Data Parity],[Data Stop Bits],[Dial Tone],"
             "[Data Dial Prefix],[Data Dial Number],[Data Dial Postfix],[Header1],[Header2],[Header3],[Header4],[DPX Offset],"
             "[DPX Threshold],[TCPAddress],[TCPPort] FROM main_db.[Site Setup] WHERE [SITE ID] >0 ORDER by [LABEL] "),
         run("DETACH DATABASE main_db"),
         expect("SELECT [Volume] FROM [Inventory Report] WHERE [Tank ID] = 1", {}, 1234.5),
         expect("SELECT [Label] FROM [Site Setup]", {}, "Sample Site"),
         run("Delete from [Inventory Report]")}};
    SchemaCheck::runSteps(report, fill);
}
