-- The template of the shared database "Ombrix": every table of the suite and the rows it ships with.
-- Column kinds: INTEGER (Long, Integer, Byte, Yes/No as -1/0), REAL (Double, Single, Currency),
-- TEXT (Text, Memo), DATETIME (ISO text 'yyyy-MM-dd HH:mm:ss'), AutoNumber as INTEGER PRIMARY KEY AUTOINCREMENT.
-- Text that is compared without regard to case (names, labels, addresses) is COLLATE NOCASE.
-- Column order matters where rows are copied by position: the report databases copy whole rows
-- ("SELECT *") of the data and set-up tables, and the converter copies [Site Setup] from [Type] on and
-- [Tank Setup Information] from [Product ID] on. Keys that the suite never names come last.
-- No triggers and no WITHOUT ROWID tables: the access layer edits rows by rowid.
-- IF NOT EXISTS and OR IGNORE: two programs creating the same new file at once must both succeed.

-- ---------------------------------------------------------------- product, units, look-up tables

CREATE TABLE IF NOT EXISTS [Ombrix] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Version] TEXT,
  [Language] TEXT
);

CREATE TABLE IF NOT EXISTS [UnitsOfMeasurement] (
  [System Units] TEXT NOT NULL PRIMARY KEY,
  [Temperature] TEXT,
  [Linear Measurement] TEXT,
  [Volume] TEXT,
  [Tank Test] TEXT
);

CREATE TABLE IF NOT EXISTS [Alarm Type Information] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Alarm Category] TEXT NOT NULL,
  [Alarm Type] TEXT NOT NULL,
  [Alarm Type Text] TEXT NOT NULL DEFAULT '',
  [Alarm Level] INTEGER NOT NULL DEFAULT 0,
  [Alarm Text Code] INTEGER NOT NULL DEFAULT 1
);
CREATE UNIQUE INDEX IF NOT EXISTS [ix Alarm Type Information kind] ON [Alarm Type Information] ([Alarm Category], [Alarm Type]);

CREATE TABLE IF NOT EXISTS [Device Type Information] (
  [Device Type] INTEGER NOT NULL PRIMARY KEY,
  [Device Text] TEXT
);

CREATE TABLE IF NOT EXISTS [Smart Device Type Information] (
  [Device Type] INTEGER NOT NULL PRIMARY KEY,
  [Device Text] TEXT
);

-- ---------------------------------------------------------------- sites and their devices

CREATE TABLE IF NOT EXISTS [Site Setup] (
  [Site ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Collection Type Id] INTEGER DEFAULT 0,
  [Header1] TEXT DEFAULT ' ',
  [Header2] TEXT DEFAULT ' ',
  [Header3] TEXT DEFAULT ' ',
  [Header4] TEXT DEFAULT ' ',
  [Label] TEXT COLLATE NOCASE,
  [Type] TEXT,
  [DispType] TEXT,
  [LineLeak] INTEGER DEFAULT 0,
  [Zorv] INTEGER DEFAULT 0,
  [QEXD] INTEGER DEFAULT 0,
  [WQEXD] INTEGER DEFAULT 0,
  [GEXD] INTEGER DEFAULT 0,
  [dpx] INTEGER DEFAULT 0,
  [Liquid] INTEGER DEFAULT 0,
  [Vapor] INTEGER DEFAULT 0,
  [Groundwater] INTEGER DEFAULT 0,
  [2-Wire] INTEGER DEFAULT 0,
  [3-Wire] INTEGER DEFAULT 0,
  [Universal] INTEGER DEFAULT 0,
  [Smart] INTEGER DEFAULT 0,
  [Vac] INTEGER DEFAULT 0,
  [ZSLD] INTEGER DEFAULT 0,
  [Tanker Load] INTEGER DEFAULT 0,
  [QuickConnect] INTEGER DEFAULT 0,
  [MassDensity] INTEGER DEFAULT 0,
  [ISD] INTEGER DEFAULT 0,
  [DPX Threshold] REAL DEFAULT 0,
  [Software Version] TEXT,
  [Units] TEXT,
  [Language] TEXT,
  [Date Format] TEXT,
  [Time Format] TEXT,
  [Security Enabled] INTEGER DEFAULT 0,
  [Security Code] TEXT,
  [Connection Type] TEXT,
  [COM Port] TEXT,
  [Data Speed] INTEGER DEFAULT 0,
  [Modem COM Port] TEXT,
  [Modem Name] TEXT,
  [Modem Init] TEXT,
  [Modem Speed] INTEGER DEFAULT 0,
  [Data Bits] TEXT,
  [Data Parity] TEXT,
  [Data Stop Bits] TEXT,
  [Dial Tone] INTEGER DEFAULT 0,
  [Data Dial Prefix] TEXT,
  [Data Dial Number] TEXT,
  [Data Dial Postfix] TEXT,
  [Data Dial Switch] TEXT,
  [Inactivity Timeout] TEXT,
  [Inactivity Time Limit] INTEGER DEFAULT 0,
  [Session Timeout] TEXT,
  [Session Time Limit] INTEGER DEFAULT 0,
  [Collect Adjusted Delivery] INTEGER DEFAULT 0,
  [Collect Alarm History] INTEGER DEFAULT 0,
  [Collect DPX] INTEGER DEFAULT 0,
  [Collect Compliance] INTEGER DEFAULT 0,
  [Collect Delivery] INTEGER DEFAULT 0,
  [Collect Inventory] INTEGER DEFAULT 0,
  [Collect Line Leak Test] INTEGER DEFAULT 0,
  [Collect Sensor Test] INTEGER DEFAULT 0,
  [Collect Tanker Load] INTEGER DEFAULT 0,
  [Collect Tank Setup] INTEGER DEFAULT 0,
  [Collect Tank Test] INTEGER DEFAULT 0,
  [Collect DC Alarm History] INTEGER DEFAULT 0,
  [Collect DC Regulatory] INTEGER DEFAULT 0,
  [Collect DC Flow] INTEGER DEFAULT 0,
  [Collect Zorv Sump Test] INTEGER DEFAULT 0,
  [StartupView] INTEGER DEFAULT 0,
  [DPX Offset] REAL DEFAULT 0,
  [Remove] INTEGER DEFAULT 0,
  [Left] INTEGER DEFAULT 0,
  [Top] INTEGER DEFAULT 0,
  [Width] INTEGER DEFAULT 0,
  [Height] INTEGER DEFAULT 0,
  [SiteETXEnabled] INTEGER DEFAULT 0,
  [SiteETXComputer1] INTEGER DEFAULT 3,
  [SiteETXComputer2] INTEGER DEFAULT 0,
  [SiteETXDisplay1] INTEGER DEFAULT 3,
  [SiteETXDisplay2] INTEGER DEFAULT 0,
  [Site Set Up Collected] INTEGER DEFAULT 0,
  [TCPAddress] TEXT,
  [TCPPort] INTEGER DEFAULT 10001,
  [ShiftTime1] TEXT,
  [ShiftTime2] TEXT,
  [ShiftTime3] TEXT,
  [ShiftTime4] TEXT,
  [ShiftTime5] TEXT,
  [ShiftTime6] TEXT,
  [ShiftTime7] TEXT,
  [ShiftTime8] TEXT
);
CREATE INDEX IF NOT EXISTS [ix Site Setup label] ON [Site Setup] ([Label]);
CREATE INDEX IF NOT EXISTS [ix Site Setup collection type] ON [Site Setup] ([Collection Type Id], [Remove]);
-- The live sites (the scheduler counts them on every refresh).
CREATE INDEX IF NOT EXISTS [ix Site Setup live] ON [Site Setup] ([Remove], [Site ID]);

