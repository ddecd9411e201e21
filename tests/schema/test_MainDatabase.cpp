// The template database through the real data source: one representative read and write of every
// subsystem that owns or uses its tables, so a misspelt table or column fails here.
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include "SchemaSteps.h"
#include "StringTable.h"
#include <QSqlQuery>
#include <QDateTime>

namespace {
// A fixed moment, so no step depends on the clock. The AlarmRowsAndTheirDefaults case shows the
// stored form of a bound time: this one reads back as the text "2026-03-05 14:20:00". In that form
// the order of the texts is the order of the times, which the steps with Max([Date & time]) and
// [Date & time] <= ? depend on.
const QDateTime kWhen(QDate(2026, 3, 5), QTime(14, 20));
// Forty minutes after kWhen. It closes deliveries, periods and tanker loads that open at kWhen,
// and gives the same tank a second inventory row under a different time. In the queue steps it is
// the upper bound: a row due at 14:20 is found because 14:20 is not later than 15:00.
const QDateTime kLater(QDate(2026, 3, 5), QTime(15, 0));

// A step that only has to succeed. The two fields left out keep their defaults, an invalid
// expected value and refused = false, so runSteps() executes the statement and looks at no result.
// An UPDATE or DELETE that matches no row passes as well, since SQLite does not treat that as an
// error; where the effect matters, a later expect() reads it back.
SchemaStep run(const QString &sql, const QVariantList &params = {}) { return {sql, params}; }
// A step whose first row must exist and whose first column must read as the given value; further
// columns are only checked for being valid names. For example, the sensor query selects [Type],
// [Sensor ID] and [Sensor Number], and the expected 8 is the [Type] that was inserted. An invalid
// QVariant() as the value switches the comparison off, so the query must run but may return no
// rows, as the duplicate search in the converter case does.
SchemaStep expect(const QString &sql, const QVariantList &params, const QVariant &value) { return {sql, params, value}; }
SchemaStep refuse(const QString &sql, const QVariantList &params = {}) { return {sql, params, QVariant(), true}; }

// Builds the cases, each of which becomes a test on its own database. Within a case the order
// matters, since later steps read, update or collide with rows of earlier ones. Between cases
// nothing may be shared: 'Tank alarms' is inserted by two of them, although the table refuses the
// same group name twice. The spelling of names varies, as in [Site Id] and [Site ID]; SQLite
// ignores case in column names, so both reach the same column. A wrong name in brackets is an
// error and is never read as a string.
QList<SchemaCase> cases()
{
    // Many steps count on ids that the database hands out. The first tank, sensor, line or queue
    // row of a case gets 1. Site 1 and group 2 are already there, so the new site 'North' becomes
    // 2 and 'North Region' becomes group 3. An extra insert placed ahead of such a step shifts the
    // ids it expects. Other steps rest on defaults or on rows already present: a tank stored
    // without a capacity reads 10000, 16 ports start closed, and the insert of smart device type 9
    // is refused because that type exists.
    return {
        {"foundation", "ProductRowAndUnits",
         {expect("SELECT [Version] FROM [Ombrix]", {}, "4.1"),
          expect("SELECT count(*) FROM [Ombrix] WHERE [Language] IS NOT NULL", {}, 1),
          run("INSERT INTO [UnitsOfMeasurement] ([System Units], [Temperature], [Linear Measurement], [Volume], [Tank Test])"
              " VALUES ('9', 't', 'l', 'v', 'k')"),
          expect("SELECT [Tank Test] FROM [UnitsOfMeasurement] WHERE [System Units] = ?", {"9"}, "k")}},

        {"storage", "InventoryAndShiftInventory",
         {run("INSERT INTO [Inventory Data] ([Tank ID], [Date & time], [Inventory Type], [Volume], [Ullage], [TC Volume],"
              " [Height], [Water Volume], [Water Height], [Temperature], [Mass], [Density]) VALUES (?,?,0,1,2,3,4,5,6,7,8,9)",
              {57, kWhen}),
          run("INSERT INTO [Inventory Data] ([Tank ID], [Date & time], [Inventory Type], [Volume], [Ullage], [TC Volume],"
              " [Height], [Water Volume], [Water Height], [Temperature], [Total Shift Value]) VALUES (?,?,2,1,2,3,4,0,6,7,99)",
              {57, kLater}),
          expect("SELECT count(*) FROM [Inventory Data] WHERE [Tank ID] = ? AND [Date & time] = ?", {57, kWhen}, 1),
          expect("SELECT [Total Shift Value] FROM [Inventory Data] WHERE [Inventory Type] = '2'", {}, 99)}},

        {"storage", "DeliveriesAndAdjustedDeliveries",
         {run("INSERT INTO [Delivery Data] ([Tank ID], [Site ID], [Starting Date & time], [Ending Date & time],"
              " [Starting Volume], [Ending Volume], [Starting Height], [Ending Height], [Starting TC Volume],"
              " [Ending TC Volume], [Starting Water Height], [Ending Water Height], [Starting Temperature],"
              " [Ending Temperature]) VALUES (?,?,?,?,1,2,3,4,5,6,7,8,9,10)", {57, 3, kWhen, kLater}),
          run("UPDATE [Delivery Data] SET [Starting Mass] = 1.5, [Ending Mass] = 2, [Starting Density] = 3,"
              " [Ending Density] = 4 WHERE [Tank ID] = ? AND [Starting Date & time] = ?", {57, kWhen}),
          expect("SELECT [Starting Mass] FROM [Delivery Data] WHERE [Site ID] = 3", {}, 1.5),
          run("INSERT INTO [Adjusted Delivery Data] ([Tank ID], [Site ID], [Starting Date & time], [Ending Date & time],"
              " [Starting Volume], [Ending Volume], [Adjusted Delivery], [Adjusted TC Volume]) VALUES (?,?,?,?,1,2,3,4)",
              {57, 3, kWhen, kLater}),
          expect("SELECT [Adjusted TC Volume] FROM [Adjusted Delivery Data] WHERE [Tank ID] = ? AND [Site ID] = ?"
                 " AND [Starting Date & time] = ?", {57, 3, kWhen}, 4)}},

        {"storage", "ReconciliationAndTankTests",
         {run("INSERT INTO [DPX Data] ([Product ID], [Opening Date & time], [Closing Date & time], [Shift],"
              " [Opening Volume], [deliveries], [Metered Sales], [Manual Adjust], [Calculated Inventory],"
              " [Physical Inventory], [Water Height], [variance]) VALUES (?,?,?,-1,1,2,3,4,5,6,7,8)", {4, kWhen, kLater}),
          expect("SELECT [variance] FROM [DPX Data] WHERE [Product ID] = 4 AND [Opening Date & time] = ? AND [Shift] = -1",
                 {kWhen}, 8),
          run("INSERT INTO [Tank Leak Test Compliance Data] ([Tank ID], [Date & Time], [Report Type], [Duration], [Volume],"
              " [% Full Volume]) VALUES (?,?,'3',1,2,3)", {57, kWhen}),
          expect("SELECT [% Full Volume] FROM [Tank Leak Test Compliance Data] WHERE [Tank ID] = 57 AND [Report Type] = '3'",
                 {}, 3)}},

        {"storage", "LineSensorAndSumpTests",
         {run("INSERT INTO [Line Leak Test Compliance Data] ([Line ID], [Date & Time], [Test Type]) VALUES (7,?,'2')", {kWhen}),
          run("INSERT INTO [Zorv Sump Leak Test Compliance Data] ([Sensor ID], [Date & Time], [Start Height], [Start Temp],"
              " [End Height], [End Temp], [Duration Mins]) VALUES (8,?,1,2,3,4,5)", {kWhen}),
          run("INSERT INTO [Sensor Test Compliance Data] ([Sensor ID], [Date & Time], [Sensor Status]) VALUES (8,?,'0012')",
              {kWhen}),
          expect("SELECT [Sensor Status] FROM [Sensor Test Compliance Data] WHERE [Sensor ID] = 8 AND [Date & time] = ?",
                 {kWhen}, "0012"),
          expect("SELECT [Duration Mins] FROM [Zorv Sump Leak Test Compliance Data] WHERE [Sensor ID] = 8", {}, 5),
          expect("SELECT [Test Type] FROM [Line Leak Test Compliance Data] WHERE [Line ID] = 7", {}, "2")}},

        {"storage", "TankerLoadsAndVacuumDiagnostics",
         {run("INSERT INTO [Tanker Load Data] (TankID, StartDate, startVolume, StartTCVolume, StartTemp, EndDate, endVolume,"
              " EndTCVolume, EndTemp, Total, TotalTC) VALUES (57,?,1,2,3,?,4,5,6,7,8)", {kWhen, kLater}),
          expect("SELECT TotalTC FROM [Tanker Load Data] WHERE [TankID] = 57 AND [StartDate] = ?", {kWhen}, 8),
          run("INSERT INTO [Vac Sensor Diag Data] ([SiteID], [DiagDate], [VantroSensorNumber], [SerialNumber], [EvacState],"
              " [FluidStatus], [VacuumControlValveState], [ValidLeakRate], [LeakRateDate], [LeakRate],"
              " [ValidTimeToNoVacuum], [TimeToNoVacuumDate], [TimeToNoVacuumMins], [ValidEvacRatio], [EvacRatioDate],"
              " [EvacRatio], [EvacRatioPressure], [SensorFaultBits], [CompensatedPressure], [UncompensatedPressure])"
              " VALUES (3,?,1,'SN''1',0,0,0,1,?,0.5,1,?,90,1,?,0.25,1.5,0,2.5,3.5)", {kWhen, kWhen, kWhen, kWhen}),
          expect("SELECT [SerialNumber] FROM [Vac Sensor Diag Data] WHERE [SiteID] = 3", {}, "SN'1")}},

        {"storage", "AlarmRowsAndTheirDefaults",
         {run("INSERT INTO [Alarm Data] ([Site ID],[Device ID],[Date & time],[Alarm Category],[Alarm Type],[Sensor Category],"
              "[State],[Priority Code],[Alarm Viewed]) VALUES (3,0,?,'99','02','00','2','3',0)", {kWhen}),
          expect("SELECT [Sent To Email Engine] FROM [Alarm Data] WHERE [Site ID] = 3 AND [Alarm Category] = '99'", {}, 0),
          expect("SELECT Max([Alarm Data].[Date & time]) AS [Date & time] FROM [Alarm Data] WHERE [Site ID] = 3"
                 " AND [Priority Code] = '3'", {}, "2026-03-05 14:20:00"),
          run("DELETE FROM [Alarm Data] WHERE [Site ID] = 3 AND [Alarm Category] = '99' AND [Priority Code] = '3'"),
          expect("SELECT count(*) FROM [Alarm Data]", {}, 0)}},

        {"storage", "DeviceSetupRowsAndSiteFlags",
         {run("INSERT INTO [Sensor Setup Information] ([Site ID],[Sensor Number],[Label],[Type]) values( 3,5,' ',8)"),
          run("UPDATE [Sensor Setup Information] SET [Smart Type] = 9 WHERE [Site ID] = 3 AND [Sensor ID] = 1"),
          run("INSERT INTO [Relay Setup Information] ([Site ID],[Relay Number],[Label],[Type]) values(3,1,' ',11)"),
          run("INSERT INTO [Input Setup Information] ([Site ID],[Input Number],[Label],[Type]) values(3,1,' ',5)"),
          run("INSERT INTO [Contact Setup Information] ([Site ID],[Contact Number],[Label],[Type]) values(3,1,'Door',75)"),
          run("INSERT INTO [Comm Setup Information] ([Site ID],[Comm Number],[Label],[Type]) values(3,1,' ',73)"),
          run("INSERT INTO [Pump Setup Information] ([Site ID],[Pump Number],[Type]) values ( 3,2,65 )"),
          run("INSERT INTO [Line Setup Information] ([Site ID],[Line Leak Number],[Type]) values ( 3,1,6 )"),
          run("UPDATE [Line Setup Information] SET [Shutdown Rate] = 3, [Manifold] = 1 WHERE [Site ID] = 3 AND [Line ID] = 1"),
          run("UPDATE [Site Setup] SET [2-Wire] = -1, [Vac] = -1, LineLeak = -1, [GEXD] = -1 WHERE [Site ID] = 1"),
          expect("SELECT [Line ID] FROM [Line Setup Information] WHERE [Line Leak Number] = 1 and [Site ID] = 3 and [Type] = 6",
                 {}, 1),
          expect("SELECT [Type], [Sensor ID], [Sensor Number] FROM [Sensor Setup Information] WHERE [Site ID] = 3"
                 " AND [Sensor Number] < 65", {}, 8),
          expect("SELECT count(*) FROM [Site Setup] WHERE [2-Wire] <> 0 AND [Vac] <> 0 AND [LineLeak] <> 0", {}, 1)}},

        {"storage", "SiteSetupSettersAndShiftTimes",
         {run("UPDATE [Site Setup] SET [Header1] = 'A', [Header2] = 'B', [Header3] = 'C', [Header4] = 'D',"
              " [Units] = '2', [DPX Threshold] = 1.5, [DPX Offset] = 2, [dpx] = -1, [Software Version] = '330',"
              " [Type] = 'E', [MassDensity] = 2, [SiteETXEnabled] = -1, [SiteETXDisplay1] = 13, [SiteETXDisplay2] = 10,"
              " [SiteETXComputer1] = 4, [SiteETXComputer2] = 0, [Tanker Load] = -1, [ISD] = -1,"
              " [ShiftTime1] = '06:00', [ShiftTime8] = 'D' WHERE [Site ID] = 1"),
          expect("SELECT [ShiftTime1] || [ShiftTime8] || [Header4] FROM [Site Setup] WHERE [Site ID] = 1", {}, "06:00DD")}},

        {"storage", "TankSetupColumns",
         {run("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number]) VALUES (3, 1)"),
          run("UPDATE [Tank Setup Information]  SET [Manifolds w/ tank 32] = 1, [Active Flag] = 2, [Product Code] = 'NA',"
              " [Label] = 'Unleaded', [Capacity] = 12000.5, [Diameter] = 96, [Max Product] = 1, [High Product] = 2,"
              " [Overfill Limit] = 3, [Delivery Limit] = 4, [Low Product] = 5, [Entered Density] = 0.7,"
              " [Actual Density] = 0.71, [Thermal Coefficient] = 0.0007, [Profile] = 4 WHERE [Tank ID] = 1"),
          expect("SELECT [Tank Number], [Tank ID] FROM [Tank Setup Information] WHERE [Site ID] = 3", {}, 1),
          expect("SELECT count(*) FROM [Tank Setup Information] WHERE [Active flag] = '2'", {}, 1)}},

        {"storage", "HosesCustomAlarmsProductsAndCustomCommands",
         {run("INSERT INTO [Hose Labels] ([Site ID], [Hose Label ID], [Hose Label]) VALUES (3, 1, 'Diesel')"),
          run("INSERT INTO [Hoses] ([Site ID], [Hose ID], [MFP ID], [VFP ID], [AFM ID], [Hose Label ID]) VALUES (3,4,1,2,3,1)"),
          run("INSERT INTO [Custom Alarms] ([Site ID], [Device No], [Alarm Category], [Alarm Type], [Alarm Text], [LCD],"
              " [PRINTOUT], [BEEP], [LED]) VALUES (3, 57, '05', '03', 'Door open', 1, 0, 1, 0)"),
          run("INSERT INTO [Product Setup Information] ([Site ID],[Product Number],[Label]) values( 3,1,'Super')"),
          run("DELETE FROM [Hose Labels] WHERE [Site ID] = 4"),
          run("INSERT INTO CustomCommands (Command_Number, Command_Name, Command, DataType) VALUES (1, 'Pumps', 'i20100', 101)"),
          expect("select DataType from CustomCommands where Command_Name ='pumps'", {}, 101),
          expect("SELECT [Hose Label] FROM [Hoses], [Hose Labels] WHERE [Hoses].[Site ID] = 3 AND [Hoses].[Hose ID] = 4"
                 " AND [Hose Labels].[Site ID] = [Hoses].[Site ID] AND [Hose Labels].[Hose Label ID] = [Hoses].[Hose Label ID]",
                 {}, "Diesel"),
          expect("SELECT [Alarm Text] FROM [Custom Alarms] WHERE [Site ID] = 3 AND [Alarm Category] = '05'"
                 " AND [Alarm Type] = '03' AND ([Device No] = 57 OR [Device No] = 0)", {}, "Door open")}},

        {"polling queue", "QueueRowsAndSchedules",
         {run("INSERT INTO [Collection-Type Setup Information] ([Collection Type Id], [Label], [Storage Type], [Enable],"
              " [Retries], [Data Type], [Period], [Time-of-Day], [Day-of-Week], [Day-of-Month], [Minutes Past Hour])"
              " VALUES (2, 'Daily', '0', 1, 3, '5', '7', '12:01 AM', '29', 0, '15')"),
          run("INSERT INTO [Collection-Type Edit Setup] ([Collection Type Id], [Label], [Storage Type], [Enable],"
              " [Retries], [Data Type], [Period], [Time-of-Day], [Day-of-Week], [Day-of-Month], [Minutes Past Hour])"
              " VALUES (1, 'Daily', '0', 1, 3, '5', '4', '01:00 PM', '0', 0, '15')"),
          expect("SELECT name FROM pragma_table_info('Collection-Type Edit Setup') WHERE cid = 11", {}, "ID"),
          run("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
              " [Poll in Process], [Last Attempt], [Period], [Collection Type Id]) VALUES (3, ?, '5', '0', 3, 0, 0, ?, '4', 1)",
              {kWhen, QDateTime(QDate(1999, 1, 1), QTime(0, 0))}),
          expect("SELECT [Current Item Polling] FROM [Polling Queue] WHERE [id] = 1", {}, 0),
          run("Update [Polling Queue] set [Poll in Process] = 1, [Current Item Polling] = 0 WHERE [Site ID] = ?"
              " and [Date & time] <= ? and [Attempts] <= [Retries]", {3, kLater}),
          run("Update [Polling Queue] set [Current Item Polling] = 1, [Last Attempt] = ?, [Attempts] = [Attempts] + 1"
              " WHERE [ID] = 1", {kLater}),
          expect("SELECT [Minutes Past Hour] FROM [Collection-Type Setup Information] WHERE [ID] = "
                 "(SELECT [Collection Type Id] FROM [Polling Queue] WHERE [ID] = 1)", {}, "15"),
          expect("SELECT count(*) FROM [Polling Queue] WHERE [Period] = 4 AND [Poll in Process] = 1", {}, 1)}},

        {"polling queue", "SerialPortReservations",
         {expect("SELECT count(*) FROM [OpenPorts] WHERE [Open] = 0", {}, 16),
          run("Update [OpenPorts] set [Open] = 1 Where [Port] = 3"),
          expect("Select [Open] from  [OpenPorts] Where [Port] = 3", {}, 1),
          run("Update [OpenPorts] set [Open] =0 ")}},

        {"site manager", "QueueWindowAndStartUp",
         {run("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
              " [Poll in Process], [Last Attempt], [Period], [Collection Type Id]) VALUES (1, ?, '5', '0', 3, 0, 0, ?, '1', 1)",
              {kWhen, kLater}),
          expect("Select [Polling Queue].[id], [Date & time] as dt, [Site Setup].[Label] From [Polling Queue], [Site Setup]"
                 " WHERE [Date & time] <= ? and [Polling Queue].[Site ID] = [Site Setup].[Site Id] and [Poll in Process] = 0"
                 " and [Site Setup].[Remove] = 0 and [Attempts] <= [Retries] ORDER BY dt, [Site Setup].[Label]",
                 {kLater}, 1),
          run("Update  [Polling Queue] set [Poll in Process] = 0  ,[Current Item Polling] = 0 "),
          run("Delete from  [Polling Queue] WHERE [site id] not in  (select [site id] from [site setup] )"),
          expect("SELECT count(*) FROM [Polling Queue]", {}, 1)}},

        {"site administration", "SitesAndGroups",
         {run("INSERT INTO [Site Setup] ([Collection Type Id], [Label], [Type], [DispType], [Units], [Software Version],"
              " [Language], [Date Format], [Time Format], [Security Enabled], [Security Code], [Connection Type], [COM Port],"
              " [Modem COM Port], [Data Speed], [Modem Speed], [Data Bits], [Data Parity], [Data Stop Bits], [Dial Tone],"
              " [Data Dial Prefix], [Data Dial Number], [Data Dial Postfix], [Inactivity Timeout], [Inactivity Time Limit],"
              " [Session Timeout], [Session Time Limit], [Collect Adjusted Delivery], [Collect Alarm History], [Collect DPX],"
              " [Collect Compliance], [Collect Delivery], [Collect Inventory], [Collect Line Leak Test], [Collect Sensor Test],"
              " [Collect Tanker Load], [Collect Tank Setup], [Collect Tank Test], [Collect Zorv Sump Test],"
              " [Collect DC Alarm History], [Collect DC Regulatory], [Collect DC Flow], [StartupView], [Remove],"
              " [SiteETXEnabled], [SiteETXComputer1], [SiteETXComputer2], [SiteETXDisplay1], [SiteETXDisplay2],"
              " [Site Set Up Collected], [TCPAddress], [TCPPort], [Modem Name], [Data Dial Switch], [Modem Init], [MassDensity])"
              " VALUES (2, 'North', '4', '0', '1', '330', '0', ' ', ' ', 0, '384615', '3', '0', '0', 9600, 9600, '7', '0',"
              " '1', -1, ' ', ' ', ' ', ' ', 0, ' ', 0, 0, -1, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 3, 0, 3, 0,"
              " 0, '10.0.0.1', 10001, '', '', '', 0)"),
          expect("SELECT [Site ID] FROM [Site Setup] WHERE [Label] = 'NORTH'", {}, 2),
          run("INSERT INTO [Group Setup Information] ([Label]) VALUES ('North Region')"),
          refuse("INSERT INTO [Group Setup Information] ([Label]) VALUES ('NORTH REGION')"),
          run("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (3, 2, 0)"),
          run("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (3, 3, 2)"),
          expect("SELECT [Parent Group ID] FROM [Group Data] WHERE [Group ID] = 3 AND [Site ID] = 0", {}, 2),
          run("UPDATE [Site Setup] SET [Collection Type Id] = 0, [Remove] = 1 WHERE [Site ID] = 2"),
          run("UPDATE [Alarm Data] SET [Alarm Viewed] = -1 WHERE [Site ID] = 2"),
          refuse("INSERT INTO [Smart Device Type Information] ([Device Type], [Device Text]) VALUES (9, 'Vacuum')"),
          run("INSERT INTO [Sensor Setup Information] ([Site ID],[Sensor Number],[Label],[Type],[Smart Type])"
              " values(2,1,' ',28,9)"),
          expect("SELECT [Device Text] FROM [Sensor Setup Information] LEFT OUTER JOIN [Smart Device Type Information]"
                 " ON [Sensor Setup Information].[Smart Type] = [Smart Device Type Information].[Device Type]"
                 " WHERE [Site ID] = 2 AND [Sensor ID] = 1", {}, "Vacuum Sensor"),
          expect("SELECT [Device Text] FROM [Device Type Information] WHERE [Device Type] = 59", {}, "Zorv Sensor"),
          expect("SELECT [Label] FROM [Group Setup Information] WHERE [Group ID] = 2", {}, "All Sites")}},

        {"site configuration", "SiteRecordAndTankPictures",
         {expect("SELECT [Site ID], [Collection Type Id], [Header1], [Header2], [Header3], [Header4], [Label], [Type],"
                 " [DispType], [LineLeak], [Zorv], [QEXD], [WQEXD], [GEXD], [dpx], [Liquid], [Vapor], [Groundwater], [2-Wire],"
                 " [3-Wire], [Universal], [Smart], [Vac], [ZSLD], [Tanker Load], [QuickConnect], [MassDensity], [ISD],"
                 " [DPX Threshold], [Software Version], [Units], [Language], [Date Format], [Time Format], [Security Enabled],"
                 " [Security Code], [Connection Type], [COM Port], [Data Speed], [Modem COM Port], [Modem Name], [Modem Init],"
                 " [Modem Speed], [Data Bits], [Data Parity], [Data Stop Bits], [Dial Tone], [Data Dial Prefix],"
                 " [Data Dial Number], [Data Dial Postfix], [Data Dial Switch], [Inactivity Timeout], [Inactivity Time Limit],"
                 " [Session Timeout], [Session Time Limit], [StartupView], [DPX Offset], [Remove], [Left], [Top], [Width],"
                 " [Height], [SiteETXEnabled], [SiteETXComputer1], [SiteETXComputer2], [SiteETXDisplay1], [SiteETXDisplay2],"
                 " [Site Set Up Collected], [TCPAddress], [TCPPort] FROM [Site Setup] WHERE [Site Id] =1", {}, 1),
          run("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Graphics Style], [Color - Fill],"
              " [Color - Level], [Color - Empty], [Color - Outline], [Color - Background], [Color - Text])"
              " VALUES (1, 2, 2, 255, 65280, 16711680, 0, 16777215, 0)"),
          expect("SELECT [Capacity] FROM [Tank Setup Information] WHERE [Site Id] = 1 AND [Tank Number] BETWEEN 1 AND 32"
                 " ORDER BY [Tank Number] ", {}, 10000),
          run("UPDATE [Tank Setup Information] SET [Product Code] = 'NA' WHERE [Site ID] = 1"),
          run("UPDATE [Site Setup] SET [Site Set Up Collected] = -1 WHERE [Site ID] = 1")}},

        {"reports", "IdListsAndTankLabels",
         {run("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag], [Product ID], [Label])"
              " VALUES (1, 3, 2, 1, 'Diesel')"),
          run("INSERT INTO [Product Setup Information] ([Site ID],[Product Number],[Label]) values(1,1,'Diesel')"),
          run("INSERT INTO [DPX Data] ([Product ID], [Opening Date & time], [Shift]) VALUES (1, ?, 0)", {kWhen}),
          expect("SELECT DISTINCT [Product Setup Information].[Product ID]  FROM [Product Setup Information],[DPX DATA],"
                 "[Tank Setup Information]  WHERE [Tank Setup Information].[Site ID] = 1 and [Tank Setup Information].[Site ID]"
                 " = [Product Setup Information].[Site ID] and [Product Setup Information].[Product ID] =[DPX DATA].[Product ID]"
                 " and [Tank Setup Information].[Product ID] =[DPX DATA].[Product ID] AND [Tank ID] IN (1)"
                 " AND [Opening Date & time] >= ?", {kWhen}, 1),
          run("Update [Product Setup Information] set [Tank1 Label] = '3 Diesel', [Tank5 Label] = ' ' WHERE [Product ID] = 1"),
          expect("SELECT Distinct [Tank ID]  FROM [Tank Setup Information] WHERE [Site ID] = 1 AND [Active flag] <> '0'",
                 {}, 1)}},

        {"alarm groups", "GroupsListsAndAddressBook",
         {run("UPDATE [Alarm Type Information] SET [Alarm Type Text] = 'Overfill' WHERE [Alarm Category] = '02'"
              " AND [Alarm Type] = '05'"),
          refuse("INSERT INTO MasterAlarmList (MasterGroup, AlarmCategory, AlarmType) VALUES ('Tank', '02', '05')"),
          run("DELETE FROM MasterAlarmList WHERE AlarmCategory <> '02' OR AlarmType <> '05'"),
          expect(" SELECT MasterAlarmList.MasterGroup, MasterAlarmList.AlarmCategory, MasterAlarmList.AlarmType,"
                 " [Alarm Type Information].[Alarm Type Text] FROM MasterAlarmList INNER JOIN [Alarm Type Information] ON"
                 " (MasterAlarmList.AlarmType = [Alarm Type Information].[Alarm Type]) AND (MasterAlarmList.AlarmCategory ="
                 " [Alarm Type Information].[Alarm Category]);", {}, "Tank"),
          run("INSERT INTO UserDefinedAlarmGroups (AlarmGroup) VALUES ('Tank alarms')"),
          refuse("INSERT INTO UserDefinedAlarmGroups (AlarmGroup) VALUES ('TANK ALARMS')"),
          run("INSERT INTO UserDefinedAlarmList (AlarmGroup, AlarmCategory, AlarmType) VALUES ('Tank alarms', '02', '05')"),
          refuse("INSERT INTO UserDefinedAlarmList (AlarmGroup, AlarmCategory, AlarmType) VALUES ('Tank alarms', '02', '05')"),
          run("INSERT INTO EmailList (ContactName, EmailAddress, CompanyName, PhoneNumber) VALUES ('Ann', 'ann@x.org', '', '')"),
          refuse("INSERT INTO EmailList (ContactName, EmailAddress, CompanyName, PhoneNumber) VALUES ('ANN', 'Ann@X.org', '', '')"),
          run("INSERT INTO UserDefinedEmailGroups (EmailGroup) VALUES ('Night shift')"),
          run("INSERT INTO UserDefinedEmailList (EmailAddress, ContactName, EmailGroup) VALUES ('ann@x.org', 'Ann', 'Night shift')"),
          expect("SELECT count(*) FROM UserDefinedEmailList WHERE EmailGroup = 'night shift'", {}, 1)}},

        {"alarm notification", "AssignmentsAndForwarding",
         {run("INSERT INTO SiteToAlarmGroupToEmailGroupAssociation (SiteOrGroupType, SiteOrGroupID, AlarmGroup, EmailGroup)"
              " VALUES ('G', 2, 'Tank alarms', 'Night shift')"),
          run("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (2, 2, 3)"),
          expect("SELECT SiteOrGroupID FROM SiteToAlarmGroupToEmailGroupAssociation WHERE ((SiteOrGroupID = 3) AND"
                 " (SiteOrGroupType = 'S')) OR ((SiteOrGroupID IN (2)) AND (SiteOrGroupType = 'G'))", {}, 2),
          run("INSERT INTO [Alarm Data] ([Site ID],[Device ID],[Date & time],[Alarm Category],[Alarm Type],[Sensor Category],"
              "[State],[Priority Code],[Alarm Viewed]) VALUES (3,57,?,'02','05','00','2','3',0)", {kWhen}),
          run("UPDATE [Alarm Data] SET [Sent To Email Engine] = 1 WHERE [Site ID] = 3 AND [Sent To Email Engine] = 0"
              " AND [State] = '2'"),
          expect("SELECT [Sent To Email Engine] FROM [Alarm Data] WHERE [Site ID] = 3", {}, 1),
          run("DELETE FROM SiteToAlarmGroupToEmailGroupAssociation WHERE SiteOrGroupType = 'G' AND SiteOrGroupID = 2")}},

        {"e-mail sender", "IntakePackagingAndAuditTrail",
         {run("INSERT INTO NewAlarms (AlarmCategory, AlarmType, DeviceType, DeviceID, AlarmActiveTime, SiteID, GroupID,"
              " DeviceText, AlarmText) VALUES ('02', '05', '2', '1', ?, 3, 2, 'Tank 1', 'Overfill')", {kWhen}),
          run("INSERT INTO Temp_SiteAncestorGroupIdTable (SiteID, ParentID) VALUES (3, 2)"),
          run("INSERT INTO UserDefinedAlarmGroups (AlarmGroup) VALUES ('Tank alarms')"),
          run("INSERT INTO UserDefinedAlarmList (AlarmGroup, AlarmCategory, AlarmType) VALUES ('Tank alarms', '02', '05')"),
          run("INSERT INTO SiteToAlarmGroupToEmailGroupAssociation (SiteOrGroupType, SiteOrGroupID, AlarmGroup, EmailGroup)"
              " VALUES ('G', 2, 'Tank alarms', 'Night shift')"),
          expect("SELECT a.EmailGroup FROM NewAlarms n INNER JOIN UserDefinedAlarmList l ON l.AlarmCategory = n.AlarmCategory"
                 " AND l.AlarmType = n.AlarmType INNER JOIN SiteToAlarmGroupToEmailGroupAssociation a ON a.AlarmGroup ="
                 " l.AlarmGroup WHERE (a.SiteOrGroupType = 'S' AND a.SiteOrGroupID = n.SiteID) OR (a.SiteOrGroupType = 'G'"
                 " AND a.SiteOrGroupID IN (SELECT ParentID FROM Temp_SiteAncestorGroupIdTable WHERE SiteID = n.SiteID))",
                 {}, "Night shift"),
          run("INSERT INTO AuditTrail (MsgStatus, MsgTimeStamp, NumberOfTries, ErrorDescription, SiteID, SiteLabel,"
              " AlarmGroup, Header1, Header2, Header3, Header4, EmailGroup) VALUES (0, ?, 0, 'Waiting', 3, 'North',"
              " 'Tank alarms', ' ', ' ', ' ', ' ', 'Night shift')", {kWhen}),
          run("INSERT INTO AuditTrail_Alarms (MsgID, AlarmCategory, AlarmType, AlarmActiveTime, DeviceType, DeviceID,"
              " DeviceText, AlarmText) VALUES (1, '02', '05', ?, 2, 1, 'Tank 1', 'Overfill')", {kWhen}),
          run("INSERT INTO AuditTrail_Recepients (MsgID, EmailAddress, ContactName) VALUES (1, 'ann@x.org', 'Ann')"),
          run("UPDATE AuditTrail SET MsgStatus = 2, NumberOfTries = NumberOfTries + 1 WHERE MsgID = 1"),
          expect("SELECT s.MsgStatusText FROM AuditTrail t INNER JOIN AuditTrail_Status s ON s.MsgStatus = t.MsgStatus"
                 " WHERE t.MsgId = 1", {}, "Fail"),
          run("DELETE FROM NewAlarms"),
          run("DELETE FROM Temp_SiteAncestorGroupIdTable")}},

        {"converter", "FixUpsAfterTheCopy",
         {// The Zorv rows of an older numbering, which the fix moves one type up.
          run("DELETE FROM [Alarm Type Information] WHERE [Alarm Category] = '59'"),
          run("INSERT INTO [Alarm Type Information] ([Alarm Category], [Alarm Type], [Alarm Type Text], [Alarm Level],"
              " [Alarm Text Code]) VALUES ('59', '14', 'Zorv', 2, 6246)"),
          run("Update [Alarm Type Information] Set [Alarm Type] = '15' Where [Alarm Category] = '59' And [Alarm Type] = '14'"
              " And [Alarm Text Code] = 6246"),
          expect("SELECT [Alarm Type] FROM [Alarm Type Information] WHERE [Alarm Text Code] = 6246", {}, "15"),
          run("UPDATE [Collection-Type Setup Information] SET [Period] = '1' WHERE [Period] = '0'"),
          run("UPDATE [Alarm Data] SET [Sent To Email Engine] = 3 WHERE [Sent To Email Engine] = 0 AND [State] = '2'"),
          run("UPDATE [Site Setup] SET [Modem Name] = 'Modem ''A''' WHERE [Site Id] = 1"),
          expect("SELECT [Site ID] FROM [Group Data] WHERE [Site ID] IN (SELECT [Site ID] FROM [Group Data]"
                 " GROUP BY [Site ID] HAVING count(*) > 1) ORDER BY [Site ID], [Group ID]", {}, QVariant()),
          run("DELETE FROM [Polling Queue] WHERE [Site ID] = 2")}},
    };
}
}

