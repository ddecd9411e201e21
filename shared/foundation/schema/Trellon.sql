-- The communication server's definition database (data source "Trellon"): the console reply
-- definitions, the QV configuration layout and the archive, code and command definitions of the
-- station protocols. The server only reads these tables; their rows are installation data.
-- No triggers and no WITHOUT ROWID tables: the access layer edits rows by rowid.
-- IF NOT EXISTS and OR IGNORE: two programs creating the same new file at once must both succeed.

-- ---------------------------------------------------------------- console reply definitions

CREATE TABLE IF NOT EXISTS [ZtFieldDef] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Command] VARCHAR(3) NOT NULL,
  [FieldNo] INTEGER NOT NULL DEFAULT 0,
  [FieldName] VARCHAR(30),
  [FieldType] VARCHAR(30),
  [FieldLength] INTEGER,
  [ParserType] INTEGER DEFAULT 0,
  [FieldValue] VARCHAR(30),
  [UsesControlFieldNamed] VARCHAR(30),
  [IncludeIfControlValue] INTEGER,
  [LastFieldIndex] INTEGER,
  [ArchiveTable] VARCHAR(25),
  [ArchiveField] VARCHAR(25),
  [InterfaceType] INTEGER,
  [Version] VARCHAR(10),
  [LookupField] VARCHAR(25),
  [DefaultValue] VARCHAR(25)
);
CREATE INDEX IF NOT EXISTS [ix ZtFieldDef command] ON [ZtFieldDef] ([Command], [InterfaceType], [Version], [FieldNo]);

CREATE TABLE IF NOT EXISTS [ZtDataTypes] (
  [FieldType] VARCHAR(30) COLLATE NOCASE NOT NULL PRIMARY KEY,
  [ValueType] INTEGER DEFAULT 0,
  [Mask] VARCHAR(30),
  [FieldLength] INTEGER,
  [TestValue] VARCHAR(30)
);

CREATE TABLE IF NOT EXISTS [ValueTypes] (
  [OrdValue] INTEGER NOT NULL PRIMARY KEY,
  [EnumName] TEXT
);

CREATE TABLE IF NOT EXISTS [ZtEnumTypeDef] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [EnumType] TEXT COLLATE NOCASE NOT NULL,
  [OrdValue] INTEGER NOT NULL DEFAULT 0,
  [EnumName] TEXT,
  [SubEnumType] TEXT
);
CREATE INDEX IF NOT EXISTS [ix ZtEnumTypeDef type] ON [ZtEnumTypeDef] ([EnumType], [OrdValue]);

CREATE TABLE IF NOT EXISTS [ZtParseTypes] (
  [ParseType] INTEGER NOT NULL PRIMARY KEY,
  [Description] TEXT
);

CREATE TABLE IF NOT EXISTS [ZtGenericCodesLookup] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [ArchiveField] TEXT COLLATE NOCASE,
  [ArchiveValue] TEXT COLLATE NOCASE,
  [LookupField] TEXT COLLATE NOCASE,
  [DependentArchiveField] TEXT COLLATE NOCASE,
  [DependentLookupField] TEXT COLLATE NOCASE,
  [LookupValue] TEXT
);
CREATE INDEX IF NOT EXISTS [ix ZtGenericCodesLookup key] ON [ZtGenericCodesLookup] ([ArchiveField], [LookupField], [ArchiveValue]);

-- ---------------------------------------------------------------- QV configuration layout

CREATE TABLE IF NOT EXISTS [QVColumnsDef] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [PacketNumber] INTEGER NOT NULL DEFAULT 0,
  [StartVersion] INTEGER NOT NULL DEFAULT 0,
  [EndVersion] INTEGER NOT NULL DEFAULT 0,
  [Offset] INTEGER,
  [BitOffset] INTEGER,
  [FieldType] TEXT,
  [FieldLength] INTEGER,
  [KeyFirstValue] INTEGER,
  [KeyLastValue] INTEGER,
  [TableName] TEXT,
  [FieldName] TEXT
);
CREATE INDEX IF NOT EXISTS [ix QVColumnsDef packet] ON [QVColumnsDef] ([PacketNumber], [StartVersion], [EndVersion]);

-- ---------------------------------------------------------------- archive and code definitions

-- One archive kind per station kind (StatDefNo: 2 QV, 3 console, 4 LQT, 5 NRV, 7 Halvix), version and type.
CREATE TABLE IF NOT EXISTS [ArchiveDef] (
  [ArchiveDefNo] INTEGER NOT NULL PRIMARY KEY,
  [StatDefNo] INTEGER NOT NULL DEFAULT 0,
  [Version] VARCHAR(10),
  [ArchiveType] VARCHAR(30),
  [ArchiveTable] TEXT,
  [ArchiveEnum1] TEXT,
  [ArchiveEnum2] TEXT,
  [SplitArchive] INTEGER DEFAULT 0,
  [TimePrecision] INTEGER DEFAULT 0,
  [DiagnosticArchive] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix ArchiveDef kind] ON [ArchiveDef] ([StatDefNo], [Version], [ArchiveType]);

CREATE TABLE IF NOT EXISTS [ArchiveFieldDef] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [ArchiveDefNo] INTEGER NOT NULL DEFAULT 0,
  [DataName] TEXT,
  [DataField] TEXT,
  [ArchiveField] TEXT,
  [StructureNo] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix ArchiveFieldDef archive] ON [ArchiveFieldDef] ([ArchiveDefNo], [DataField]);

-- The fields of one command's archive reply (NRV and Halvix), in FieldNumber order.
CREATE TABLE IF NOT EXISTS [ArchiveFormatDef] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [ArchiveDefNo] INTEGER NOT NULL DEFAULT 0,
  [Command] TEXT COLLATE NOCASE,
  [DataField] TEXT,
  [FieldNumber] INTEGER DEFAULT 0,
  [FieldLength] INTEGER DEFAULT 0,
  [FieldName] TEXT,
  [FieldType] TEXT,
  [ExtraProcessing] TEXT
);
CREATE INDEX IF NOT EXISTS [ix ArchiveFormatDef command] ON [ArchiveFormatDef] ([Command], [ArchiveDefNo], [FieldNumber]);

CREATE TABLE IF NOT EXISTS [ArchiveLookupDef] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Command] TEXT COLLATE NOCASE,
  [FieldNumber] INTEGER DEFAULT 0,
  [LookupDefNo] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix ArchiveLookupDef command] ON [ArchiveLookupDef] ([Command], [FieldNumber]);

CREATE TABLE IF NOT EXISTS [LookupDef] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [LookupDefNo] INTEGER NOT NULL DEFAULT 0,
  [Code] INTEGER DEFAULT 0,
  [CodeDefNo] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix LookupDef code] ON [LookupDef] ([LookupDefNo], [Code]);