CREATE TABLE IF NOT EXISTS [Tank Setup Information] (
  [Tank ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Product ID] INTEGER DEFAULT 0,
  [Tank Number] INTEGER DEFAULT 0,
  [Active Flag] INTEGER DEFAULT 1,
  [Product Code] TEXT,
  [Label] TEXT,
  [Capacity] REAL DEFAULT 10000,
  [Diameter] REAL DEFAULT 96,
  [Max Product] REAL DEFAULT 10000,
  [High Product] REAL DEFAULT 10000,
  [Overfill Limit] REAL DEFAULT 10000,
  [Delivery Limit] REAL DEFAULT 10000,
  [Low Product] REAL DEFAULT 1000,
  [Manifolds w/ tank 1] INTEGER DEFAULT 0,
  [Manifolds w/ tank 2] INTEGER DEFAULT 0,
  [Manifolds w/ tank 3] INTEGER DEFAULT 0,
  [Manifolds w/ tank 4] INTEGER DEFAULT 0,
  [Manifolds w/ tank 5] INTEGER DEFAULT 0,
  [Manifolds w/ tank 6] INTEGER DEFAULT 0,
  [Manifolds w/ tank 7] INTEGER DEFAULT 0,
  [Manifolds w/ tank 8] INTEGER DEFAULT 0,
  [Manifolds w/ tank 9] INTEGER DEFAULT 0,
  [Manifolds w/ tank 10] INTEGER DEFAULT 0,
  [Manifolds w/ tank 11] INTEGER DEFAULT 0,
  [Manifolds w/ tank 12] INTEGER DEFAULT 0,
  [Manifolds w/ tank 13] INTEGER DEFAULT 0,
  [Manifolds w/ tank 14] INTEGER DEFAULT 0,
  [Manifolds w/ tank 15] INTEGER DEFAULT 0,
  [Manifolds w/ tank 16] INTEGER DEFAULT 0,
  [Manifolds w/ tank 17] INTEGER DEFAULT 0,
  [Manifolds w/ tank 18] INTEGER DEFAULT 0,
  [Manifolds w/ tank 19] INTEGER DEFAULT 0,
  [Manifolds w/ tank 20] INTEGER DEFAULT 0,
  [Manifolds w/ tank 21] INTEGER DEFAULT 0,
  [Manifolds w/ tank 22] INTEGER DEFAULT 0,
  [Manifolds w/ tank 23] INTEGER DEFAULT 0,
  [Manifolds w/ tank 24] INTEGER DEFAULT 0,
  [Manifolds w/ tank 25] INTEGER DEFAULT 0,
  [Manifolds w/ tank 26] INTEGER DEFAULT 0,
  [Manifolds w/ tank 27] INTEGER DEFAULT 0,
  [Manifolds w/ tank 28] INTEGER DEFAULT 0,
  [Manifolds w/ tank 29] INTEGER DEFAULT 0,
  [Manifolds w/ tank 30] INTEGER DEFAULT 0,
  [Manifolds w/ tank 31] INTEGER DEFAULT 0,
  [Manifolds w/ tank 32] INTEGER DEFAULT 0,
  [Entered Density] REAL DEFAULT 0,
  [Actual Density] REAL DEFAULT 0,
  [Thermal Coefficient] REAL DEFAULT 0,
  [Profile] INTEGER DEFAULT 0,
  [Graphics Style] INTEGER,
  [Color - Fill] INTEGER,
  [Color - Level] INTEGER,
  [Color - Empty] INTEGER,
  [Color - Outline] INTEGER,
  [Color - Background] INTEGER,
  [Color - Text] INTEGER
);
CREATE INDEX IF NOT EXISTS [ix Tank Setup Information site] ON [Tank Setup Information] ([Site ID], [Tank Number]);
CREATE INDEX IF NOT EXISTS [ix Tank Setup Information product] ON [Tank Setup Information] ([Product ID]);

