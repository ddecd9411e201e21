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

-- The console's computer-format replies that the station modules answer (interface type 2,
-- version 1), built from the archive list the modules fill: TankSnapshot, Alarms, Delivery,
-- TankLeak, LineLeaks, Reconciliation, the sensor status tables, PrintHeader, TankConfiguration,
-- ProductLabel and TankDiameter. Alarm codes (CodeDefNo 501-506) and device codes (601-632)
-- become console categories, types and device numbers through ZtGenericCodesLookup.
INSERT OR IGNORE INTO [ZtDataTypes] ([FieldType], [ValueType], [Mask], [FieldLength], [TestValue]) VALUES
  ('number', 0, NULL, 2, '07'),
  ('text', 5, NULL, 20, 'Regular'),
  ('date', 1, 'YYMMDDhhmm', 10, '2612170800'),
  ('float', 1, 'FFFFFFFF', 8, '447A0000'),
  ('hex', 0, NULL, 4, '00FF'),
  ('channel_no', 0, NULL, 2, '01'),
  ('enum_t', 6, NULL, 2, '05'),
  ('alarm_category_t', 6, NULL, 2, '02'),
  ('dependent_enum_t', 6, NULL, 2, '01');
INSERT OR IGNORE INTO [ValueTypes] ([OrdValue], [EnumName]) VALUES
  (0, 'Number'),
  (1, 'Formatted by mask'),
  (5, 'Text'),
  (6, 'Enumeration');
INSERT OR IGNORE INTO [ZtEnumTypeDef] ([ID], [EnumType], [OrdValue], [EnumName], [SubEnumType]) VALUES
  (1, 'alarm_category_t', 2, 'Tank', NULL),
  (2, 'alarm_category_t', 98, 'Sensor', NULL);
INSERT OR IGNORE INTO [ZtGenericCodesLookup] ([ID], [ArchiveField], [ArchiveValue], [LookupField], [LookupValue]) VALUES
  (1, 'CodePriAlarmCat', '501', 'Category', '02'),
  (2, 'CodePriAlarmType', '501', 'AlarmType', '07'),
  (3, 'CodePriAlarmCat', '502', 'Category', '02'),
  (4, 'CodePriAlarmType', '502', 'AlarmType', '05'),
  (5, 'CodePriAlarmCat', '503', 'Category', '02'),
  (6, 'CodePriAlarmType', '503', 'AlarmType', '03'),
  (7, 'CodePriAlarmCat', '504', 'Category', '02'),
  (8, 'CodePriAlarmType', '504', 'AlarmType', '04'),
  (9, 'CodePriAlarmCat', '505', 'Category', '98'),
  (10, 'CodePriAlarmType', '505', 'AlarmType', '03'),
  (11, 'CodePriAlarmCat', '506', 'Category', '02'),
  (12, 'CodePriAlarmType', '506', 'AlarmType', '01'),
  (13, 'CodeDeviceNumber', '601', 'Device', '01'),
  (14, 'CodeDeviceNumber', '602', 'Device', '02'),
  (15, 'CodeDeviceNumber', '603', 'Device', '03'),
  (16, 'CodeDeviceNumber', '604', 'Device', '04'),
  (17, 'CodeDeviceNumber', '605', 'Device', '05'),
  (18, 'CodeDeviceNumber', '606', 'Device', '06'),
  (19, 'CodeDeviceNumber', '607', 'Device', '07'),
  (20, 'CodeDeviceNumber', '608', 'Device', '08'),
  (21, 'CodeDeviceNumber', '609', 'Device', '09'),
  (22, 'CodeDeviceNumber', '610', 'Device', '10'),
  (23, 'CodeDeviceNumber', '611', 'Device', '11'),
  (24, 'CodeDeviceNumber', '612', 'Device', '12'),
  (25, 'CodeDeviceNumber', '613', 'Device', '13'),
  (26, 'CodeDeviceNumber', '614', 'Device', '14'),
  (27, 'CodeDeviceNumber', '615', 'Device', '15'),
  (28, 'CodeDeviceNumber', '616', 'Device', '16'),
  (29, 'CodeDeviceNumber', '617', 'Device', '17'),
  (30, 'CodeDeviceNumber', '618', 'Device', '18'),
  (31, 'CodeDeviceNumber', '619', 'Device', '19'),
  (32, 'CodeDeviceNumber', '620', 'Device', '20'),
  (33, 'CodeDeviceNumber', '621', 'Device', '21'),
  (34, 'CodeDeviceNumber', '622', 'Device', '22'),
  (35, 'CodeDeviceNumber', '623', 'Device', '23'),
  (36, 'CodeDeviceNumber', '624', 'Device', '24'),
  (37, 'CodeDeviceNumber', '625', 'Device', '25'),
  (38, 'CodeDeviceNumber', '626', 'Device', '26'),
  (39, 'CodeDeviceNumber', '627', 'Device', '27'),
  (40, 'CodeDeviceNumber', '628', 'Device', '28'),
  (41, 'CodeDeviceNumber', '629', 'Device', '29'),
  (42, 'CodeDeviceNumber', '630', 'Device', '30'),
  (43, 'CodeDeviceNumber', '631', 'Device', '31'),
  (44, 'CodeDeviceNumber', '632', 'Device', '32');

INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (1, '201', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (2, '201', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (3, '201', 3, 'Tank', 'number', 2, 1, NULL, NULL, 'TankSnapshot', 'ObjNo', 2, '1', NULL, NULL),
  (4, '201', 4, 'Product', 'text', 1, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '1'),
  (5, '201', 5, 'Status', 'text', 4, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '0000'),
  (6, '201', 6, 'ValueCount', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '07'),
  (7, '201', 7, 'GrossVol', 'float', 8, 0, NULL, NULL, 'TankSnapshot', 'GrossVol', 2, '1', NULL, NULL),
  (8, '201', 8, 'NetVol', 'float', 8, 0, NULL, NULL, 'TankSnapshot', 'NetVol', 2, '1', NULL, NULL),
  (9, '201', 9, 'Ullage', 'float', 8, 0, NULL, NULL, 'TankSnapshot', 'Ullage', 2, '1', NULL, NULL),
  (10, '201', 10, 'Height', 'float', 8, 0, NULL, NULL, 'TankSnapshot', 'Height', 2, '1', NULL, NULL),
  (11, '201', 11, 'Water', 'float', 8, 0, NULL, NULL, 'TankSnapshot', 'Water', 2, '1', NULL, NULL),
  (12, '201', 12, 'Temp', 'float', 8, 0, NULL, NULL, 'TankSnapshot', 'Temp', 2, '1', NULL, NULL),
  (13, '201', 13, 'WaterVol', 'float', 8, 0, NULL, NULL, 'TankSnapshot', 'WaterVol', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (14, '113', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (15, '113', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (16, '113', 3, 'Header1', 'text', 20, 0, NULL, NULL, 'PrintHeader', 'Header1', 2, '1', NULL, NULL),
  (17, '113', 4, 'Header2', 'text', 20, 0, NULL, NULL, 'PrintHeader', 'Header2', 2, '1', NULL, NULL),
  (18, '113', 5, 'Header3', 'text', 20, 0, NULL, NULL, 'PrintHeader', 'Header3', 2, '1', NULL, NULL),
  (19, '113', 6, 'Header4', 'text', 20, 0, NULL, NULL, 'PrintHeader', 'Header4', 2, '1', NULL, NULL),
  (20, '113', 7, 'Category', 'alarm_category_t', 2, 1, NULL, NULL, 'Alarms', 'CodePriAlarmCat', 2, '1', 'Category', NULL),
  (21, '113', 8, 'SensorCategory', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (22, '113', 9, 'AlarmType', 'enum_t', 2, 0, NULL, NULL, 'Alarms', 'CodePriAlarmType', 2, '1', 'AlarmType', NULL),
  (23, '113', 10, 'Device', 'enum_t', 2, 0, NULL, NULL, 'Alarms', 'CodeDeviceNumber', 2, '1', 'Device', NULL),
  (24, '113', 11, 'AlarmDate', 'date', 10, 0, NULL, NULL, 'Alarms', 'TimeRecorded', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (25, '111', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (26, '111', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (27, '111', 3, 'Category', 'alarm_category_t', 2, 1, NULL, NULL, 'Alarms', 'CodePriAlarmCat', 2, '1', 'Category', NULL),
  (28, '111', 4, 'SensorCategory', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (29, '111', 5, 'AlarmType', 'enum_t', 2, 0, NULL, NULL, 'Alarms', 'CodePriAlarmType', 2, '1', 'AlarmType', NULL),
  (30, '111', 6, 'Device', 'enum_t', 2, 0, NULL, NULL, 'Alarms', 'CodeDeviceNumber', 2, '1', 'Device', NULL),
  (31, '111', 7, 'State', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '02'),
  (32, '111', 8, 'AlarmDate', 'date', 10, 0, NULL, NULL, 'Alarms', 'TimeRecorded', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (33, '112', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (34, '112', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (35, '112', 3, 'Category', 'alarm_category_t', 2, 1, NULL, NULL, 'Alarms', 'CodePriAlarmCat', 2, '1', 'Category', NULL),
  (36, '112', 4, 'SensorCategory', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (37, '112', 5, 'AlarmType', 'enum_t', 2, 0, NULL, NULL, 'Alarms', 'CodePriAlarmType', 2, '1', 'AlarmType', NULL),
  (38, '112', 6, 'Device', 'enum_t', 2, 0, NULL, NULL, 'Alarms', 'CodeDeviceNumber', 2, '1', 'Device', NULL),
  (39, '112', 7, 'State', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '02'),
  (40, '112', 8, 'AlarmDate', 'date', 10, 0, NULL, NULL, 'Alarms', 'TimeRecorded', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (41, '202', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (42, '202', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (43, '202', 3, 'Tank', 'number', 2, 1, NULL, NULL, 'Delivery', 'ObjNo', 2, '1', NULL, NULL),
  (44, '202', 4, 'Product', 'text', 1, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '1'),
  (45, '202', 5, 'Deliveries', 'number', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '0'),
  (46, '202', 6, 'StartDate', 'date', 10, 3, 'Deliveries', 18, 'Delivery', 'StartTime', 2, '1', NULL, NULL),
  (47, '202', 7, 'EndDate', 'date', 10, 0, NULL, NULL, 'Delivery', 'EndTime', 2, '1', NULL, NULL),
  (48, '202', 8, 'ValueCount', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '0A'),
  (49, '202', 9, 'StartGrossVol', 'float', 8, 0, NULL, NULL, 'Delivery', 'StartGrossVol', 2, '1', NULL, NULL),
  (50, '202', 10, 'StartNetVol', 'float', 8, 0, NULL, NULL, 'Delivery', 'StartNetVol', 2, '1', NULL, NULL),
  (51, '202', 11, 'StartWaterHeight', 'float', 8, 0, NULL, NULL, 'Delivery', 'StartWaterHeight', 2, '1', NULL, NULL),
  (52, '202', 12, 'StartTemp', 'float', 8, 0, NULL, NULL, 'Delivery', 'StartTemp', 2, '1', NULL, NULL),
  (53, '202', 13, 'EndGrossVol', 'float', 8, 0, NULL, NULL, 'Delivery', 'EndGrossVol', 2, '1', NULL, NULL),
  (54, '202', 14, 'EndNetVol', 'float', 8, 0, NULL, NULL, 'Delivery', 'EndNetVol', 2, '1', NULL, NULL),
  (55, '202', 15, 'EndWaterHeight', 'float', 8, 0, NULL, NULL, 'Delivery', 'EndWaterHeight', 2, '1', NULL, NULL),
  (56, '202', 16, 'EndTemp', 'float', 8, 0, NULL, NULL, 'Delivery', 'EndTemp', 2, '1', NULL, NULL),
  (57, '202', 17, 'StartHeight', 'float', 8, 0, NULL, NULL, 'Delivery', 'StartHeight', 2, '1', NULL, NULL),
  (58, '202', 18, 'EndHeight', 'float', 8, 0, NULL, NULL, 'Delivery', 'EndHeight', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (59, '20B', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (60, '20B', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (61, '20B', 3, 'Tank', 'number', 2, 1, NULL, NULL, 'Delivery', 'ObjNo', 2, '1', NULL, NULL),
  (62, '20B', 4, 'Deliveries', 'number', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '0'),
  (63, '20B', 5, 'StartDate', 'date', 10, 3, 'Deliveries', 11, 'Delivery', 'StartTime', 2, '1', NULL, NULL),
  (64, '20B', 6, 'EndDate', 'date', 10, 0, NULL, NULL, 'Delivery', 'EndTime', 2, '1', NULL, NULL),
  (65, '20B', 7, 'ValueCount', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '04'),
  (66, '20B', 8, 'StartGrossVol', 'float', 8, 0, NULL, NULL, 'Delivery', 'StartGrossVol', 2, '1', NULL, NULL),
  (67, '20B', 9, 'EndGrossVol', 'float', 8, 0, NULL, NULL, 'Delivery', 'EndGrossVol', 2, '1', NULL, NULL),
  (68, '20B', 10, 'GrossDelivered', 'float', 8, 0, NULL, NULL, 'Delivery', 'GrossDelivered', 2, '1', NULL, NULL),
  (69, '20B', 11, 'NetDelivered', 'float', 8, 0, NULL, NULL, 'Delivery', 'NetDelivered', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (70, '207', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (71, '207', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (72, '207', 3, 'Tank', 'number', 2, 1, NULL, NULL, 'TankLeak', 'ObjNo', 2, '1', NULL, NULL),
  (73, '207', 4, 'Tests', 'hex', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '0'),
  (74, '207', 5, 'FirstCode', 'number', 2, 3, 'Tests', 11, 'TankLeak', 'ATLLeakReportType', 2, '1', NULL, NULL),
  (75, '207', 6, 'SecondCode', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (76, '207', 7, 'ThirdCode', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (77, '207', 8, 'TestDate', 'date', 10, 0, NULL, NULL, 'TankLeak', 'StartTime', 2, '1', NULL, NULL),
  (78, '207', 9, 'Duration', 'float', 8, 0, NULL, NULL, 'TankLeak', 'ATLLeakTestDurInHrs', 2, '1', NULL, NULL),
  (79, '207', 10, 'Volume', 'float', 8, 0, NULL, NULL, 'TankLeak', 'EndGrossVol', 2, '1', NULL, NULL),
  (80, '207', 11, 'PercentFull', 'float', 8, 0, NULL, NULL, 'TankLeak', 'ATLLeakTestPOfFVol', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (81, '301', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (82, '301', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (83, '301', 3, 'Sensor', 'number', 2, 1, NULL, NULL, 'LiquidSensorStatus', 'ObjNo', 2, '1', NULL, NULL),
  (84, '301', 4, 'SensorStatus', 'hex', 4, 0, NULL, NULL, 'LiquidSensorStatus', 'Status', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (85, '306', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (86, '306', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (87, '306', 3, 'Sensor', 'number', 2, 1, NULL, NULL, 'VaporSensorStatus', 'ObjNo', 2, '1', NULL, NULL),
  (88, '306', 4, 'SensorStatus', 'hex', 4, 0, NULL, NULL, 'VaporSensorStatus', 'Status', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (89, '311', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (90, '311', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (91, '311', 3, 'Sensor', 'number', 2, 1, NULL, NULL, 'GWSensorStatus', 'ObjNo', 2, '1', NULL, NULL),
  (92, '311', 4, 'SensorStatus', 'hex', 4, 0, NULL, NULL, 'GWSensorStatus', 'Status', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (93, '341', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (94, '341', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (95, '341', 3, 'Sensor', 'number', 2, 1, NULL, NULL, 'TypeASensorStatus', 'ObjNo', 2, '1', NULL, NULL),
  (96, '341', 4, 'SensorStatus', 'hex', 4, 0, NULL, NULL, 'TypeASensorStatus', 'Status', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (97, '346', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (98, '346', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (99, '346', 3, 'Sensor', 'number', 2, 1, NULL, NULL, 'TypeBSensorStatus', 'ObjNo', 2, '1', NULL, NULL),
  (100, '346', 4, 'SensorStatus', 'hex', 4, 0, NULL, NULL, 'TypeBSensorStatus', 'Status', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (101, '373', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (102, '373', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (103, '373', 3, 'Line', 'number', 2, 1, NULL, NULL, 'LineLeaks', 'ObjNo', 2, '1', NULL, NULL),
  (104, '373', 4, 'TestDate', 'date', 10, 0, NULL, NULL, 'LineLeaks', 'EndTime', 2, '1', NULL, NULL),
  (105, '373', 5, 'TestStatus', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '01'),
  (106, '373', 6, 'TestSpare', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (107, '373', 7, 'Spare1', 'text', 4, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '0000'),
  (108, '373', 8, 'Spare2', 'text', 4, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '0000'),
  (109, '373', 9, 'CountP', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (110, '373', 10, 'CountQ', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00');
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (111, 'C0700', 1, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (112, 'C0700', 2, 'Product', 'number', 2, 1, NULL, NULL, 'Reconciliation', 'ObjNo', 2, '1', NULL, NULL),
  (113, 'C0700', 3, 'TankCount', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '01'),
  (114, 'C0700', 4, 'Tank', 'number', 2, 0, NULL, NULL, 'Reconciliation', 'ObjNo', 2, '1', NULL, NULL),
  (115, 'C0700', 5, 'Periods', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '01'),
  (116, 'C0700', 6, 'OpeningDate', 'date', 10, 0, NULL, NULL, 'Reconciliation', 'StartTime', 2, '1', NULL, NULL),
  (117, 'C0700', 7, 'ClosingDate', 'date', 10, 0, NULL, NULL, 'Reconciliation', 'EndTime', 2, '1', NULL, NULL),
  (118, 'C0700', 8, 'ValueCount', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '08'),
  (119, 'C0700', 9, 'StartVolNet', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'StartVolNet', 2, '1', NULL, NULL),
  (120, 'C0700', 10, 'DeliveredNet', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'DeliveredNet', 2, '1', NULL, NULL),
  (121, 'C0700', 11, 'DispensedNet', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'DispensedNet', 2, '1', NULL, NULL),
  (122, 'C0700', 12, 'ARManualAdjustments', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'ARManualAdjustments', 2, '1', NULL, NULL),
  (123, 'C0700', 13, 'ARCalculatedInventoryVol', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'ARCalculatedInventoryVol', 2, '1', NULL, NULL),
  (124, 'C0700', 14, 'EndVolNet', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'EndVolNet', 2, '1', NULL, NULL),
  (125, 'C0700', 15, 'EndWater', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'EndWater', 2, '1', NULL, NULL),
  (126, 'C0700', 16, 'ARVarianceOverPeriod', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'ARVarianceOverPeriod', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (127, 'C0701', 1, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (128, 'C0701', 2, 'Product', 'number', 2, 1, NULL, NULL, 'Reconciliation', 'ObjNo', 2, '1', NULL, NULL),
  (129, 'C0701', 3, 'TankCount', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '01'),
  (130, 'C0701', 4, 'Tank', 'number', 2, 0, NULL, NULL, 'Reconciliation', 'ObjNo', 2, '1', NULL, NULL),
  (131, 'C0701', 5, 'Periods', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '01'),
  (132, 'C0701', 6, 'OpeningDate', 'date', 10, 0, NULL, NULL, 'Reconciliation', 'StartTime', 2, '1', NULL, NULL),
  (133, 'C0701', 7, 'ClosingDate', 'date', 10, 0, NULL, NULL, 'Reconciliation', 'EndTime', 2, '1', NULL, NULL),
  (134, 'C0701', 8, 'ValueCount', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '08'),
  (135, 'C0701', 9, 'StartVolNet', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'StartVolNet', 2, '1', NULL, NULL),
  (136, 'C0701', 10, 'DeliveredNet', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'DeliveredNet', 2, '1', NULL, NULL),
  (137, 'C0701', 11, 'DispensedNet', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'DispensedNet', 2, '1', NULL, NULL),
  (138, 'C0701', 12, 'ARManualAdjustments', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'ARManualAdjustments', 2, '1', NULL, NULL),
  (139, 'C0701', 13, 'ARCalculatedInventoryVol', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'ARCalculatedInventoryVol', 2, '1', NULL, NULL),
  (140, 'C0701', 14, 'EndVolNet', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'EndVolNet', 2, '1', NULL, NULL),
  (141, 'C0701', 15, 'EndWater', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'EndWater', 2, '1', NULL, NULL),
  (142, 'C0701', 16, 'ARVarianceOverPeriod', 'float', 8, 0, NULL, NULL, 'Reconciliation', 'ARVarianceOverPeriod', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (143, '50301', 1, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (144, '50301', 2, 'Header', 'text', 20, 0, NULL, NULL, 'PrintHeader', 'Header1', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (145, '50302', 1, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (146, '50302', 2, 'Header', 'text', 20, 0, NULL, NULL, 'PrintHeader', 'Header2', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (147, '50303', 1, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (148, '50303', 2, 'Header', 'text', 20, 0, NULL, NULL, 'PrintHeader', 'Header3', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (149, '50304', 1, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (150, '50304', 2, 'Header', 'text', 20, 0, NULL, NULL, 'PrintHeader', 'Header4', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (151, '601', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (152, '601', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (153, '601', 3, 'Tank', 'number', 2, 1, NULL, NULL, 'TankConfiguration', 'ObjNo', 2, '1', NULL, NULL),
  (154, '601', 4, 'InUse', 'text', 1, 0, NULL, NULL, 'TankConfiguration', 'Config', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (155, '602', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (156, '602', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (157, '602', 3, 'Tank', 'number', 2, 1, NULL, NULL, 'ProductLabel', 'ObjNo', 2, '1', NULL, NULL),
  (158, '602', 4, 'Label', 'text', 20, 0, NULL, NULL, 'ProductLabel', 'Label', 2, '1', NULL, NULL);
INSERT OR IGNORE INTO [ZtFieldDef] ([ID], [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType],
  [UsesControlFieldNamed], [LastFieldIndex], [ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField],
  [DefaultValue]) VALUES
  (159, '607', 1, 'Item', 'text', 2, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, '00'),
  (160, '607', 2, 'ReplyDate', 'date', 10, 0, NULL, NULL, NULL, NULL, 2, '1', NULL, 'Now'),
  (161, '607', 3, 'Tank', 'number', 2, 1, NULL, NULL, 'TankDiameter', 'ObjNo', 2, '1', NULL, NULL),
  (162, '607', 4, 'Diameter', 'float', 8, 0, NULL, NULL, 'TankDiameter', 'Diameter', 2, '1', NULL, NULL);

-- ---------------------------------------------------------------- shipped rows: QV stations

-- The QV configuration image of version 12 (packets 1-6 and the per-tank packet 64; packet 1
-- also as version 255, the version an image is read with until packet 1 gave its own),
-- the station tables of each archive type (ArchiveDef kinds 201-205 of StatDefNo 2, version 12)
-- and the station's alarm codes and device names (CodeDef).
INSERT OR IGNORE INTO [QVColumnsDef] ([ID], [PacketNumber], [StartVersion], [EndVersion], [Offset], [BitOffset], [FieldType], [FieldLength], [KeyFirstValue], [KeyLastValue], [TableName], [FieldName]) VALUES
  (1, 1, 12, 12, 0, NULL, '#', 2, NULL, NULL, NULL, NULL),
  (2, 1, 12, 12, 0, NULL, 'I', 1, NULL, NULL, 'Stations', 'Version'),
  (3, 2, 12, 12, 0, NULL, '#', 11, NULL, NULL, NULL, NULL),
  (4, 2, 12, 12, 0, NULL, 'I', 1, NULL, NULL, 'StationQVSetup', 'TankActive'),
  (5, 2, 12, 12, 1, NULL, 'I', 1, NULL, NULL, 'StationQVSetup', 'TankConfig'),
  (6, 2, 12, 12, 2, 0, 'L', 1, NULL, NULL, 'Stations', 'AutoDaylightSavings'),
  (7, 2, 12, 12, 2, 1, 'L', 1, NULL, NULL, 'Discard', 'Spare'),
  (8, 2, 12, 12, 3, NULL, 'F', 4, NULL, NULL, 'StationQVSetup', 'CutoffPFLeakRate'),
  (9, 2, 12, 12, 7, NULL, 'I', 1, NULL, NULL, 'Discard', 'Filler'),
  (10, 3, 12, 12, 0, NULL, '#', 83, NULL, NULL, NULL, NULL),
  (11, 3, 12, 12, 0, NULL, 'A', 20, NULL, NULL, 'Stations', 'Desc1'),
  (12, 3, 12, 12, 20, NULL, 'A', 20, NULL, NULL, 'Stations', 'Desc2'),
  (13, 3, 12, 12, 40, NULL, 'A', 20, NULL, NULL, 'Stations', 'Desc3'),
  (14, 3, 12, 12, 60, NULL, 'A', 20, NULL, NULL, 'Stations', 'Desc4'),
  (15, 4, 12, 12, 0, NULL, '#', 13, NULL, NULL, NULL, NULL),
  (16, 4, 12, 12, 0, NULL, 'I', 1, NULL, NULL, 'Stations', 'DSStartMonth'),
  (17, 4, 12, 12, 1, NULL, 'I', 1, NULL, NULL, 'Stations', 'DSStartWeek'),
  (18, 4, 12, 12, 2, NULL, 'I', 1, NULL, NULL, 'Stations', 'DSStartDay'),
  (19, 4, 12, 12, 3, NULL, 'H', 2, NULL, NULL, 'Stations', 'DSStartTime'),
  (20, 4, 12, 12, 5, NULL, 'I', 1, NULL, NULL, 'Stations', 'DSEndMonth'),
  (21, 4, 12, 12, 6, NULL, 'I', 1, NULL, NULL, 'Stations', 'DSEndWeek'),
  (22, 4, 12, 12, 7, NULL, 'I', 1, NULL, NULL, 'Stations', 'DSEndDay'),
  (23, 4, 12, 12, 8, NULL, 'H', 2, NULL, NULL, 'Stations', 'DSEndTime'),
  (24, 5, 12, 12, 0, NULL, '#', 63, NULL, NULL, NULL, NULL),
  (25, 5, 12, 12, 0, NULL, '*', 60, 0, 4, 'QVFuelNames', 'FuelNo'),
  (26, 5, 12, 12, 0, NULL, 'A', 12, NULL, NULL, 'QVFuelNames', 'FuelName'),
  (27, 6, 12, 12, 0, NULL, '#', 11, NULL, NULL, NULL, NULL),
  (28, 6, 12, 12, 0, NULL, '*', 8, 1, 8, 'QVSib', 'Sensor'),
  (29, 6, 12, 12, 0, NULL, 'I', 1, NULL, NULL, 'QVSib', 'SensorTypeCode'),
  (30, 64, 12, 12, 0, NULL, '#', 23, NULL, NULL, NULL, NULL),
  (31, 64, 12, 12, 0, NULL, 'I', 1, NULL, NULL, 'QVTankConfig', 'TankNumber'),
  (32, 64, 12, 12, 1, NULL, 'F', 4, NULL, NULL, 'QVTankConfig', 'TankDiameter'),
  (33, 64, 12, 12, 5, NULL, 'F', 4, NULL, NULL, 'QVTankConfig', 'TankVolume'),
  (34, 64, 12, 12, 9, NULL, 'I', 1, NULL, NULL, 'QVTankConfig', 'TankFuelType'),
  (35, 64, 12, 12, 10, NULL, 'I', 1, NULL, NULL, 'QVTankConfig', 'OverFillPercent'),
  (36, 64, 12, 12, 11, NULL, 'F', 4, NULL, NULL, 'QVTankConfig', 'ProductLowThreshold'),
  (37, 64, 12, 12, 15, NULL, 'F', 4, NULL, NULL, 'QVTankConfig', 'TankMaxWater'),
  (38, 64, 12, 12, 19, NULL, 'A', 1, NULL, NULL, 'QVTankConfig', 'ManifoldGroupTank'),
  (39, 1, 255, 255, 0, NULL, '#', 2, NULL, NULL, NULL, NULL),
  (40, 1, 255, 255, 0, NULL, 'I', 1, NULL, NULL, 'Stations', 'Version');
INSERT OR IGNORE INTO [ArchiveDef] ([ArchiveDefNo], [StatDefNo], [Version], [ArchiveType], [ArchiveTable]) VALUES
  (201, 2, '12', 'Alarm', 'Alarms'),
  (202, 2, '12', 'Delivery', 'Delivery'),
  (203, 2, '12', 'Tank Leaks', 'TankLeak'),
  (204, 2, '12', 'Line Leaks', 'LineLeaks'),
  (205, 2, '12', 'Reconciliation', 'Reconciliation');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (2001, 201, 'ALARMHIST', 'Key1', '<Tank>', 0),
  (2002, 201, 'ALARMHIST', 'vCODE', 'CodeDefNo', 0),
  (2003, 202, 'DELIV', 'Key1', '<Tank>', 0),
  (2004, 202, 'DELIV', 'tSTART', 'StartTime', 0),
  (2005, 202, 'DELIV', 'tEND', 'EndTime', 0),
  (2006, 202, 'DELIV', 'vST_GRS', 'StartGrossVol', 0),
  (2007, 202, 'DELIV', 'vEND_GRS', 'EndGrossVol', 0),
  (2008, 202, 'DELIV', 'vST_NET', 'StartNetVol', 0),
  (2009, 202, 'DELIV', 'vEND_NET', 'EndNetVol', 0),
  (2010, 202, 'DELIV', 'vST_HT', 'StartHeight', 0),
  (2011, 202, 'DELIV', 'vEND_HT', 'EndHeight', 0),
  (2012, 202, 'DELIV', 'vST_TMP', 'StartTemp', 0),
  (2013, 202, 'DELIV', 'vEND_TMP', 'EndTemp', 0),
  (2014, 203, 'LEAKS', 'Key1', '<Tank>', 0),
  (2015, 203, 'LEAKS', 'tSTART', 'StartTime', 0),
  (2016, 203, 'LEAKS', 'tEND', 'EndTime', 0),
  (2017, 203, 'LEAKS', 'vLK_RATE', 'LeakRate', 0),
  (2018, 203, 'LEAKS', 'vGROSS', 'GrossVol', 0),
  (2019, 204, 'LINES', 'Key1', '<Line>', 0),
  (2020, 204, 'LINES', 'tSTART', 'StartTime', 0),
  (2021, 204, 'LINES', 'tEND', 'EndTime', 0),
  (2022, 204, 'LINES', 'vPSI', 'PSI', 0),
  (2023, 204, 'LINES', 'vACCUM', 'Accum', 0),
  (2024, 204, 'LINES', 'vTIMER', 'Timer', 0),
  (2025, 205, 'RECON', 'Key1', '<Tank>', 0),
  (2026, 205, 'RECON', 'tSTART', 'StartTime', 0),
  (2027, 205, 'RECON', 'tEND', 'EndTime', 0),
  (2028, 205, 'RECON', 'vST_GRS', 'StartVolGross', 0),
  (2029, 205, 'RECON', 'vST_NET', 'StartVolNet', 0),
  (2030, 205, 'RECON', 'vDEL_GRS', 'DeliveredGross', 0),
  (2031, 205, 'RECON', 'vDEL_NET', 'DeliveredNet', 0),
  (2032, 205, 'RECON', 'vDSP_GRS', 'DispensedGross', 0),
  (2033, 205, 'RECON', 'vDSP_NET', 'DispensedNet', 0),
  (2034, 205, 'RECON', 'vEND_GRS', 'EndVolGross', 0),
  (2035, 205, 'RECON', 'vEND_NET', 'EndVolNet', 0),
  (2036, 205, 'RECON', 'vEND_WAT', 'EndWater', 0);
INSERT OR IGNORE INTO [CodeDef] ([ID], [ArchiveTable], [QVCode], [CodeString], [CodeDefNo], [Alarm]) VALUES
  (2001, 'Alarms', 1, 'Probe Fail', 501, -1),
  (2002, 'Alarms', 2, 'Overfill', 502, -1),
  (2003, 'Alarms', 3, 'High Water', 503, -1),
  (2004, 'Alarms', 4, 'Product Low', 504, -1),
  (2005, 'Alarms', 5, 'Sensor Alarm', 505, -1),
  (2006, 'Alarms', 6, 'Leak Alarm', 506, -1),
  (2101, NULL, NULL, 'Device1', 601, 0),
  (2102, NULL, NULL, 'Device2', 602, 0),
  (2103, NULL, NULL, 'Device3', 603, 0),
  (2104, NULL, NULL, 'Device4', 604, 0),
  (2105, NULL, NULL, 'Device5', 605, 0),
  (2106, NULL, NULL, 'Device6', 606, 0),
  (2107, NULL, NULL, 'Device7', 607, 0),
  (2108, NULL, NULL, 'Device8', 608, 0),
  (2109, NULL, NULL, 'Device9', 609, 0),
  (2110, NULL, NULL, 'Device10', 610, 0),
  (2111, NULL, NULL, 'Device11', 611, 0),
  (2112, NULL, NULL, 'Device12', 612, 0),
  (2113, NULL, NULL, 'Device13', 613, 0),
  (2114, NULL, NULL, 'Device14', 614, 0),
  (2115, NULL, NULL, 'Device15', 615, 0),
  (2116, NULL, NULL, 'Device16', 616, 0),
  (2117, NULL, NULL, 'Device17', 617, 0),
  (2118, NULL, NULL, 'Device18', 618, 0),
  (2119, NULL, NULL, 'Device19', 619, 0),
  (2120, NULL, NULL, 'Device20', 620, 0),
  (2121, NULL, NULL, 'Device21', 621, 0),
  (2122, NULL, NULL, 'Device22', 622, 0),
  (2123, NULL, NULL, 'Device23', 623, 0),
  (2124, NULL, NULL, 'Device24', 624, 0),
  (2125, NULL, NULL, 'Device25', 625, 0),
  (2126, NULL, NULL, 'Device26', 626, 0),
  (2127, NULL, NULL, 'Device27', 627, 0),
  (2128, NULL, NULL, 'Device28', 628, 0),
  (2129, NULL, NULL, 'Device29', 629, 0),
  (2130, NULL, NULL, 'Device30', 630, 0),
  (2131, NULL, NULL, 'Device31', 631, 0),
  (2132, NULL, NULL, 'Device32', 632, 0);

-- ---------------------------------------------------------------- shipped rows: NRV and Halvix stations