// Each case gets its own fixture object, with set-up and tear-down around it. That is what lets
// the cases reuse the same ids and names, and what keeps a case that stops halfway from upsetting
// the others.
class MainDatabase : public OmbrixTest, public ::testing::WithParamInterface<SchemaCase> {};

// One body serves all the cases. A failure names the case in the test's name and the step in the
// trace, for example "polling queue step 4: INSERT INTO ...", so the statement can be found
// without a debugger.
TEST_P(MainDatabase, OwnerStatementsRun)
{
    // The statements run on the connection that the data source layer hands out, the same one the
    // index tests use, rather than on a database opened here by hand. A fatal failure in
    // runSteps() returns only from that function, so the prompt check below still runs.
    SchemaCheck::runSteps(OmbrixADODB::MainConnection(), GetParam());
    // No message may have been put to the user while the case ran. This holds for cases with
    // refused statements too: those fail in a plain QSqlQuery and come back to runSteps() as
    // false.
    EXPECT_TRUE(env().prompts.isEmpty());
}

// cases() is called while the tests are registered, before any fixture or database exists, so it
// may only put together texts and values. The test name is taken from the case's name and not from
// its owner: owners such as "polling queue" contain a space, which GoogleTest does not allow in a
// name, and "storage" occurs many times. A new case therefore needs a name of its own, written
// without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Owners, MainDatabase, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<SchemaCase> &info) { return caseName(info.param); });