CREATE TABLE IF NOT EXISTS [Product Setup Information] (
  [Product ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Product Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Tank1 Label] TEXT,
  [Tank2 Label] TEXT,
  [Tank3 Label] TEXT,
  [Tank4 Label] TEXT,
  [Tank5 Label] TEXT
);
CREATE INDEX IF NOT EXISTS [ix Product Setup Information site] ON [Product Setup Information] ([Site ID], [Product Number]);

CREATE TABLE IF NOT EXISTS [Sensor Setup Information] (
  [Sensor ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Sensor Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Type] INTEGER DEFAULT 0,
  [Smart Type] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix Sensor Setup Information site] ON [Sensor Setup Information] ([Site ID], [Sensor Number]);

CREATE TABLE IF NOT EXISTS [Relay Setup Information] (
  [Relay ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Relay Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Type] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix Relay Setup Information site] ON [Relay Setup Information] ([Site ID], [Relay Number]);

CREATE TABLE IF NOT EXISTS [Input Setup Information] (
  [Input ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Input Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Type] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix Input Setup Information site] ON [Input Setup Information] ([Site ID], [Input Number]);

CREATE TABLE IF NOT EXISTS [Contact Setup Information] (
  [Contact ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Contact Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Type] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix Contact Setup Information site] ON [Contact Setup Information] ([Site ID], [Contact Number]);

CREATE TABLE IF NOT EXISTS [Comm Setup Information] (
  [Comm ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Comm Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Type] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix Comm Setup Information site] ON [Comm Setup Information] ([Site ID], [Comm Number]);

CREATE TABLE IF NOT EXISTS [Line Setup Information] (
  [Line ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Line Leak Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Type] INTEGER DEFAULT 0,
  [Shutdown Rate] INTEGER DEFAULT 0,
  [Manifold] REAL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix Line Setup Information site] ON [Line Setup Information] ([Site ID], [Line Leak Number]);

CREATE TABLE IF NOT EXISTS [Pump Setup Information] (
  [Pump ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Pump Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Type] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix Pump Setup Information site] ON [Pump Setup Information] ([Site ID], [Pump Number]);

CREATE TABLE IF NOT EXISTS [Hose Labels] (
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Hose Label ID] INTEGER DEFAULT 0,
  [Hose Label] TEXT,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Hose Labels site] ON [Hose Labels] ([Site ID], [Hose Label ID]);

CREATE TABLE IF NOT EXISTS [Hoses] (
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Hose ID] INTEGER DEFAULT 0,
  [MFP ID] INTEGER DEFAULT 0,
  [VFP ID] INTEGER DEFAULT 0,
  [AFM ID] INTEGER DEFAULT 0,
  [Hose Label ID] INTEGER DEFAULT 0,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Hoses site] ON [Hoses] ([Site ID], [Hose ID]);

CREATE TABLE IF NOT EXISTS [Custom Alarms] (
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Device No] REAL DEFAULT 0,
  [Alarm Category] TEXT,
  [Alarm Type] TEXT,
  [Alarm Text] TEXT,
  [LCD] INTEGER DEFAULT 0,
  [PRINTOUT] INTEGER DEFAULT 0,
  [BEEP] INTEGER DEFAULT 0,
  [LED] INTEGER DEFAULT 0,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Custom Alarms site] ON [Custom Alarms] ([Site ID], [Alarm Category], [Alarm Type], [Device No]);

-- ---------------------------------------------------------------- collected data

CREATE TABLE IF NOT EXISTS [Alarm Data] (
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Device ID] INTEGER DEFAULT 0,
  [Date & time] DATETIME,
  [Alarm Category] TEXT,
  [Alarm Type] TEXT,
  [Sensor Category] TEXT,
  [State] TEXT,
  [Priority Code] TEXT,
  [Alarm Viewed] INTEGER NOT NULL DEFAULT 0,
  [Sent To Email Engine] INTEGER NOT NULL DEFAULT 0,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Alarm Data current] ON [Alarm Data] ([Site ID], [Priority Code], [Alarm Category], [Alarm Type], [Device ID]);
CREATE INDEX IF NOT EXISTS [ix Alarm Data device time] ON [Alarm Data] ([Site ID], [Device ID], [Date & time]);
CREATE INDEX IF NOT EXISTS [ix Alarm Data history] ON [Alarm Data] ([Site ID], [Priority Code], [Date & time]);
CREATE INDEX IF NOT EXISTS [ix Alarm Data email] ON [Alarm Data] ([Sent To Email Engine], [Site ID]);
CREATE INDEX IF NOT EXISTS [ix Alarm Data unviewed] ON [Alarm Data] ([Priority Code], [Alarm Viewed], [Site ID]);

CREATE TABLE IF NOT EXISTS [Inventory Data] (
  [Tank ID] INTEGER NOT NULL DEFAULT 0,
  [Date & time] DATETIME,
  [Inventory Type] INTEGER DEFAULT 0,
  [Volume] REAL,
  [Ullage] REAL,
  [TC Volume] REAL,
  [Height] REAL,
  [Water Volume] REAL,
  [Water Height] REAL,
  [Temperature] REAL,
  [Mass] REAL,
  [Density] REAL,
  [Total Shift Value] REAL DEFAULT 0,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Inventory Data key] ON [Inventory Data] ([Tank ID], [Date & time]);

CREATE TABLE IF NOT EXISTS [Delivery Data] (
  [Tank ID] INTEGER NOT NULL DEFAULT 0,
  [Site ID] INTEGER DEFAULT 0,
  [Starting Date & time] DATETIME,
  [Ending Date & time] DATETIME,
  [Starting Volume] REAL,
  [Ending Volume] REAL,
  [Starting Height] REAL,
  [Ending Height] REAL,
  [Starting TC Volume] REAL,
  [Ending TC Volume] REAL,
  [Starting Water Height] REAL,
  [Ending Water Height] REAL,
  [Starting Temperature] REAL,
  [Ending Temperature] REAL,
  [Starting Mass] REAL,
  [Ending Mass] REAL,
  [Starting Density] REAL,
  [Ending Density] REAL,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Delivery Data key] ON [Delivery Data] ([Tank ID], [Starting Date & time]);