CREATE TABLE IF NOT EXISTS [CodeDef] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [ArchiveTable] TEXT COLLATE NOCASE,
  [QVCode] INTEGER,
  [CodeString] TEXT COLLATE NOCASE,
  [CodeDefNo] INTEGER NOT NULL DEFAULT 0,
  [Alarm] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix CodeDef string] ON [CodeDef] ([ArchiveTable], [CodeString]);
CREATE INDEX IF NOT EXISTS [ix CodeDef code] ON [CodeDef] ([ArchiveTable], [QVCode]);

-- ---------------------------------------------------------------- NRV and Halvix command definitions

CREATE TABLE IF NOT EXISTS [ActionDef] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Task] TEXT COLLATE NOCASE NOT NULL,
  [Command] TEXT COLLATE NOCASE,
  [CommandIndex] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix ActionDef task] ON [ActionDef] ([Task], [CommandIndex]);

CREATE TABLE IF NOT EXISTS [ModelDef] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Command] TEXT COLLATE NOCASE,
  [Version] TEXT,
  [Supported] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix ModelDef command] ON [ModelDef] ([Command], [Version]);

CREATE TABLE IF NOT EXISTS [CommandDef] (
  [CommandDefNo] INTEGER NOT NULL PRIMARY KEY,
  [Command] TEXT COLLATE NOCASE,
  [Scope] INTEGER DEFAULT 0,
  [Definition] TEXT,
  [ResponseType] TEXT
);
CREATE INDEX IF NOT EXISTS [ix CommandDef command] ON [CommandDef] ([Command]);

CREATE TABLE IF NOT EXISTS [SimpleRespDef] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Command] TEXT COLLATE NOCASE,
  [Type] TEXT,
  [CommandLength] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix SimpleRespDef command] ON [SimpleRespDef] ([Command]);

CREATE TABLE IF NOT EXISTS [ConfigDef] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [CommandDefNo] INTEGER NOT NULL DEFAULT 0,
  [Alias] TEXT,
  [TableName] TEXT,
  [Field] TEXT
);
CREATE INDEX IF NOT EXISTS [ix ConfigDef command] ON [ConfigDef] ([CommandDefNo]);

CREATE TABLE IF NOT EXISTS [VersionDef] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [VersionNumber] INTEGER NOT NULL DEFAULT 0,
  [Supported] INTEGER DEFAULT 0,
  [Version] TEXT
);
CREATE INDEX IF NOT EXISTS [ix VersionDef number] ON [VersionDef] ([VersionNumber]);

-- ---------------------------------------------------------------- rows the database ships with

-- The roles of a reply field (ZtFieldDef.ParserType).
INSERT OR IGNORE INTO [ZtParseTypes] ([ParseType], [Description]) VALUES (0, 'Plain field');
INSERT OR IGNORE INTO [ZtParseTypes] ([ParseType], [Description]) VALUES (1, 'First field of a repeated record');
INSERT OR IGNORE INTO [ZtParseTypes] ([ParseType], [Description]) VALUES (2, 'Counted optional field');
INSERT OR IGNORE INTO [ZtParseTypes] ([ParseType], [Description]) VALUES (3, 'First field of a repeated group');
INSERT OR IGNORE INTO [ZtParseTypes] ([ParseType], [Description]) VALUES (4, 'Field present for one control value');

-- ---------------------------------------------------------------- shipped rows: console reply layouts


-- ---------------------------------------------------------------- shipped rows: QV stations


-- ---------------------------------------------------------------- shipped rows: NRV and Halvix stations

-- Command codes are two characters; a command goes out as code, object number (0 the station,
-- 1 to n the tanks) and 0 read or 1 write. Models: "5000" and "9000" (NRV), "1001" (Halvix).
-- Numbers from 500 (CommandDefNo, ArchiveDefNo) and row ids from 5000 keep clear of other rows.

-- The commands of the stations (scope 0 station, 1 tank) and the typing of their simple replies.
INSERT OR IGNORE INTO [CommandDef] ([CommandDefNo], [Command], [Scope], [Definition], [ResponseType]) VALUES
  (500, '00', 0, 'Set-up mode', 'simple'),
  (501, '01', 0, 'Number of tanks', 'simple'),
  (502, '02', 0, 'Software version', 'simple'),
  (503, '03', 0, 'Call-back identifier', 'simple'),
  (504, '11', 0, 'Print header line 1', 'simple'),
  (505, '12', 0, 'Print header line 2', 'simple'),
  (506, '13', 0, 'Print header line 3', 'simple'),
  (507, '14', 0, 'Print header line 4', 'simple'),
  (508, '21', 1, 'Tank product label', 'simple'),
  (509, '22', 1, 'Tank product label (Halvix)', 'simple'),
  (510, '23', 1, 'Tank diameter', 'simple'),
  (511, '24', 1, 'Tank capacity', 'simple'),
  (512, '72', 0, 'Station time', 'simple'),
  (513, '73', 0, 'Station date', 'simple'),
  (514, '90', 0, 'Transparent mode to the line side', 'simple'),
  (520, '40', 1, 'Tank inventory', 'archive'),
  (521, '41', 1, 'Tank deliveries', 'archive'),
  (522, '42', 1, 'Tank leak test', 'archive'),
  (523, '43', 1, 'Tank reconciliation', 'archive'),
  (524, '44', 0, 'Alarm history', 'archive'),
  (525, '45', 0, 'Active alarms', 'archive');
INSERT OR IGNORE INTO [SimpleRespDef] ([ID], [Command], [Type], [CommandLength]) VALUES
  (5000, '00', 'string', 0),
  (5001, '01', 'number', 2),
  (5002, '02', 'string', 8),
  (5003, '03', 'string', 20),
  (5004, '11', 'string', 20),
  (5005, '12', 'string', 20),
  (5006, '13', 'string', 20),
  (5007, '14', 'string', 20),
  (5008, '21', 'string', 20),
  (5009, '22', 'string', 20),
  (5010, '23', 'real', 8),
  (5011, '24', 'real', 8),
  (5012, '72', 'ssmmhh', 6),
  (5013, '73', 'yyyymmddw', 9),
  (5014, '90', 'string', 0);