// Every shipped alarm kind shows its own text: its text number is in the string table with the
// text of the row, and every device kind and poll failure code has its rows.
TEST_F(OmbrixTest, ShippedAlarmCatalogueTextsAreInTheStringTable)
{
    // Reads the alarm kinds as the database holds them before any test step has changed a row, so
    // the checks below concern the catalogue that comes with the template.
    QSqlQuery q(OmbrixADODB::MainConnection());
    // The columns are read by position below: 0 is the category, 1 the type, 2 the text and 3 the
    // text number. The check is fatal because a failed query would return no rows, and the
    // comparison loop would then pass without having compared anything.
    ASSERT_TRUE(q.exec("SELECT [Alarm Category], [Alarm Type], [Alarm Type Text], [Alarm Text Code]"
                       " FROM [Alarm Type Information]"));
    // Holds the pairs that were found, written as "category/type", for the presence checks after
    // the loop.
    QSet<QString> kinds;
    // Holds the text numbers in use, so that the last check can pass over duplicates that no alarm
    // kind refers to.
    QSet<int> codes;
    while (q.next()) {
        codes.insert(q.value(3).toInt());
        // Category 02 with type 05 becomes "02/05". Both parts are taken as text, which keeps
        // their leading zeros; read as numbers they would give "2/5" and match none of the keys
        // looked up below.
        const QString kind = q.value(0).toString() + "/" + q.value(1).toString();
        kinds.insert(kind);
        // The same text lives in two places, in the row and in the string table under the row's
        // number. Changing one without the other fails here. EXPECT lets the loop go on, so one
        // run lists all the kinds that disagree, each with its pair. The conversion to std::string
        // makes GoogleTest print readable text.
        EXPECT_EQ(StringTable::text(q.value(3).toInt()).toStdString(), q.value(2).toString().toStdString()) << kind.toStdString();
    }
    // The loop above can only judge rows that exist, so a missing one would go unnoticed there.
    // Here each listed category must have at least its type 01. Category 99 is left out because
    // its types do not start at 01; it has its own list below.
    for (const char *category : {"01", "02", "03", "04", "05", "06", "07", "08", "11", "12", "13", "20", "21", "26", "28",
                                 "31", "59", "63", "65", "66", "73", "75", "98"})
        EXPECT_TRUE(kinds.contains(QString(category) + "/01")) << category;
    // The types of category 99 have gaps, for instance between 03 and 05, so each required one is
    // spelled out. Every entry is looked up as a full pair such as "99/02".
    for (const char *code : {"02", "03", "05", "07", "08", "09", "10", "11", "13", "14", "19", "21", "22", "24"})
        EXPECT_TRUE(kinds.contains(QString("99/") + code)) << code;
    // A lookup by number gives back one text, so a number defined in two string files could still
    // pass the comparison above if the matching text happened to be the one returned. This check
    // rejects such a number when an alarm kind uses it; duplicates elsewhere in the string files
    // do not fail this test.
    for (int n : StringTable::duplicates())
        EXPECT_FALSE(codes.contains(n)) << "the text " << n << " is in two string files";
}