CREATE INDEX IF NOT EXISTS [ix Delivery Data site] ON [Delivery Data] ([Site ID], [Starting Date & time]);

CREATE TABLE IF NOT EXISTS [Adjusted Delivery Data] (
  [Tank ID] INTEGER NOT NULL DEFAULT 0,
  [Site ID] INTEGER DEFAULT 0,
  [Starting Date & time] DATETIME,
  [Ending Date & time] DATETIME,
  [Starting Volume] REAL,
  [Ending Volume] REAL,
  [Adjusted Delivery] REAL,
  [Adjusted TC Volume] REAL,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Adjusted Delivery Data key] ON [Adjusted Delivery Data] ([Tank ID], [Site ID], [Starting Date & time]);

CREATE TABLE IF NOT EXISTS [DPX Data] (
  [Product ID] INTEGER NOT NULL DEFAULT 0,
  [Opening Date & time] DATETIME,
  [Closing Date & time] DATETIME,
  [Shift] INTEGER DEFAULT 0,
  [Opening Volume] REAL,
  [deliveries] REAL,
  [Metered Sales] REAL,
  [Manual Adjust] REAL,
  [Calculated Inventory] REAL,
  [Physical Inventory] REAL,
  [Water Height] REAL,
  [variance] REAL,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix DPX Data key] ON [DPX Data] ([Product ID], [Opening Date & time], [Shift]);

CREATE TABLE IF NOT EXISTS [Tank Leak Test Compliance Data] (
  [Tank ID] INTEGER NOT NULL DEFAULT 0,
  [Date & time] DATETIME,
  [Report Type] TEXT,
  [Duration] REAL,
  [Volume] REAL,
  [% Full Volume] REAL,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Tank Leak Test Compliance Data key] ON [Tank Leak Test Compliance Data] ([Tank ID], [Date & time], [Report Type]);

CREATE TABLE IF NOT EXISTS [Line Leak Test Compliance Data] (
  [Line ID] INTEGER NOT NULL DEFAULT 0,
  [Date & time] DATETIME,
  [Test Type] TEXT,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Line Leak Test Compliance Data key] ON [Line Leak Test Compliance Data] ([Line ID], [Date & time], [Test Type]);

CREATE TABLE IF NOT EXISTS [Zorv Sump Leak Test Compliance Data] (
  [Sensor ID] INTEGER NOT NULL DEFAULT 0,
  [Date & time] DATETIME,
  [Start Height] REAL,
  [Start Temp] REAL,
  [End Height] REAL,
  [End Temp] REAL,
  [Duration Mins] REAL,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Zorv Sump Leak Test Compliance Data key] ON [Zorv Sump Leak Test Compliance Data] ([Sensor ID], [Date & time]);

CREATE TABLE IF NOT EXISTS [Sensor Test Compliance Data] (
  [Sensor ID] INTEGER NOT NULL DEFAULT 0,
  [Date & time] DATETIME,
  [Sensor Status] TEXT,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Sensor Test Compliance Data key] ON [Sensor Test Compliance Data] ([Sensor ID], [Date & time], [Sensor Status]);

CREATE TABLE IF NOT EXISTS [Tanker Load Data] (
  [TankID] INTEGER NOT NULL DEFAULT 0,
  [StartDate] DATETIME,
  [startVolume] REAL,
  [StartTCVolume] REAL,
  [StartTemp] REAL,
  [EndDate] DATETIME,
  [endVolume] REAL,
  [EndTCVolume] REAL,
  [EndTemp] REAL,
  [Total] REAL,
  [TotalTC] REAL,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Tanker Load Data key] ON [Tanker Load Data] ([TankID], [StartDate]);

CREATE TABLE IF NOT EXISTS [Vac Sensor Diag Data] (
  [SiteID] INTEGER NOT NULL DEFAULT 0,
  [DiagDate] DATETIME,
  [VantroSensorNumber] INTEGER,
  [SerialNumber] TEXT,
  [EvacState] INTEGER,
  [FluidStatus] INTEGER,
  [VacuumControlValveState] INTEGER,
  [ValidLeakRate] INTEGER,
  [LeakRateDate] DATETIME,
  [LeakRate] REAL,
  [ValidTimeToNoVacuum] INTEGER,
  [TimeToNoVacuumDate] DATETIME,
  [TimeToNoVacuumMins] INTEGER,
  [ValidEvacRatio] INTEGER,
  [EvacRatioDate] DATETIME,
  [EvacRatio] REAL,
  [EvacRatioPressure] REAL,
  [SensorFaultBits] INTEGER,
  [CompensatedPressure] REAL,
  [UncompensatedPressure] REAL,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Vac Sensor Diag Data site] ON [Vac Sensor Diag Data] ([SiteID], [DiagDate]);

-- ---------------------------------------------------------------- polling queue and collection schedules

CREATE TABLE IF NOT EXISTS [Polling Queue] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Date & time] DATETIME,
  [Data Type] TEXT,
  [Storage Type] TEXT,
  [Retries] INTEGER DEFAULT 0,
  [Attempts] INTEGER DEFAULT 0,
  [Poll in Process] INTEGER NOT NULL DEFAULT 0,
  [Current Item Polling] INTEGER NOT NULL DEFAULT 0,
  [Last Attempt] DATETIME,
  [Period] TEXT,
  [Collection Type Id] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix Polling Queue site due] ON [Polling Queue] ([Site ID], [Date & time]);