-- The commands each model answers.
INSERT OR IGNORE INTO [ModelDef] ([ID], [Command], [Version], [Supported]) VALUES
  (5000, '00', '5000', -1),
  (5001, '00', '9000', -1),
  (5002, '00', '1001', -1),
  (5003, '01', '5000', -1),
  (5004, '01', '9000', -1),
  (5005, '01', '1001', -1),
  (5006, '02', '5000', -1),
  (5007, '02', '9000', -1),
  (5008, '02', '1001', -1),
  (5009, '03', '5000', -1),
  (5010, '03', '9000', -1),
  (5011, '03', '1001', -1),
  (5012, '11', '5000', -1),
  (5013, '11', '9000', -1),
  (5014, '11', '1001', -1),
  (5015, '12', '5000', -1),
  (5016, '12', '9000', -1),
  (5017, '12', '1001', -1),
  (5018, '13', '5000', -1),
  (5019, '13', '9000', -1),
  (5020, '13', '1001', -1),
  (5021, '14', '5000', -1),
  (5022, '14', '9000', -1),
  (5023, '14', '1001', -1),
  (5024, '21', '5000', -1),
  (5025, '21', '9000', -1),
  (5026, '22', '1001', -1),
  (5027, '23', '5000', -1),
  (5028, '23', '9000', -1),
  (5029, '23', '1001', -1),
  (5030, '24', '5000', -1),
  (5031, '24', '9000', -1),
  (5032, '24', '1001', -1),
  (5033, '72', '5000', -1),
  (5034, '72', '9000', -1),
  (5035, '72', '1001', -1),
  (5036, '73', '5000', -1),
  (5037, '73', '9000', -1),
  (5038, '73', '1001', -1),
  (5039, '90', '9000', -1),
  (5040, '40', '5000', -1),
  (5041, '40', '9000', -1),
  (5042, '40', '1001', -1),
  (5043, '41', '5000', -1),
  (5044, '41', '9000', -1),
  (5045, '41', '1001', -1),
  (5046, '42', '5000', -1),
  (5047, '42', '9000', -1),
  (5048, '42', '1001', -1),
  (5049, '43', '5000', -1),
  (5050, '43', '9000', -1),
  (5051, '43', '1001', -1),
  (5052, '44', '5000', -1),
  (5053, '44', '9000', -1),
  (5054, '44', '1001', -1),
  (5055, '45', '5000', -1),
  (5056, '45', '9000', -1),
  (5057, '45', '1001', -1);

-- The actions: their commands in CommandIndex order (a model runs those it answers).
INSERT OR IGNORE INTO [ActionDef] ([ID], [Task], [Command], [CommandIndex]) VALUES
  (5000, 'EnterSetupMode', '00', 1),
  (5001, 'ExitSetupMode', '00', 1),
  (5002, 'GetNumTanks', '01', 1),
  (5003, 'GetVersion', '02', 1),
  (5004, 'GetCallbackID', '03', 1),
  (5005, 'GetHeader1', '11', 1),
  (5006, 'GetHeader2', '12', 1),
  (5007, 'GetHeader3', '13', 1),
  (5008, 'GetHeader4', '14', 1),
  (5009, 'GetTankProductLabelsNRV', '21', 1),
  (5010, 'GetTankProductLabelsHALVIX', '22', 1),
  (5011, 'GetTankDiameters', '23', 1),
  (5012, 'GetClock', '72', 1),
  (5013, 'GetClock', '73', 2),
  (5014, 'EnterTransparentMode', '90', 1),
  (5015, 'ActionCommand602', '21', 1),
  (5016, 'ActionCommand602', '22', 2),
  (5017, 'GetConfig', '11', 1),
  (5018, 'GetConfig', '12', 2),
  (5019, 'GetConfig', '13', 3),
  (5020, 'GetConfig', '14', 4),
  (5021, 'GetConfig', '21', 5),
  (5022, 'GetConfig', '22', 6),
  (5023, 'GetConfig', '23', 7),
  (5024, 'GetConfig', '24', 8),
  (5025, 'Archives', '40', 1),
  (5026, 'Archives', '41', 2),
  (5027, 'Archives', '42', 3),
  (5028, 'Archives', '43', 4),
  (5029, 'Archives', '44', 5),
  (5030, 'Archives', '45', 6);

-- Where the configuration read at connect goes in the client's data store (object, property).
INSERT OR IGNORE INTO [ConfigDef] ([ID], [CommandDefNo], [Alias], [TableName], [Field]) VALUES
  (5000, 504, 'Print header 1', 'Stations', 'Desc1'),
  (5001, 505, 'Print header 2', 'Stations', 'Desc2'),
  (5002, 506, 'Print header 3', 'Stations', 'Desc3'),
  (5003, 507, 'Print header 4', 'Stations', 'Desc4'),
  (5004, 508, 'Product label', 'NRVTankConfig', 'TankProductLabel'),
  (5005, 509, 'Product label', 'NRVTankConfig', 'TankProductLabel'),
  (5006, 510, 'Tank diameter', 'NRVTankConfig', 'TankDiameter'),
  (5007, 511, 'Tank capacity', 'NRVTankConfig', 'TankVolume');

-- Station software revisions (version x 100) and their model.
INSERT OR IGNORE INTO [VersionDef] ([ID], [VersionNumber], [Supported], [Version]) VALUES
  (5000, 100, -1, '5000'),
  (5001, 110, -1, '5000'),
  (5002, 120, -1, '5000'),
  (5003, 123, -1, '5000'),
  (5004, 200, -1, '9000'),
  (5005, 210, -1, '9000'),
  (5006, 250, -1, '9000'),
  (5007, 300, -1, '1001'),
  (5008, 310, -1, '1001');

-- Archive kinds: StatDefNo 5 NRV (models 5000 and 9000), 7 Halvix (model 1001).
INSERT OR IGNORE INTO [ArchiveDef] ([ArchiveDefNo], [StatDefNo], [Version], [ArchiveType], [ArchiveTable], [SplitArchive], [TimePrecision], [DiagnosticArchive]) VALUES
  (500, 5, '5000', 'Tank Snapshot', 'TankSnapshot', 0, 0, 0),
  (501, 5, '5000', 'Delivery', 'Delivery', 0, 0, 0),
  (502, 5, '5000', 'Tank Leaks', 'TankLeak', 0, 0, 0),
  (503, 5, '5000', 'Reconciliation', 'Reconciliation', 0, 0, 0),
  (504, 5, '5000', 'Alarm', 'Alarms', 0, 0, 0),
  (505, 5, '5000', 'ActiveAlarm', 'Alarms', 0, 0, 0),
  (510, 5, '9000', 'Tank Snapshot', 'TankSnapshot', 0, 0, 0),
  (511, 5, '9000', 'Delivery', 'Delivery', 0, 0, 0),
  (512, 5, '9000', 'Tank Leaks', 'TankLeak', 0, 0, 0),
  (513, 5, '9000', 'Reconciliation', 'Reconciliation', 0, 0, 0),
  (514, 5, '9000', 'Alarm', 'Alarms', 0, 0, 0),
  (515, 5, '9000', 'ActiveAlarm', 'Alarms', 0, 0, 0),
  (520, 7, '1001', 'Tank Snapshot', 'TankSnapshot', 0, 0, 0),
  (521, 7, '1001', 'Delivery', 'Delivery', 0, 0, 0),
  (522, 7, '1001', 'Tank Leaks', 'TankLeak', 0, 0, 0),
  (523, 7, '1001', 'Reconciliation', 'Reconciliation', 0, 0, 0),
  (524, 7, '1001', 'Alarm', 'Alarms', 0, 0, 0),
  (525, 7, '1001', 'ActiveAlarm', 'Alarms', 0, 0, 0);