CREATE INDEX IF NOT EXISTS [ix Polling Queue open] ON [Polling Queue] ([Poll in Process], [Date & time]);
CREATE INDEX IF NOT EXISTS [ix Polling Queue data type] ON [Polling Queue] ([Data Type]);

CREATE TABLE IF NOT EXISTS [Collection-Type Setup Information] (
  [Collection Type Id] INTEGER NOT NULL DEFAULT 0,
  [Label] TEXT COLLATE NOCASE,
  [Storage Type] TEXT,
  [Enable] INTEGER DEFAULT 1,
  [Retries] INTEGER DEFAULT 0,
  [Data Type] TEXT,
  [Period] TEXT,
  [Time-of-Day] TEXT,
  [Day-of-Week] TEXT,
  [Day-of-Month] INTEGER DEFAULT 0,
  [Minutes Past Hour] TEXT,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Collection-Type Setup Information type] ON [Collection-Type Setup Information] ([Collection Type Id]);
CREATE INDEX IF NOT EXISTS [ix Collection-Type Setup Information label] ON [Collection-Type Setup Information] ([Label]);

-- The editor's scratch copy; [ID] is its twelfth and last column.
CREATE TABLE IF NOT EXISTS [Collection-Type Edit Setup] (
  [Collection Type Id] INTEGER NOT NULL DEFAULT 0,
  [Label] TEXT COLLATE NOCASE,
  [Storage Type] TEXT,
  [Enable] INTEGER DEFAULT 1,
  [Retries] INTEGER DEFAULT 0,
  [Data Type] TEXT,
  [Period] TEXT,
  [Time-of-Day] TEXT,
  [Day-of-Week] TEXT,
  [Day-of-Month] INTEGER DEFAULT 0,
  [Minutes Past Hour] TEXT,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Collection-Type Edit Setup type] ON [Collection-Type Edit Setup] ([Collection Type Id]);