-- The fields of each archive reply, in FieldNumber order; a FieldNumber 0 row is the record count.
-- Time and date fields are ssnnhhyyyymmddw; reals are 8 characters with two decimals.
-- 500: Tank Snapshot, StatDefNo 5, model 5000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5000, 500, '40', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5001, 500, '40', 'GROSS', 2, 8, 'Gross volume', 'real', NULL),
  (5002, 500, '40', 'NET', 3, 8, 'Net volume', 'real', NULL),
  (5003, 500, '40', 'ULLAGE', 4, 8, 'Ullage', 'real', NULL),
  (5004, 500, '40', 'HEIGHT', 5, 8, 'Product height', 'real', NULL),
  (5005, 500, '40', 'WATER', 6, 8, 'Water height', 'real', NULL),
  (5006, 500, '40', 'TEMP', 7, 8, 'Temperature', 'real', NULL),
  (5007, 500, '40', 'WATERVOL', 8, 8, 'Water volume', 'real', NULL),
  (5008, 500, '40', 'OVERFILL', 9, 1, 'Overfill alarm', 'number', NULL),
  (5009, 500, '40', 'LOWPRODUCT', 10, 1, 'Low product alarm', 'number', NULL),
  (5010, 500, '40', 'HIGHWATER', 11, 1, 'High water alarm', 'number', NULL);
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5000, 500, 'TankSnapshot', 'TIMEDATE', 'TimeRecorded', 0),
  (5001, 500, 'TankSnapshot', 'GROSS', 'GrossVol', 0),
  (5002, 500, 'TankSnapshot', 'NET', 'NetVol', 0),
  (5003, 500, 'TankSnapshot', 'ULLAGE', 'Ullage', 0),
  (5004, 500, 'TankSnapshot', 'HEIGHT', 'Height', 0),
  (5005, 500, 'TankSnapshot', 'WATER', 'Water', 0),
  (5006, 500, 'TankSnapshot', 'TEMP', 'Temp', 0),
  (5007, 500, 'TankSnapshot', 'WATERVOL', 'WaterVol', 0),
  (5008, 500, 'TankSnapshot', 'OVERFILL', 'OverfillAlarm', 0),
  (5009, 500, 'TankSnapshot', 'LOWPRODUCT', 'ProductLowAlarm', 0),
  (5010, 500, 'TankSnapshot', 'HIGHWATER', 'HighWaterAlarm', 0);
-- 501: Delivery, StatDefNo 5, model 5000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5011, 501, '41', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5012, 501, '41', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5013, 501, '41', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5014, 501, '41', 'STARTGROSS', 3, 8, 'Start gross volume', 'real', NULL),
  (5015, 501, '41', 'ENDGROSS', 4, 8, 'End gross volume', 'real', NULL),
  (5016, 501, '41', 'STARTNET', 5, 8, 'Start net volume', 'real', NULL),
  (5017, 501, '41', 'ENDNET', 6, 8, 'End net volume', 'real', NULL),
  (5018, 501, '41', 'STARTHEIGHT', 7, 8, 'Start height', 'real', NULL),
  (5019, 501, '41', 'ENDHEIGHT', 8, 8, 'End height', 'real', NULL),
  (5020, 501, '41', 'STARTTEMP', 9, 8, 'Start temperature', 'real', NULL),
  (5021, 501, '41', 'ENDTEMP', 10, 8, 'End temperature', 'real', NULL);
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5011, 501, 'Delivery', 'COUNT', 'NA', 0),
  (5012, 501, 'Delivery', 'STARTTIME', 'StartTime', 0),
  (5013, 501, 'Delivery', 'ENDTIME', 'EndTime', 0),
  (5014, 501, 'Delivery', 'STARTGROSS', 'StartGrossVol', 0),
  (5015, 501, 'Delivery', 'ENDGROSS', 'EndGrossVol', 0),
  (5016, 501, 'Delivery', 'STARTNET', 'StartNetVol', 0),
  (5017, 501, 'Delivery', 'ENDNET', 'EndNetVol', 0),
  (5018, 501, 'Delivery', 'STARTHEIGHT', 'StartHeight', 0),
  (5019, 501, 'Delivery', 'ENDHEIGHT', 'EndHeight', 0),
  (5020, 501, 'Delivery', 'STARTTEMP', 'StartTemp', 0),
  (5021, 501, 'Delivery', 'ENDTEMP', 'EndTemp', 0);
-- 502: Tank Leaks, StatDefNo 5, model 5000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5022, 502, '42', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5023, 502, '42', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5024, 502, '42', 'ENDGROSS', 3, 8, 'End gross volume', 'real', NULL),
  (5025, 502, '42', 'LEAKRATE', 4, 8, 'Leak rate', 'real', 'AdditionalTankLeaks');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5022, 502, 'TankLeak', 'STARTTIME', 'StartTime', 0),
  (5023, 502, 'TankLeak', 'ENDTIME', 'EndTime', 0),
  (5024, 502, 'TankLeak', 'ENDGROSS', 'EndGrossVol', 0),
  (5025, 502, 'TankLeak', 'LEAKRATE', 'LeakRate', 0);