CREATE TABLE IF NOT EXISTS [OpenPorts] (
  [Port] INTEGER NOT NULL PRIMARY KEY,
  [Open] INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS [CustomCommands] (
  [Command_Number] INTEGER NOT NULL PRIMARY KEY,
  [Command_Name] VARCHAR(50) COLLATE NOCASE,
  [Command] VARCHAR(255),
  [DataType] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix CustomCommands data type] ON [CustomCommands] ([DataType]);
CREATE INDEX IF NOT EXISTS [ix CustomCommands name] ON [CustomCommands] ([Command_Name]);

-- ---------------------------------------------------------------- groups and sites tree

CREATE TABLE IF NOT EXISTS [Group Setup Information] (
  [Group ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Label] TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS [ix Group Setup Information label] ON [Group Setup Information] ([Label]);

CREATE TABLE IF NOT EXISTS [Group Data] (
  [Group ID] INTEGER NOT NULL DEFAULT 0,
  [Parent Group ID] INTEGER NOT NULL DEFAULT 0,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Group Data site] ON [Group Data] ([Site ID]);
CREATE INDEX IF NOT EXISTS [ix Group Data group] ON [Group Data] ([Group ID], [Site ID]);
CREATE INDEX IF NOT EXISTS [ix Group Data parent] ON [Group Data] ([Parent Group ID]);

-- ---------------------------------------------------------------- alarm groups, e-mail groups, address book

CREATE TABLE IF NOT EXISTS [MasterAlarmList] (
  [MasterGroup] TEXT COLLATE NOCASE NOT NULL,
  [AlarmCategory] TEXT NOT NULL,
  [AlarmType] TEXT NOT NULL,
  PRIMARY KEY ([MasterGroup], [AlarmCategory], [AlarmType])
);

CREATE TABLE IF NOT EXISTS [UserDefinedAlarmGroups] (
  [AlarmGroup] VARCHAR(50) COLLATE NOCASE NOT NULL PRIMARY KEY
);

CREATE TABLE IF NOT EXISTS [UserDefinedAlarmList] (
  [AlarmGroup] VARCHAR(50) COLLATE NOCASE NOT NULL
    REFERENCES [UserDefinedAlarmGroups] ([AlarmGroup]) ON DELETE CASCADE ON UPDATE CASCADE,
  [AlarmCategory] TEXT NOT NULL,
  [AlarmType] TEXT NOT NULL,
  PRIMARY KEY ([AlarmGroup], [AlarmCategory], [AlarmType])
);
CREATE INDEX IF NOT EXISTS [ix UserDefinedAlarmList kind] ON [UserDefinedAlarmList] ([AlarmCategory], [AlarmType]);

CREATE TABLE IF NOT EXISTS [EmailList] (
  [ContactName] VARCHAR(50) COLLATE NOCASE NOT NULL,
  [EmailAddress] VARCHAR(255) COLLATE NOCASE NOT NULL,
  [CompanyName] VARCHAR(50),
  [PhoneNumber] VARCHAR(48),
  PRIMARY KEY ([EmailAddress], [ContactName])
);

CREATE TABLE IF NOT EXISTS [UserDefinedEmailGroups] (
  [EmailGroup] VARCHAR(50) COLLATE NOCASE NOT NULL PRIMARY KEY
);

CREATE TABLE IF NOT EXISTS [UserDefinedEmailList] (
  [EmailAddress] VARCHAR(255) COLLATE NOCASE NOT NULL,
  [ContactName] VARCHAR(50) COLLATE NOCASE NOT NULL,
  [EmailGroup] VARCHAR(50) COLLATE NOCASE NOT NULL
    REFERENCES [UserDefinedEmailGroups] ([EmailGroup]) ON DELETE CASCADE ON UPDATE CASCADE,
  PRIMARY KEY ([EmailGroup], [EmailAddress], [ContactName]),
  FOREIGN KEY ([EmailAddress], [ContactName]) REFERENCES [EmailList] ([EmailAddress], [ContactName])
    ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX IF NOT EXISTS [ix UserDefinedEmailList contact] ON [UserDefinedEmailList] ([EmailAddress], [ContactName]);

CREATE TABLE IF NOT EXISTS [SiteToAlarmGroupToEmailGroupAssociation] (
  [SiteOrGroupType] TEXT NOT NULL,
  [SiteOrGroupID] INTEGER NOT NULL DEFAULT 0,
  [AlarmGroup] VARCHAR(50) COLLATE NOCASE NOT NULL,
  [EmailGroup] VARCHAR(50) COLLATE NOCASE NOT NULL,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix SiteToAlarmGroupToEmailGroupAssociation node] ON [SiteToAlarmGroupToEmailGroupAssociation] ([SiteOrGroupType], [SiteOrGroupID]);
CREATE INDEX IF NOT EXISTS [ix SiteToAlarmGroupToEmailGroupAssociation alarm group] ON [SiteToAlarmGroupToEmailGroupAssociation] ([AlarmGroup]);

-- ---------------------------------------------------------------- e-mail sender

CREATE TABLE IF NOT EXISTS [NewAlarms] (
  [AlarmCategory] TEXT,
  [AlarmType] TEXT,
  [DeviceType] TEXT,
  [DeviceID] TEXT,
  [AlarmActiveTime] DATETIME,
  [SiteID] INTEGER DEFAULT 0,
  [GroupID] INTEGER DEFAULT 0,
  [DeviceText] TEXT,
  [AlarmText] TEXT,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix NewAlarms kind] ON [NewAlarms] ([AlarmCategory], [AlarmType]);
CREATE INDEX IF NOT EXISTS [ix NewAlarms site] ON [NewAlarms] ([SiteID]);

CREATE TABLE IF NOT EXISTS [AuditTrail] (
  [MsgID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [MsgStatus] INTEGER NOT NULL DEFAULT 0,
  [MsgTimeStamp] DATETIME,
  [NumberOfTries] INTEGER NOT NULL DEFAULT 0,
  [ErrorDescription] TEXT,
  [SiteID] INTEGER DEFAULT 0,
  [SiteLabel] TEXT,
  [AlarmGroup] TEXT COLLATE NOCASE,
  [Header1] TEXT,
  [Header2] TEXT,
  [Header3] TEXT,
  [Header4] TEXT,
  [EmailGroup] TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS [ix AuditTrail status] ON [AuditTrail] ([MsgStatus], [MsgTimeStamp]);

CREATE TABLE IF NOT EXISTS [AuditTrail_Alarms] (
  [MsgID] INTEGER NOT NULL DEFAULT 0,
  [AlarmCategory] TEXT,
  [AlarmType] TEXT,
  [AlarmActiveTime] DATETIME,
  [DeviceType] INTEGER DEFAULT 0,
  [DeviceID] INTEGER DEFAULT 0,
  [DeviceText] TEXT,
  [AlarmText] TEXT,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix AuditTrail_Alarms message] ON [AuditTrail_Alarms] ([MsgID]);

CREATE TABLE IF NOT EXISTS [AuditTrail_Recepients] (
  [MsgID] INTEGER NOT NULL DEFAULT 0,
  [EmailAddress] TEXT COLLATE NOCASE,
  [ContactName] TEXT COLLATE NOCASE,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix AuditTrail_Recepients message] ON [AuditTrail_Recepients] ([MsgID]);

CREATE TABLE IF NOT EXISTS [AuditTrail_Status] (
  [MsgStatus] INTEGER NOT NULL PRIMARY KEY,
  [MsgStatusText] TEXT
);

CREATE TABLE IF NOT EXISTS [Temp_SiteAncestorGroupIdTable] (
  [SiteID] INTEGER NOT NULL DEFAULT 0,
  [ParentID] INTEGER NOT NULL DEFAULT 0,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS [ix Temp_SiteAncestorGroupIdTable site] ON [Temp_SiteAncestorGroupIdTable] ([SiteID], [ParentID]);

-- ---------------------------------------------------------------- rows the database ships with

INSERT OR IGNORE INTO [Ombrix] ([ID], [Version], [Language]) VALUES (1, '4.1', '0');

-- Site 1 holds the default settings of new sites (the tree's "sample site" node); it is never polled.
INSERT OR IGNORE INTO [Site Setup] ([Site ID], [Collection Type Id], [Label], [Type], [DispType], [Software Version],
  [Units], [Language], [Date Format], [Time Format], [Security Enabled], [Security Code], [Connection Type],
  [COM Port], [Data Speed], [Modem COM Port], [Modem Name], [Modem Init], [Modem Speed], [Data Bits],
  [Data Parity], [Data Stop Bits], [Dial Tone], [Data Dial Prefix], [Data Dial Number], [Data Dial Postfix],
  [Data Dial Switch], [Inactivity Timeout], [Session Timeout], [TCPAddress], [TCPPort])
VALUES (1, 0, 'Sample Site', '4', '0', '16',
  '1', '0', ' ', ' ', 0, '384615', '1',
  '0', 9600, '0', '', '', 9600, '7',
  '0', '1', -1, ' ', ' ', ' ',
  '', ' ', ' ', '', 10001);

-- Group 2 is the root of the groups-and-sites tree; groups 1 and 2 always exist.
INSERT OR IGNORE INTO [Group Setup Information] ([Group ID], [Label]) VALUES (1, 'Default Group');
INSERT OR IGNORE INTO [Group Setup Information] ([Group ID], [Label]) VALUES (2, 'All Sites');

-- One reservation row per serial port (1 = COM1).
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (1, 0);
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (2, 0);
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (3, 0);
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (4, 0);
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (5, 0);
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (6, 0);
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (7, 0);
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (8, 0);
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (9, 0);
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (10, 0);
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (11, 0);
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (12, 0);
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (13, 0);
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (14, 0);
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (15, 0);
INSERT OR IGNORE INTO [OpenPorts] ([Port], [Open]) VALUES (16, 0);

-- Device kinds by their alarm category code.
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (2, 'Tank');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (3, 'Liquid Sensor');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (4, 'Vapor Sensor');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (5, 'Input');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (6, 'Line');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (7, 'Groundwater Sensor');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (8, 'Type A Sensor');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (12, 'Type B Sensor');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (13, 'Universal Sensor');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (21, 'Line');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (26, 'Wireless QEXD');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (28, 'Vantro Sensor');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (30, '');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (31, 'Hose');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (32, 'VFM');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (59, 'Zorv Sensor');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (63, 'YKB Sensor');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (65, 'Pump');
INSERT OR IGNORE INTO [Device Type Information] ([Device Type], [Device Text]) VALUES (66, 'Line');

-- The names the audit trail shows for a message status.
INSERT OR IGNORE INTO [AuditTrail_Status] ([MsgStatus], [MsgStatusText]) VALUES (0, 'Pending');
INSERT OR IGNORE INTO [AuditTrail_Status] ([MsgStatus], [MsgStatusText]) VALUES (1, 'Success');
INSERT OR IGNORE INTO [AuditTrail_Status] ([MsgStatus], [MsgStatusText]) VALUES (2, 'Fail');

-- The alarm catalogue: every alarm kind the consoles and the poller report, with its level
-- (2 alarm, 1 for a kind named a warning) and the number of its text (docs/database.md says where each row comes from).
-- Console device kinds get the alarm types 01 to 20, named where the list of common alarm kinds
-- (names below) has the code, and generated ("Tank alarm 21") elsewhere; the named types above 20
-- are added too. The Zorv sensor keeps the text numbers 6232 to 6246 of its types 01 to 15;
-- category 99 holds the poller's failure codes, the serial line errors with the poller's own
-- status texts 4725, 4730, 4733 and 4735.
INSERT OR IGNORE INTO [Alarm Type Information] ([Alarm Category], [Alarm Type], [Alarm Type Text], [Alarm Level],
  [Alarm Text Code])
WITH kinds(category, name) AS (VALUES ('01', 'System'), ('02', 'Tank'), ('03', 'Liquid sensor'),
    ('04', 'Vapor sensor'), ('05', 'Input'), ('06', 'GEXD line'), ('07', 'Groundwater sensor'),
    ('08', '2-wire sensor'), ('11', 'Relay'), ('12', '3-wire sensor'), ('13', 'Universal sensor'),
    ('20', 'Product'), ('21', 'QEXD line'), ('26', 'WQEXD line'), ('28', 'Vantro sensor'), ('31', 'Hose'),
    ('59', 'Zorv sensor'), ('63', 'Line pressure sensor'), ('65', 'Pump'), ('66', 'Line'), ('73', 'Comm module'),
    ('75', 'Contact'), ('98', 'Sensor')),
  names(category, type, name) AS (VALUES
    ('01', '01', 'Printer out of Paper'), ('01', '02', 'Printer Error'), ('01', '03', 'EEPROM Config Error'),
    ('01', '04', 'Battery Is Off'), ('01', '05', 'Too Many Tanks'), ('01', '06', 'System Security Warning'),
    ('01', '07', 'ROM Revision Warning'), ('01', '08', 'Remote Display Comm Error'),
    ('01', '09', 'Autodial Failure'), ('01', '10', 'Software Module Warning'),
    ('01', '11', 'Tank Test Shutdown Warning'), ('01', '12', 'Protective Cover Alarm'),
    ('01', '15', 'PC Revision Warning'), ('01', '16', 'System Self Test Error'),
    ('01', '17', 'System Clock Incorrect'), ('01', '18', 'System Device Poll Timeout'),
    ('02', '01', 'Setup Data Warning'), ('02', '02', 'Leak Alarm'), ('02', '03', 'High Water Alarm'),
    ('02', '04', 'Overfill Alarm'), ('02', '05', 'Low Product Alarm'), ('02', '06', 'Sudden Loss Alarm'),
    ('02', '07', 'High Product Alarm'), ('02', '08', 'Invalid Fuel Level Alarm'),
    ('02', '09', 'Probe Out Alarm'), ('02', '10', 'High Water Warning'), ('02', '11', 'Delivery Needed'),
    ('02', '12', 'Maximum Product Alarm'), ('02', '13', 'Gross Leak Test Fail'),
    ('02', '14', 'Periodic Leak Test Fail'), ('02', '15', 'Annual Leak Test Fail'),
    ('02', '16', 'Periodic Test Needed Warning'), ('02', '17', 'Annual Test Needed Warning'),
    ('02', '18', 'Periodic Test Needed Alarm'), ('02', '19', 'Annual Test Needed Alarm'),
    ('02', '20', 'Leak Test Active'), ('02', '22', 'Siphon Break Active'),
    ('02', '27', 'Cold Temperature Warning'), ('02', '28', 'Missing Delivery Ticket'),
    ('02', '29', 'Tank/Line Gross Leak Alarm'), ('02', '30', 'Delivery Density Warning'),
    ('03', '02', 'Setup Data Warning'), ('03', '03', 'Fuel Alarm'), ('03', '04', 'Sensor Out Alarm'),
    ('03', '05', 'Short Alarm'), ('03', '06', 'Water Alarm'), ('03', '07', 'Water Out Alarm'),
    ('03', '08', 'High Liquid Alarm'), ('03', '09', 'Low Liquid Alarm'), ('03', '10', 'Liquid Warning'),
    ('04', '02', 'Setup Data Warning'), ('04', '03', 'Fuel Alarm'), ('04', '04', 'Sensor Out Alarm'),
    ('04', '05', 'Short Alarm'), ('04', '06', 'Water Alarm'), ('04', '07', 'Water Out Alarm'),
    ('04', '08', 'High Liquid Alarm'), ('04', '09', 'Low Liquid Alarm'), ('04', '10', 'Liquid Warning'),
    ('05', '01', 'Setup Data Warning'), ('05', '02', 'Input Normal'), ('05', '03', 'Input Alarm'),
    ('07', '02', 'Setup Data Warning'), ('07', '03', 'Fuel Alarm'), ('07', '04', 'Sensor Out Alarm'),
    ('07', '05', 'Short Alarm'), ('07', '06', 'Water Alarm'), ('07', '07', 'Water Out Alarm'),
    ('07', '08', 'High Liquid Alarm'), ('07', '09', 'Low Liquid Alarm'), ('07', '10', 'Liquid Warning'),
    ('08', '02', 'Setup Data Warning'), ('08', '03', 'Fuel Alarm'), ('08', '04', 'Sensor Out Alarm'),
    ('08', '05', 'Short Alarm'), ('08', '06', 'Water Alarm'), ('08', '07', 'Water Out Alarm'),
    ('08', '08', 'High Liquid Alarm'), ('08', '09', 'Low Liquid Alarm'), ('08', '10', 'Liquid Warning'),
    ('12', '02', 'Setup Data Warning'), ('12', '03', 'Fuel Alarm'), ('12', '04', 'Sensor Out Alarm'),
    ('12', '05', 'Short Alarm'), ('12', '06', 'Water Alarm'), ('12', '07', 'Water Out Alarm'),
    ('12', '08', 'High Liquid Alarm'), ('12', '09', 'Low Liquid Alarm'), ('12', '10', 'Liquid Warning'),
    ('13', '02', 'Setup Data Warning'), ('13', '03', 'Fuel Alarm'), ('13', '04', 'Sensor Out Alarm'),
    ('13', '05', 'Short Alarm'), ('13', '06', 'Water Alarm'), ('13', '07', 'Water Out Alarm'),
    ('13', '08', 'High Liquid Alarm'), ('13', '09', 'Low Liquid Alarm'), ('13', '10', 'Liquid Warning')),
  types(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM types WHERE n < 99)
SELECT k.category, printf('%02d', n), coalesce(names.name, k.name || ' alarm ' || printf('%02d', n)),
  CASE WHEN names.name LIKE '% Warning' THEN 1 ELSE 2 END,
  CASE WHEN k.category = '59' AND n <= 15 THEN 6231 + n ELSE 20000 + 100 * CAST(k.category AS INTEGER) + n END
FROM kinds k CROSS JOIN types
  LEFT JOIN names ON names.category = k.category AND names.type = printf('%02d', n)
WHERE n <= 20 OR names.name IS NOT NULL ORDER BY k.category, n;

INSERT OR IGNORE INTO [Alarm Type Information] ([Alarm Category], [Alarm Type], [Alarm Type Text], [Alarm Level],
  [Alarm Text Code])
VALUES ('99', '02', 'Communication failure: no complete reply', 2, 29902),
  ('99', '03', 'Communication failure: reply failed its check', 2, 29903),
  ('99', '05', 'Communication failure: modem busy', 2, 29905),
  ('99', '07', 'Communication failure: no carrier', 2, 29907),
  ('99', '08', 'Communication failure: no dial tone', 2, 29908),
  ('99', '09', 'Communication failure: modem error', 2, 29909),
  ('99', '10', 'Communication failure: link time-out', 2, 29910),
  ('99', '11', 'Communication failure: no link', 2, 29911),
  ('99', '13', 'Communication failure: no command list for the data kind', 2, 29913),
  ('99', '14', 'Errore - Interruzione', 2, 4725),
  ('99', '19', 'Errore - Errore di frame', 2, 4730),
  ('99', '21', 'Errore - Errore di parità', 2, 4733),
  ('99', '22', 'Errore - Buffer di trasmissione pieno', 2, 4735),
  ('99', '24', 'Communication failure: polling attempts used up', 2, 29924);

-- The alarm groups window's master list: the catalogue by device kind, named as the catalogue's
-- kinds above (test_schema checks that both lists agree).
INSERT OR IGNORE INTO [MasterAlarmList] ([MasterGroup], [AlarmCategory], [AlarmType])
WITH kinds(category, name) AS (VALUES ('01', 'System'), ('02', 'Tank'), ('03', 'Liquid sensor'),
    ('04', 'Vapor sensor'), ('05', 'Input'), ('06', 'GEXD line'), ('07', 'Groundwater sensor'),
    ('08', '2-wire sensor'), ('11', 'Relay'), ('12', '3-wire sensor'), ('13', 'Universal sensor'),
    ('20', 'Product'), ('21', 'QEXD line'), ('26', 'WQEXD line'), ('28', 'Vantro sensor'), ('31', 'Hose'),
    ('59', 'Zorv sensor'), ('63', 'Line pressure sensor'), ('65', 'Pump'), ('66', 'Line'), ('73', 'Comm module'),
    ('75', 'Contact'), ('98', 'Sensor'), ('99', 'Communication'))
SELECT coalesce(k.name, 'Other alarms'), a.[Alarm Category], a.[Alarm Type]
FROM [Alarm Type Information] a LEFT JOIN kinds k ON k.category = a.[Alarm Category];

-- Unit labels per units system (1 US, 2 metric).
INSERT OR IGNORE INTO [UnitsOfMeasurement] ([System Units], [Temperature], [Linear Measurement], [Volume], [Tank Test])
VALUES ('1', 'F', 'in', 'gal', 'gph'), ('2', 'C', 'mm', 'L', 'L/h');

-- The smart sensor types the console reports (8 Zorv sump sensor, 9 vacuum sensor).
INSERT OR IGNORE INTO [Smart Device Type Information] ([Device Type], [Device Text])
VALUES (8, 'Zorv Sump Sensor'), (9, 'Vacuum Sensor');