-- 503: Reconciliation, StatDefNo 5, model 5000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5026, 503, '43', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5027, 503, '43', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5028, 503, '43', 'STARTGROSS', 3, 8, 'Start gross volume', 'real', NULL),
  (5029, 503, '43', 'STARTNET', 4, 8, 'Start net volume', 'real', NULL),
  (5030, 503, '43', 'ENDGROSS', 5, 8, 'End gross volume', 'real', NULL),
  (5031, 503, '43', 'ENDNET', 6, 8, 'End net volume', 'real', NULL),
  (5032, 503, '43', 'DELIVGROSS', 7, 8, 'Delivered gross volume', 'real', NULL),
  (5033, 503, '43', 'DELIVNET', 8, 8, 'Delivered net volume', 'real', NULL),
  (5034, 503, '43', 'DISPGROSS', 9, 8, 'Dispensed gross volume', 'real', NULL),
  (5035, 503, '43', 'DISPNET', 10, 8, 'Dispensed net volume', 'real', NULL),
  (5036, 503, '43', 'STARTHEIGHT', 11, 8, 'Start height', 'real', NULL),
  (5037, 503, '43', 'ENDHEIGHT', 12, 8, 'End height', 'real', NULL),
  (5038, 503, '43', 'STARTTEMP', 13, 8, 'Start temperature', 'real', NULL),
  (5039, 503, '43', 'ENDTEMP', 14, 8, 'End temperature', 'real', NULL),
  (5040, 503, '43', 'STARTWATER', 15, 8, 'Start water height', 'real', 'AdditionalReconciliation');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5026, 503, 'Reconciliation', 'STARTTIME', 'StartTime', 0),
  (5027, 503, 'Reconciliation', 'ENDTIME', 'EndTime', 0),
  (5028, 503, 'Reconciliation', 'STARTGROSS', 'StartVolGross', 0),
  (5029, 503, 'Reconciliation', 'STARTNET', 'StartVolNet', 0),
  (5030, 503, 'Reconciliation', 'ENDGROSS', 'EndVolGross', 0),
  (5031, 503, 'Reconciliation', 'ENDNET', 'EndVolNet', 0),
  (5032, 503, 'Reconciliation', 'DELIVGROSS', 'DeliveredGross', 0),
  (5033, 503, 'Reconciliation', 'DELIVNET', 'DeliveredNet', 0),
  (5034, 503, 'Reconciliation', 'DISPGROSS', 'DispensedGross', 0),
  (5035, 503, 'Reconciliation', 'DISPNET', 'DispensedNet', 0),
  (5036, 503, 'Reconciliation', 'STARTHEIGHT', 'StartHeight', 0),
  (5037, 503, 'Reconciliation', 'ENDHEIGHT', 'EndHeight', 0),
  (5038, 503, 'Reconciliation', 'STARTTEMP', 'StartTemp', 0),
  (5039, 503, 'Reconciliation', 'ENDTEMP', 'EndTemp', 0),
  (5040, 503, 'Reconciliation', 'STARTWATER', 'StartWater', 0);
-- 504: Alarm, StatDefNo 5, model 5000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5041, 504, '44', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5042, 504, '44', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5043, 504, '44', 'CATEGORY', 2, 2, 'Alarm category', 'lookup', NULL),
  (5044, 504, '44', 'TYPE', 3, 2, 'Alarm type', 'lookup', NULL),
  (5045, 504, '44', 'OBJECT', 4, 2, 'Tank or sensor number', 'lookup', NULL),
  (5046, 504, '44', 'STATE', 5, 1, 'Alarm active', 'number', 'AdditionalAlarms');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5041, 504, 'Alarms', 'COUNT', 'NA', 0),
  (5042, 504, 'Alarms', 'TIMEDATE', 'TimeRecorded', 0),
  (5043, 504, 'Alarms', 'CATEGORY', 'CodePriAlarmCat', 0),
  (5044, 504, 'Alarms', 'TYPE', 'CodePriAlarmType', 0),
  (5045, 504, 'Alarms', 'OBJECT', 'CodeDeviceNumber', 0),
  (5046, 504, 'Alarms', 'STATE', 'CurrentAlarm', 0);
-- 505: ActiveAlarm, StatDefNo 5, model 5000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5047, 505, '45', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5048, 505, '45', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5049, 505, '45', 'CATEGORY', 2, 2, 'Alarm category', 'lookup', NULL),
  (5050, 505, '45', 'TYPE', 3, 2, 'Alarm type', 'lookup', NULL),
  (5051, 505, '45', 'OBJECT', 4, 2, 'Tank or sensor number', 'lookup', NULL),
  (5052, 505, '45', 'STATE', 5, 1, 'Alarm active', 'number', 'AdditionalAlarms');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5047, 505, 'Alarms', 'COUNT', 'NA', 0),
  (5048, 505, 'Alarms', 'TIMEDATE', 'TimeRecorded', 0),
  (5049, 505, 'Alarms', 'CATEGORY', 'CodePriAlarmCat', 0),
  (5050, 505, 'Alarms', 'TYPE', 'CodePriAlarmType', 0),
  (5051, 505, 'Alarms', 'OBJECT', 'CodeDeviceNumber', 0),
  (5052, 505, 'Alarms', 'STATE', 'CurrentAlarm', 0);
-- 510: Tank Snapshot, StatDefNo 5, model 9000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5053, 510, '40', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5054, 510, '40', 'GROSS', 2, 8, 'Gross volume', 'real', NULL),
  (5055, 510, '40', 'NET', 3, 8, 'Net volume', 'real', NULL),
  (5056, 510, '40', 'ULLAGE', 4, 8, 'Ullage', 'real', NULL),
  (5057, 510, '40', 'HEIGHT', 5, 8, 'Product height', 'real', NULL),
  (5058, 510, '40', 'WATER', 6, 8, 'Water height', 'real', NULL),
  (5059, 510, '40', 'TEMP', 7, 8, 'Temperature', 'real', NULL),
  (5060, 510, '40', 'WATERVOL', 8, 8, 'Water volume', 'real', NULL),
  (5061, 510, '40', 'OVERFILL', 9, 1, 'Overfill alarm', 'number', NULL),
  (5062, 510, '40', 'LOWPRODUCT', 10, 1, 'Low product alarm', 'number', NULL),
  (5063, 510, '40', 'HIGHWATER', 11, 1, 'High water alarm', 'number', NULL);
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5053, 510, 'TankSnapshot', 'TIMEDATE', 'TimeRecorded', 0),
  (5054, 510, 'TankSnapshot', 'GROSS', 'GrossVol', 0),
  (5055, 510, 'TankSnapshot', 'NET', 'NetVol', 0),
  (5056, 510, 'TankSnapshot', 'ULLAGE', 'Ullage', 0),
  (5057, 510, 'TankSnapshot', 'HEIGHT', 'Height', 0),
  (5058, 510, 'TankSnapshot', 'WATER', 'Water', 0),
  (5059, 510, 'TankSnapshot', 'TEMP', 'Temp', 0),
  (5060, 510, 'TankSnapshot', 'WATERVOL', 'WaterVol', 0),
  (5061, 510, 'TankSnapshot', 'OVERFILL', 'OverfillAlarm', 0),
  (5062, 510, 'TankSnapshot', 'LOWPRODUCT', 'ProductLowAlarm', 0),
  (5063, 510, 'TankSnapshot', 'HIGHWATER', 'HighWaterAlarm', 0);
-- 511: Delivery, StatDefNo 5, model 9000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5064, 511, '41', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5065, 511, '41', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5066, 511, '41', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5067, 511, '41', 'STARTGROSS', 3, 8, 'Start gross volume', 'real', NULL),
  (5068, 511, '41', 'ENDGROSS', 4, 8, 'End gross volume', 'real', NULL),
  (5069, 511, '41', 'STARTNET', 5, 8, 'Start net volume', 'real', NULL),
  (5070, 511, '41', 'ENDNET', 6, 8, 'End net volume', 'real', NULL),
  (5071, 511, '41', 'STARTHEIGHT', 7, 8, 'Start height', 'real', NULL),
  (5072, 511, '41', 'ENDHEIGHT', 8, 8, 'End height', 'real', NULL),
  (5073, 511, '41', 'STARTTEMP', 9, 8, 'Start temperature', 'real', NULL),
  (5074, 511, '41', 'ENDTEMP', 10, 8, 'End temperature', 'real', NULL);
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5064, 511, 'Delivery', 'COUNT', 'NA', 0),
  (5065, 511, 'Delivery', 'STARTTIME', 'StartTime', 0),
  (5066, 511, 'Delivery', 'ENDTIME', 'EndTime', 0),
  (5067, 511, 'Delivery', 'STARTGROSS', 'StartGrossVol', 0),
  (5068, 511, 'Delivery', 'ENDGROSS', 'EndGrossVol', 0),
  (5069, 511, 'Delivery', 'STARTNET', 'StartNetVol', 0),
  (5070, 511, 'Delivery', 'ENDNET', 'EndNetVol', 0),
  (5071, 511, 'Delivery', 'STARTHEIGHT', 'StartHeight', 0),
  (5072, 511, 'Delivery', 'ENDHEIGHT', 'EndHeight', 0),
  (5073, 511, 'Delivery', 'STARTTEMP', 'StartTemp', 0),
  (5074, 511, 'Delivery', 'ENDTEMP', 'EndTemp', 0);
-- 512: Tank Leaks, StatDefNo 5, model 9000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5075, 512, '42', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5076, 512, '42', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5077, 512, '42', 'ENDGROSS', 3, 8, 'End gross volume', 'real', NULL),
  (5078, 512, '42', 'LEAKRATE', 4, 8, 'Leak rate', 'real', 'AdditionalTankLeaks');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5075, 512, 'TankLeak', 'STARTTIME', 'StartTime', 0),
  (5076, 512, 'TankLeak', 'ENDTIME', 'EndTime', 0),
  (5077, 512, 'TankLeak', 'ENDGROSS', 'EndGrossVol', 0),
  (5078, 512, 'TankLeak', 'LEAKRATE', 'LeakRate', 0);
-- 513: Reconciliation, StatDefNo 5, model 9000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5079, 513, '43', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5080, 513, '43', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5081, 513, '43', 'STARTGROSS', 3, 8, 'Start gross volume', 'real', NULL),
  (5082, 513, '43', 'STARTNET', 4, 8, 'Start net volume', 'real', NULL),
  (5083, 513, '43', 'ENDGROSS', 5, 8, 'End gross volume', 'real', NULL),
  (5084, 513, '43', 'ENDNET', 6, 8, 'End net volume', 'real', NULL),
  (5085, 513, '43', 'DELIVGROSS', 7, 8, 'Delivered gross volume', 'real', NULL),
  (5086, 513, '43', 'DELIVNET', 8, 8, 'Delivered net volume', 'real', NULL),
  (5087, 513, '43', 'DISPGROSS', 9, 8, 'Dispensed gross volume', 'real', NULL),
  (5088, 513, '43', 'DISPNET', 10, 8, 'Dispensed net volume', 'real', NULL),
  (5089, 513, '43', 'STARTHEIGHT', 11, 8, 'Start height', 'real', NULL),
  (5090, 513, '43', 'ENDHEIGHT', 12, 8, 'End height', 'real', NULL),
  (5091, 513, '43', 'STARTTEMP', 13, 8, 'Start temperature', 'real', NULL),
  (5092, 513, '43', 'ENDTEMP', 14, 8, 'End temperature', 'real', NULL),
  (5093, 513, '43', 'STARTWATER', 15, 8, 'Start water height', 'real', 'AdditionalReconciliation');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5079, 513, 'Reconciliation', 'STARTTIME', 'StartTime', 0),
  (5080, 513, 'Reconciliation', 'ENDTIME', 'EndTime', 0),
  (5081, 513, 'Reconciliation', 'STARTGROSS', 'StartVolGross', 0),
  (5082, 513, 'Reconciliation', 'STARTNET', 'StartVolNet', 0),
  (5083, 513, 'Reconciliation', 'ENDGROSS', 'EndVolGross', 0),
  (5084, 513, 'Reconciliation', 'ENDNET', 'EndVolNet', 0),
  (5085, 513, 'Reconciliation', 'DELIVGROSS', 'DeliveredGross', 0),
  (5086, 513, 'Reconciliation', 'DELIVNET', 'DeliveredNet', 0),
  (5087, 513, 'Reconciliation', 'DISPGROSS', 'DispensedGross', 0),
  (5088, 513, 'Reconciliation', 'DISPNET', 'DispensedNet', 0),
  (5089, 513, 'Reconciliation', 'STARTHEIGHT', 'StartHeight', 0),
  (5090, 513, 'Reconciliation', 'ENDHEIGHT', 'EndHeight', 0),
  (5091, 513, 'Reconciliation', 'STARTTEMP', 'StartTemp', 0),
  (5092, 513, 'Reconciliation', 'ENDTEMP', 'EndTemp', 0),
  (5093, 513, 'Reconciliation', 'STARTWATER', 'StartWater', 0);
-- 514: Alarm, StatDefNo 5, model 9000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5094, 514, '44', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5095, 514, '44', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5096, 514, '44', 'CATEGORY', 2, 2, 'Alarm category', 'lookup', NULL),
  (5097, 514, '44', 'TYPE', 3, 2, 'Alarm type', 'lookup', NULL),
  (5098, 514, '44', 'OBJECT', 4, 2, 'Tank or sensor number', 'lookup', NULL),
  (5099, 514, '44', 'STATE', 5, 1, 'Alarm active', 'number', 'AdditionalAlarms');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5094, 514, 'Alarms', 'COUNT', 'NA', 0),
  (5095, 514, 'Alarms', 'TIMEDATE', 'TimeRecorded', 0),
  (5096, 514, 'Alarms', 'CATEGORY', 'CodePriAlarmCat', 0),
  (5097, 514, 'Alarms', 'TYPE', 'CodePriAlarmType', 0),
  (5098, 514, 'Alarms', 'OBJECT', 'CodeDeviceNumber', 0),
  (5099, 514, 'Alarms', 'STATE', 'CurrentAlarm', 0);
-- 515: ActiveAlarm, StatDefNo 5, model 9000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5100, 515, '45', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5101, 515, '45', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5102, 515, '45', 'CATEGORY', 2, 2, 'Alarm category', 'lookup', NULL),
  (5103, 515, '45', 'TYPE', 3, 2, 'Alarm type', 'lookup', NULL),
  (5104, 515, '45', 'OBJECT', 4, 2, 'Tank or sensor number', 'lookup', NULL),
  (5105, 515, '45', 'STATE', 5, 1, 'Alarm active', 'number', 'AdditionalAlarms');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5100, 515, 'Alarms', 'COUNT', 'NA', 0),
  (5101, 515, 'Alarms', 'TIMEDATE', 'TimeRecorded', 0),
  (5102, 515, 'Alarms', 'CATEGORY', 'CodePriAlarmCat', 0),
  (5103, 515, 'Alarms', 'TYPE', 'CodePriAlarmType', 0),
  (5104, 515, 'Alarms', 'OBJECT', 'CodeDeviceNumber', 0),
  (5105, 515, 'Alarms', 'STATE', 'CurrentAlarm', 0);
-- 520: Tank Snapshot, StatDefNo 7, model 1001.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5106, 520, '40', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5107, 520, '40', 'GROSS', 2, 8, 'Gross volume', 'real', NULL),
  (5108, 520, '40', 'NET', 3, 8, 'Net volume', 'real', NULL),
  (5109, 520, '40', 'ULLAGE', 4, 8, 'Ullage', 'real', NULL),
  (5110, 520, '40', 'HEIGHT', 5, 8, 'Product height', 'real', NULL),
  (5111, 520, '40', 'WATER', 6, 8, 'Water height', 'real', NULL),
  (5112, 520, '40', 'TEMP', 7, 8, 'Temperature', 'real', NULL),
  (5113, 520, '40', 'WATERVOL', 8, 8, 'Water volume', 'real', NULL),
  (5114, 520, '40', 'OVERFILL', 9, 1, 'Overfill alarm', 'number', NULL),
  (5115, 520, '40', 'LOWPRODUCT', 10, 1, 'Low product alarm', 'number', NULL),
  (5116, 520, '40', 'HIGHWATER', 11, 1, 'High water alarm', 'number', NULL);
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5106, 520, 'TankSnapshot', 'TIMEDATE', 'TimeRecorded', 0),
  (5107, 520, 'TankSnapshot', 'GROSS', 'GrossVol', 0),
  (5108, 520, 'TankSnapshot', 'NET', 'NetVol', 0),
  (5109, 520, 'TankSnapshot', 'ULLAGE', 'Ullage', 0),
  (5110, 520, 'TankSnapshot', 'HEIGHT', 'Height', 0),
  (5111, 520, 'TankSnapshot', 'WATER', 'Water', 0),
  (5112, 520, 'TankSnapshot', 'TEMP', 'Temp', 0),
  (5113, 520, 'TankSnapshot', 'WATERVOL', 'WaterVol', 0),
  (5114, 520, 'TankSnapshot', 'OVERFILL', 'OverfillAlarm', 0),
  (5115, 520, 'TankSnapshot', 'LOWPRODUCT', 'ProductLowAlarm', 0),
  (5116, 520, 'TankSnapshot', 'HIGHWATER', 'HighWaterAlarm', 0);
-- 521: Delivery, StatDefNo 7, model 1001.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5117, 521, '41', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5118, 521, '41', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5119, 521, '41', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5120, 521, '41', 'STARTGROSS', 3, 8, 'Start gross volume', 'real', NULL),
  (5121, 521, '41', 'ENDGROSS', 4, 8, 'End gross volume', 'real', NULL),
  (5122, 521, '41', 'STARTNET', 5, 8, 'Start net volume', 'real', NULL),
  (5123, 521, '41', 'ENDNET', 6, 8, 'End net volume', 'real', NULL),
  (5124, 521, '41', 'STARTHEIGHT', 7, 8, 'Start height', 'real', NULL),
  (5125, 521, '41', 'ENDHEIGHT', 8, 8, 'End height', 'real', NULL),
  (5126, 521, '41', 'STARTTEMP', 9, 8, 'Start temperature', 'real', NULL),
  (5127, 521, '41', 'ENDTEMP', 10, 8, 'End temperature', 'real', NULL);
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5117, 521, 'Delivery', 'COUNT', 'NA', 0),
  (5118, 521, 'Delivery', 'STARTTIME', 'StartTime', 0),
  (5119, 521, 'Delivery', 'ENDTIME', 'EndTime', 0),
  (5120, 521, 'Delivery', 'STARTGROSS', 'StartGrossVol', 0),
  (5121, 521, 'Delivery', 'ENDGROSS', 'EndGrossVol', 0),
  (5122, 521, 'Delivery', 'STARTNET', 'StartNetVol', 0),
  (5123, 521, 'Delivery', 'ENDNET', 'EndNetVol', 0),
  (5124, 521, 'Delivery', 'STARTHEIGHT', 'StartHeight', 0),
  (5125, 521, 'Delivery', 'ENDHEIGHT', 'EndHeight', 0),
  (5126, 521, 'Delivery', 'STARTTEMP', 'StartTemp', 0),
  (5127, 521, 'Delivery', 'ENDTEMP', 'EndTemp', 0);
-- 522: Tank Leaks, StatDefNo 7, model 1001.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5128, 522, '42', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5129, 522, '42', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5130, 522, '42', 'ENDGROSS', 3, 8, 'End gross volume', 'real', NULL),
  (5131, 522, '42', 'LEAKRATE', 4, 8, 'Leak rate', 'real', 'AdditionalTankLeaks');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5128, 522, 'TankLeak', 'STARTTIME', 'StartTime', 0),
  (5129, 522, 'TankLeak', 'ENDTIME', 'EndTime', 0),
  (5130, 522, 'TankLeak', 'ENDGROSS', 'EndGrossVol', 0),
  (5131, 522, 'TankLeak', 'LEAKRATE', 'LeakRate', 0);
-- 523: Reconciliation, StatDefNo 7, model 1001.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5132, 523, '43', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5133, 523, '43', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5134, 523, '43', 'STARTGROSS', 3, 8, 'Start gross volume', 'real', NULL),
  (5135, 523, '43', 'STARTNET', 4, 8, 'Start net volume', 'real', NULL),
  (5136, 523, '43', 'ENDGROSS', 5, 8, 'End gross volume', 'real', NULL),
  (5137, 523, '43', 'ENDNET', 6, 8, 'End net volume', 'real', NULL),
  (5138, 523, '43', 'DELIVGROSS', 7, 8, 'Delivered gross volume', 'real', NULL),
  (5139, 523, '43', 'DELIVNET', 8, 8, 'Delivered net volume', 'real', NULL),
  (5140, 523, '43', 'DISPGROSS', 9, 8, 'Dispensed gross volume', 'real', NULL),
  (5141, 523, '43', 'DISPNET', 10, 8, 'Dispensed net volume', 'real', NULL),
  (5142, 523, '43', 'STARTHEIGHT', 11, 8, 'Start height', 'real', NULL),
  (5143, 523, '43', 'ENDHEIGHT', 12, 8, 'End height', 'real', NULL),
  (5144, 523, '43', 'STARTTEMP', 13, 8, 'Start temperature', 'real', NULL),
  (5145, 523, '43', 'ENDTEMP', 14, 8, 'End temperature', 'real', NULL),
  (5146, 523, '43', 'STARTWATER', 15, 8, 'Start water height', 'real', 'AdditionalReconciliation');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5132, 523, 'Reconciliation', 'STARTTIME', 'StartTime', 0),
  (5133, 523, 'Reconciliation', 'ENDTIME', 'EndTime', 0),
  (5134, 523, 'Reconciliation', 'STARTGROSS', 'StartVolGross', 0),
  (5135, 523, 'Reconciliation', 'STARTNET', 'StartVolNet', 0),
  (5136, 523, 'Reconciliation', 'ENDGROSS', 'EndVolGross', 0),
  (5137, 523, 'Reconciliation', 'ENDNET', 'EndVolNet', 0),
  (5138, 523, 'Reconciliation', 'DELIVGROSS', 'DeliveredGross', 0),
  (5139, 523, 'Reconciliation', 'DELIVNET', 'DeliveredNet', 0),
  (5140, 523, 'Reconciliation', 'DISPGROSS', 'DispensedGross', 0),
  (5141, 523, 'Reconciliation', 'DISPNET', 'DispensedNet', 0),
  (5142, 523, 'Reconciliation', 'STARTHEIGHT', 'StartHeight', 0),
  (5143, 523, 'Reconciliation', 'ENDHEIGHT', 'EndHeight', 0),
  (5144, 523, 'Reconciliation', 'STARTTEMP', 'StartTemp', 0),
  (5145, 523, 'Reconciliation', 'ENDTEMP', 'EndTemp', 0),
  (5146, 523, 'Reconciliation', 'STARTWATER', 'StartWater', 0);
-- 524: Alarm, StatDefNo 7, model 1001.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5147, 524, '44', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5148, 524, '44', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5149, 524, '44', 'CATEGORY', 2, 2, 'Alarm category', 'lookup', NULL),
  (5150, 524, '44', 'TYPE', 3, 2, 'Alarm type', 'lookup', NULL),
  (5151, 524, '44', 'OBJECT', 4, 2, 'Tank or sensor number', 'lookup', NULL),
  (5152, 524, '44', 'STATE', 5, 1, 'Alarm active', 'number', 'AdditionalAlarms');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5147, 524, 'Alarms', 'COUNT', 'NA', 0),
  (5148, 524, 'Alarms', 'TIMEDATE', 'TimeRecorded', 0),
  (5149, 524, 'Alarms', 'CATEGORY', 'CodePriAlarmCat', 0),
  (5150, 524, 'Alarms', 'TYPE', 'CodePriAlarmType', 0),
  (5151, 524, 'Alarms', 'OBJECT', 'CodeDeviceNumber', 0),
  (5152, 524, 'Alarms', 'STATE', 'CurrentAlarm', 0);
-- 525: ActiveAlarm, StatDefNo 7, model 1001.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5153, 525, '45', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5154, 525, '45', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5155, 525, '45', 'CATEGORY', 2, 2, 'Alarm category', 'lookup', NULL),
  (5156, 525, '45', 'TYPE', 3, 2, 'Alarm type', 'lookup', NULL),
  (5157, 525, '45', 'OBJECT', 4, 2, 'Tank or sensor number', 'lookup', NULL),
  (5158, 525, '45', 'STATE', 5, 1, 'Alarm active', 'number', 'AdditionalAlarms');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5153, 525, 'Alarms', 'COUNT', 'NA', 0),
  (5154, 525, 'Alarms', 'TIMEDATE', 'TimeRecorded', 0),
  (5155, 525, 'Alarms', 'CATEGORY', 'CodePriAlarmCat', 0),
  (5156, 525, 'Alarms', 'TYPE', 'CodePriAlarmType', 0),
  (5157, 525, 'Alarms', 'OBJECT', 'CodeDeviceNumber', 0),
  (5158, 525, 'Alarms', 'STATE', 'CurrentAlarm', 0);

-- Alarm codes: the category (lookup 1), type (lookup 2) and tank or sensor (lookup 3) fields of the
-- alarm replies become the code numbers of the console alarms (501-506: probe fail, overfill, high
-- water, product low, sensor alarm, leak alarm) and devices (601-632) of the console reply layouts.
-- Station categories 1 tank and 2 sensor become a code of that console category (502, 505);
-- station types 1 to 6 the codes in the order above; tank or sensor n the device 600 + n.
INSERT OR IGNORE INTO [ArchiveLookupDef] ([ID], [Command], [FieldNumber], [LookupDefNo]) VALUES
  (5000, '44', 2, 1),
  (5001, '44', 3, 2),
  (5002, '44', 4, 3),
  (5003, '45', 2, 1),
  (5004, '45', 3, 2),
  (5005, '45', 4, 3);
INSERT OR IGNORE INTO [LookupDef] ([ID], [LookupDefNo], [Code], [CodeDefNo]) VALUES
  (5000, 1, 1, 502),
  (5001, 1, 2, 505),
  (5002, 2, 1, 501),
  (5003, 2, 2, 502),
  (5004, 2, 3, 503),
  (5005, 2, 4, 504),
  (5006, 2, 5, 505),
  (5007, 2, 6, 506),
  (5008, 3, 1, 601),
  (5009, 3, 2, 602),
  (5010, 3, 3, 603),
  (5011, 3, 4, 604),
  (5012, 3, 5, 605),
  (5013, 3, 6, 606),
  (5014, 3, 7, 607),
  (5015, 3, 8, 608),
  (5016, 3, 9, 609),
  (5017, 3, 10, 610),
  (5018, 3, 11, 611),
  (5019, 3, 12, 612),
  (5020, 3, 13, 613),
  (5021, 3, 14, 614),
  (5022, 3, 15, 615),
  (5023, 3, 16, 616),
  (5024, 3, 17, 617),
  (5025, 3, 18, 618),
  (5026, 3, 19, 619),
  (5027, 3, 20, 620),
  (5028, 3, 21, 621),
  (5029, 3, 22, 622),
  (5030, 3, 23, 623),
  (5031, 3, 24, 624),
  (5032, 3, 25, 625),
  (5033, 3, 26, 626),
  (5034, 3, 27, 627),
  (5035, 3, 28, 628),
  (5036, 3, 29, 629),
  (5037, 3, 30, 630),
  (5038, 3, 31, 631),
  (5039, 3, 32, 632);
-- The codes the module itself writes: a sensor alarm of code 158 with no device, an alarm's state.
INSERT OR IGNORE INTO [CodeDef] ([ID], [ArchiveTable], [QVCode], [CodeString], [CodeDefNo], [Alarm]) VALUES
  (5000, 'NRV Alarms', NULL, 'Device not known', 267, 0),
  (5001, 'NRV Alarms', NULL, 'Alarm active', 269, 0);
