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
  (5021, 501, '41', 'ENDTEMP', 10, 8, 'End temperature', 'real', NULL),
  (5022, 501, '41', 'STARTWATER', 11, 8, 'Start water height', 'real', NULL),
  (5023, 501, '41', 'ENDWATER', 12, 8, 'End water height', 'real', NULL),
  (5024, 501, '41', 'DELIVGROSS', 13, 8, 'Delivered gross volume', 'real', NULL),
  (5025, 501, '41', 'DELIVNET', 14, 8, 'Delivered net volume', 'real', NULL);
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
  (5021, 501, 'Delivery', 'ENDTEMP', 'EndTemp', 0),
  (5022, 501, 'Delivery', 'STARTWATER', 'StartWaterHeight', 0),
  (5023, 501, 'Delivery', 'ENDWATER', 'EndWaterHeight', 0),
  (5024, 501, 'Delivery', 'DELIVGROSS', 'GrossDelivered', 0),
  (5025, 501, 'Delivery', 'DELIVNET', 'NetDelivered', 0);
-- 502: Tank Leaks, StatDefNo 5, model 5000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5026, 502, '42', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5027, 502, '42', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5028, 502, '42', 'ENDGROSS', 3, 8, 'End gross volume', 'real', NULL),
  (5029, 502, '42', 'LEAKRATE', 4, 8, 'Leak rate', 'real', 'AdditionalTankLeaks');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5026, 502, 'TankLeak', 'STARTTIME', 'StartTime', 0),
  (5027, 502, 'TankLeak', 'ENDTIME', 'EndTime', 0),
  (5028, 502, 'TankLeak', 'ENDGROSS', 'EndGrossVol', 0),
  (5029, 502, 'TankLeak', 'LEAKRATE', 'LeakRate', 0);
-- 503: Reconciliation, StatDefNo 5, model 5000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5030, 503, '43', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5031, 503, '43', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5032, 503, '43', 'STARTGROSS', 3, 8, 'Start gross volume', 'real', NULL),
  (5033, 503, '43', 'STARTNET', 4, 8, 'Start net volume', 'real', NULL),
  (5034, 503, '43', 'ENDGROSS', 5, 8, 'End gross volume', 'real', NULL),
  (5035, 503, '43', 'ENDNET', 6, 8, 'End net volume', 'real', NULL),
  (5036, 503, '43', 'DELIVGROSS', 7, 8, 'Delivered gross volume', 'real', NULL),
  (5037, 503, '43', 'DELIVNET', 8, 8, 'Delivered net volume', 'real', NULL),
  (5038, 503, '43', 'DISPGROSS', 9, 8, 'Dispensed gross volume', 'real', NULL),
  (5039, 503, '43', 'DISPNET', 10, 8, 'Dispensed net volume', 'real', NULL),
  (5040, 503, '43', 'STARTHEIGHT', 11, 8, 'Start height', 'real', NULL),
  (5041, 503, '43', 'ENDHEIGHT', 12, 8, 'End height', 'real', NULL),
  (5042, 503, '43', 'STARTTEMP', 13, 8, 'Start temperature', 'real', NULL),
  (5043, 503, '43', 'ENDTEMP', 14, 8, 'End temperature', 'real', NULL),
  (5044, 503, '43', 'STARTWATER', 15, 8, 'Start water height', 'real', 'AdditionalReconciliation');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5030, 503, 'Reconciliation', 'STARTTIME', 'StartTime', 0),
  (5031, 503, 'Reconciliation', 'ENDTIME', 'EndTime', 0),
  (5032, 503, 'Reconciliation', 'STARTGROSS', 'StartVolGross', 0),
  (5033, 503, 'Reconciliation', 'STARTNET', 'StartVolNet', 0),
  (5034, 503, 'Reconciliation', 'ENDGROSS', 'EndVolGross', 0),
  (5035, 503, 'Reconciliation', 'ENDNET', 'EndVolNet', 0),
  (5036, 503, 'Reconciliation', 'DELIVGROSS', 'DeliveredGross', 0),
  (5037, 503, 'Reconciliation', 'DELIVNET', 'DeliveredNet', 0),
  (5038, 503, 'Reconciliation', 'DISPGROSS', 'DispensedGross', 0),
  (5039, 503, 'Reconciliation', 'DISPNET', 'DispensedNet', 0),
  (5040, 503, 'Reconciliation', 'STARTHEIGHT', 'StartHeight', 0),
  (5041, 503, 'Reconciliation', 'ENDHEIGHT', 'EndHeight', 0),
  (5042, 503, 'Reconciliation', 'STARTTEMP', 'StartTemp', 0),
  (5043, 503, 'Reconciliation', 'ENDTEMP', 'EndTemp', 0),
  (5044, 503, 'Reconciliation', 'STARTWATER', 'StartWater', 0);
-- 504: Alarm, StatDefNo 5, model 5000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5045, 504, '44', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5046, 504, '44', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5047, 504, '44', 'CATEGORY', 2, 2, 'Alarm category', 'lookup', NULL),
  (5048, 504, '44', 'TYPE', 3, 2, 'Alarm type', 'lookup', NULL),
  (5049, 504, '44', 'OBJECT', 4, 2, 'Tank or sensor number', 'lookup', NULL),
  (5050, 504, '44', 'STATE', 5, 1, 'Alarm active', 'number', 'AdditionalAlarms');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5045, 504, 'Alarms', 'COUNT', 'NA', 0),
  (5046, 504, 'Alarms', 'TIMEDATE', 'TimeRecorded', 0),
  (5047, 504, 'Alarms', 'CATEGORY', 'CodePriAlarmCat', 0),
  (5048, 504, 'Alarms', 'TYPE', 'CodePriAlarmType', 0),
  (5049, 504, 'Alarms', 'OBJECT', 'CodeDeviceNumber', 0),
  (5050, 504, 'Alarms', 'STATE', 'CurrentAlarm', 0);
-- 505: ActiveAlarm, StatDefNo 5, model 5000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5051, 505, '45', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5052, 505, '45', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5053, 505, '45', 'CATEGORY', 2, 2, 'Alarm category', 'lookup', NULL),
  (5054, 505, '45', 'TYPE', 3, 2, 'Alarm type', 'lookup', NULL),
  (5055, 505, '45', 'OBJECT', 4, 2, 'Tank or sensor number', 'lookup', NULL),
  (5056, 505, '45', 'STATE', 5, 1, 'Alarm active', 'number', 'AdditionalAlarms');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5051, 505, 'Alarms', 'COUNT', 'NA', 0),
  (5052, 505, 'Alarms', 'TIMEDATE', 'TimeRecorded', 0),
  (5053, 505, 'Alarms', 'CATEGORY', 'CodePriAlarmCat', 0),
  (5054, 505, 'Alarms', 'TYPE', 'CodePriAlarmType', 0),
  (5055, 505, 'Alarms', 'OBJECT', 'CodeDeviceNumber', 0),
  (5056, 505, 'Alarms', 'STATE', 'CurrentAlarm', 0);
-- 510: Tank Snapshot, StatDefNo 5, model 9000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5057, 510, '40', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5058, 510, '40', 'GROSS', 2, 8, 'Gross volume', 'real', NULL),
  (5059, 510, '40', 'NET', 3, 8, 'Net volume', 'real', NULL),
  (5060, 510, '40', 'ULLAGE', 4, 8, 'Ullage', 'real', NULL),
  (5061, 510, '40', 'HEIGHT', 5, 8, 'Product height', 'real', NULL),
  (5062, 510, '40', 'WATER', 6, 8, 'Water height', 'real', NULL),
  (5063, 510, '40', 'TEMP', 7, 8, 'Temperature', 'real', NULL),
  (5064, 510, '40', 'WATERVOL', 8, 8, 'Water volume', 'real', NULL),
  (5065, 510, '40', 'OVERFILL', 9, 1, 'Overfill alarm', 'number', NULL),
  (5066, 510, '40', 'LOWPRODUCT', 10, 1, 'Low product alarm', 'number', NULL),
  (5067, 510, '40', 'HIGHWATER', 11, 1, 'High water alarm', 'number', NULL);
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5057, 510, 'TankSnapshot', 'TIMEDATE', 'TimeRecorded', 0),
  (5058, 510, 'TankSnapshot', 'GROSS', 'GrossVol', 0),
  (5059, 510, 'TankSnapshot', 'NET', 'NetVol', 0),
  (5060, 510, 'TankSnapshot', 'ULLAGE', 'Ullage', 0),
  (5061, 510, 'TankSnapshot', 'HEIGHT', 'Height', 0),
  (5062, 510, 'TankSnapshot', 'WATER', 'Water', 0),
  (5063, 510, 'TankSnapshot', 'TEMP', 'Temp', 0),
  (5064, 510, 'TankSnapshot', 'WATERVOL', 'WaterVol', 0),
  (5065, 510, 'TankSnapshot', 'OVERFILL', 'OverfillAlarm', 0),
  (5066, 510, 'TankSnapshot', 'LOWPRODUCT', 'ProductLowAlarm', 0),
  (5067, 510, 'TankSnapshot', 'HIGHWATER', 'HighWaterAlarm', 0);
-- 511: Delivery, StatDefNo 5, model 9000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5068, 511, '41', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5069, 511, '41', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5070, 511, '41', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5071, 511, '41', 'STARTGROSS', 3, 8, 'Start gross volume', 'real', NULL),
  (5072, 511, '41', 'ENDGROSS', 4, 8, 'End gross volume', 'real', NULL),
  (5073, 511, '41', 'STARTNET', 5, 8, 'Start net volume', 'real', NULL),
  (5074, 511, '41', 'ENDNET', 6, 8, 'End net volume', 'real', NULL),
  (5075, 511, '41', 'STARTHEIGHT', 7, 8, 'Start height', 'real', NULL),
  (5076, 511, '41', 'ENDHEIGHT', 8, 8, 'End height', 'real', NULL),
  (5077, 511, '41', 'STARTTEMP', 9, 8, 'Start temperature', 'real', NULL),
  (5078, 511, '41', 'ENDTEMP', 10, 8, 'End temperature', 'real', NULL),
  (5079, 511, '41', 'STARTWATER', 11, 8, 'Start water height', 'real', NULL),
  (5080, 511, '41', 'ENDWATER', 12, 8, 'End water height', 'real', NULL),
  (5081, 511, '41', 'DELIVGROSS', 13, 8, 'Delivered gross volume', 'real', NULL),
  (5082, 511, '41', 'DELIVNET', 14, 8, 'Delivered net volume', 'real', NULL);
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5068, 511, 'Delivery', 'COUNT', 'NA', 0),
  (5069, 511, 'Delivery', 'STARTTIME', 'StartTime', 0),
  (5070, 511, 'Delivery', 'ENDTIME', 'EndTime', 0),
  (5071, 511, 'Delivery', 'STARTGROSS', 'StartGrossVol', 0),
  (5072, 511, 'Delivery', 'ENDGROSS', 'EndGrossVol', 0),
  (5073, 511, 'Delivery', 'STARTNET', 'StartNetVol', 0),
  (5074, 511, 'Delivery', 'ENDNET', 'EndNetVol', 0),
  (5075, 511, 'Delivery', 'STARTHEIGHT', 'StartHeight', 0),
  (5076, 511, 'Delivery', 'ENDHEIGHT', 'EndHeight', 0),
  (5077, 511, 'Delivery', 'STARTTEMP', 'StartTemp', 0),
  (5078, 511, 'Delivery', 'ENDTEMP', 'EndTemp', 0),
  (5079, 511, 'Delivery', 'STARTWATER', 'StartWaterHeight', 0),
  (5080, 511, 'Delivery', 'ENDWATER', 'EndWaterHeight', 0),
  (5081, 511, 'Delivery', 'DELIVGROSS', 'GrossDelivered', 0),
  (5082, 511, 'Delivery', 'DELIVNET', 'NetDelivered', 0);
-- 512: Tank Leaks, StatDefNo 5, model 9000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5083, 512, '42', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5084, 512, '42', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5085, 512, '42', 'ENDGROSS', 3, 8, 'End gross volume', 'real', NULL),
  (5086, 512, '42', 'LEAKRATE', 4, 8, 'Leak rate', 'real', 'AdditionalTankLeaks');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5083, 512, 'TankLeak', 'STARTTIME', 'StartTime', 0),
  (5084, 512, 'TankLeak', 'ENDTIME', 'EndTime', 0),
  (5085, 512, 'TankLeak', 'ENDGROSS', 'EndGrossVol', 0),
  (5086, 512, 'TankLeak', 'LEAKRATE', 'LeakRate', 0);
-- 513: Reconciliation, StatDefNo 5, model 9000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5087, 513, '43', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5088, 513, '43', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5089, 513, '43', 'STARTGROSS', 3, 8, 'Start gross volume', 'real', NULL),
  (5090, 513, '43', 'STARTNET', 4, 8, 'Start net volume', 'real', NULL),
  (5091, 513, '43', 'ENDGROSS', 5, 8, 'End gross volume', 'real', NULL),
  (5092, 513, '43', 'ENDNET', 6, 8, 'End net volume', 'real', NULL),
  (5093, 513, '43', 'DELIVGROSS', 7, 8, 'Delivered gross volume', 'real', NULL),
  (5094, 513, '43', 'DELIVNET', 8, 8, 'Delivered net volume', 'real', NULL),
  (5095, 513, '43', 'DISPGROSS', 9, 8, 'Dispensed gross volume', 'real', NULL),
  (5096, 513, '43', 'DISPNET', 10, 8, 'Dispensed net volume', 'real', NULL),
  (5097, 513, '43', 'STARTHEIGHT', 11, 8, 'Start height', 'real', NULL),
  (5098, 513, '43', 'ENDHEIGHT', 12, 8, 'End height', 'real', NULL),
  (5099, 513, '43', 'STARTTEMP', 13, 8, 'Start temperature', 'real', NULL),
  (5100, 513, '43', 'ENDTEMP', 14, 8, 'End temperature', 'real', NULL),
  (5101, 513, '43', 'STARTWATER', 15, 8, 'Start water height', 'real', 'AdditionalReconciliation');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5087, 513, 'Reconciliation', 'STARTTIME', 'StartTime', 0),
  (5088, 513, 'Reconciliation', 'ENDTIME', 'EndTime', 0),
  (5089, 513, 'Reconciliation', 'STARTGROSS', 'StartVolGross', 0),
  (5090, 513, 'Reconciliation', 'STARTNET', 'StartVolNet', 0),
  (5091, 513, 'Reconciliation', 'ENDGROSS', 'EndVolGross', 0),
  (5092, 513, 'Reconciliation', 'ENDNET', 'EndVolNet', 0),
  (5093, 513, 'Reconciliation', 'DELIVGROSS', 'DeliveredGross', 0),
  (5094, 513, 'Reconciliation', 'DELIVNET', 'DeliveredNet', 0),
  (5095, 513, 'Reconciliation', 'DISPGROSS', 'DispensedGross', 0),
  (5096, 513, 'Reconciliation', 'DISPNET', 'DispensedNet', 0),
  (5097, 513, 'Reconciliation', 'STARTHEIGHT', 'StartHeight', 0),
  (5098, 513, 'Reconciliation', 'ENDHEIGHT', 'EndHeight', 0),
  (5099, 513, 'Reconciliation', 'STARTTEMP', 'StartTemp', 0),
  (5100, 513, 'Reconciliation', 'ENDTEMP', 'EndTemp', 0),
  (5101, 513, 'Reconciliation', 'STARTWATER', 'StartWater', 0);
-- 514: Alarm, StatDefNo 5, model 9000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5102, 514, '44', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5103, 514, '44', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5104, 514, '44', 'CATEGORY', 2, 2, 'Alarm category', 'lookup', NULL),
  (5105, 514, '44', 'TYPE', 3, 2, 'Alarm type', 'lookup', NULL),
  (5106, 514, '44', 'OBJECT', 4, 2, 'Tank or sensor number', 'lookup', NULL),
  (5107, 514, '44', 'STATE', 5, 1, 'Alarm active', 'number', 'AdditionalAlarms');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5102, 514, 'Alarms', 'COUNT', 'NA', 0),
  (5103, 514, 'Alarms', 'TIMEDATE', 'TimeRecorded', 0),
  (5104, 514, 'Alarms', 'CATEGORY', 'CodePriAlarmCat', 0),
  (5105, 514, 'Alarms', 'TYPE', 'CodePriAlarmType', 0),
  (5106, 514, 'Alarms', 'OBJECT', 'CodeDeviceNumber', 0),
  (5107, 514, 'Alarms', 'STATE', 'CurrentAlarm', 0);
-- 515: ActiveAlarm, StatDefNo 5, model 9000.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5108, 515, '45', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5109, 515, '45', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5110, 515, '45', 'CATEGORY', 2, 2, 'Alarm category', 'lookup', NULL),
  (5111, 515, '45', 'TYPE', 3, 2, 'Alarm type', 'lookup', NULL),
  (5112, 515, '45', 'OBJECT', 4, 2, 'Tank or sensor number', 'lookup', NULL),
  (5113, 515, '45', 'STATE', 5, 1, 'Alarm active', 'number', 'AdditionalAlarms');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5108, 515, 'Alarms', 'COUNT', 'NA', 0),
  (5109, 515, 'Alarms', 'TIMEDATE', 'TimeRecorded', 0),
  (5110, 515, 'Alarms', 'CATEGORY', 'CodePriAlarmCat', 0),
  (5111, 515, 'Alarms', 'TYPE', 'CodePriAlarmType', 0),
  (5112, 515, 'Alarms', 'OBJECT', 'CodeDeviceNumber', 0),
  (5113, 515, 'Alarms', 'STATE', 'CurrentAlarm', 0);
-- 520: Tank Snapshot, StatDefNo 7, model 1001.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5114, 520, '40', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5115, 520, '40', 'GROSS', 2, 8, 'Gross volume', 'real', NULL),
  (5116, 520, '40', 'NET', 3, 8, 'Net volume', 'real', NULL),
  (5117, 520, '40', 'ULLAGE', 4, 8, 'Ullage', 'real', NULL),
  (5118, 520, '40', 'HEIGHT', 5, 8, 'Product height', 'real', NULL),
  (5119, 520, '40', 'WATER', 6, 8, 'Water height', 'real', NULL),
  (5120, 520, '40', 'TEMP', 7, 8, 'Temperature', 'real', NULL),
  (5121, 520, '40', 'WATERVOL', 8, 8, 'Water volume', 'real', NULL),
  (5122, 520, '40', 'OVERFILL', 9, 1, 'Overfill alarm', 'number', NULL),
  (5123, 520, '40', 'LOWPRODUCT', 10, 1, 'Low product alarm', 'number', NULL),
  (5124, 520, '40', 'HIGHWATER', 11, 1, 'High water alarm', 'number', NULL);
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5114, 520, 'TankSnapshot', 'TIMEDATE', 'TimeRecorded', 0),
  (5115, 520, 'TankSnapshot', 'GROSS', 'GrossVol', 0),
  (5116, 520, 'TankSnapshot', 'NET', 'NetVol', 0),
  (5117, 520, 'TankSnapshot', 'ULLAGE', 'Ullage', 0),
  (5118, 520, 'TankSnapshot', 'HEIGHT', 'Height', 0),
  (5119, 520, 'TankSnapshot', 'WATER', 'Water', 0),
  (5120, 520, 'TankSnapshot', 'TEMP', 'Temp', 0),
  (5121, 520, 'TankSnapshot', 'WATERVOL', 'WaterVol', 0),
  (5122, 520, 'TankSnapshot', 'OVERFILL', 'OverfillAlarm', 0),
  (5123, 520, 'TankSnapshot', 'LOWPRODUCT', 'ProductLowAlarm', 0),
  (5124, 520, 'TankSnapshot', 'HIGHWATER', 'HighWaterAlarm', 0);
-- 521: Delivery, StatDefNo 7, model 1001.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5125, 521, '41', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5126, 521, '41', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5127, 521, '41', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5128, 521, '41', 'STARTGROSS', 3, 8, 'Start gross volume', 'real', NULL),
  (5129, 521, '41', 'ENDGROSS', 4, 8, 'End gross volume', 'real', NULL),
  (5130, 521, '41', 'STARTNET', 5, 8, 'Start net volume', 'real', NULL),
  (5131, 521, '41', 'ENDNET', 6, 8, 'End net volume', 'real', NULL),
  (5132, 521, '41', 'STARTHEIGHT', 7, 8, 'Start height', 'real', NULL),
  (5133, 521, '41', 'ENDHEIGHT', 8, 8, 'End height', 'real', NULL),
  (5134, 521, '41', 'STARTTEMP', 9, 8, 'Start temperature', 'real', NULL),
  (5135, 521, '41', 'ENDTEMP', 10, 8, 'End temperature', 'real', NULL),
  (5136, 521, '41', 'STARTWATER', 11, 8, 'Start water height', 'real', NULL),
  (5137, 521, '41', 'ENDWATER', 12, 8, 'End water height', 'real', NULL),
  (5138, 521, '41', 'DELIVGROSS', 13, 8, 'Delivered gross volume', 'real', NULL),
  (5139, 521, '41', 'DELIVNET', 14, 8, 'Delivered net volume', 'real', NULL);
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5125, 521, 'Delivery', 'COUNT', 'NA', 0),
  (5126, 521, 'Delivery', 'STARTTIME', 'StartTime', 0),
  (5127, 521, 'Delivery', 'ENDTIME', 'EndTime', 0),
  (5128, 521, 'Delivery', 'STARTGROSS', 'StartGrossVol', 0),
  (5129, 521, 'Delivery', 'ENDGROSS', 'EndGrossVol', 0),
  (5130, 521, 'Delivery', 'STARTNET', 'StartNetVol', 0),
  (5131, 521, 'Delivery', 'ENDNET', 'EndNetVol', 0),
  (5132, 521, 'Delivery', 'STARTHEIGHT', 'StartHeight', 0),
  (5133, 521, 'Delivery', 'ENDHEIGHT', 'EndHeight', 0),
  (5134, 521, 'Delivery', 'STARTTEMP', 'StartTemp', 0),
  (5135, 521, 'Delivery', 'ENDTEMP', 'EndTemp', 0),
  (5136, 521, 'Delivery', 'STARTWATER', 'StartWaterHeight', 0),
  (5137, 521, 'Delivery', 'ENDWATER', 'EndWaterHeight', 0),
  (5138, 521, 'Delivery', 'DELIVGROSS', 'GrossDelivered', 0),
  (5139, 521, 'Delivery', 'DELIVNET', 'NetDelivered', 0);
-- 522: Tank Leaks, StatDefNo 7, model 1001.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5140, 522, '42', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5141, 522, '42', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5142, 522, '42', 'ENDGROSS', 3, 8, 'End gross volume', 'real', NULL),
  (5143, 522, '42', 'LEAKRATE', 4, 8, 'Leak rate', 'real', 'AdditionalTankLeaks');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5140, 522, 'TankLeak', 'STARTTIME', 'StartTime', 0),
  (5141, 522, 'TankLeak', 'ENDTIME', 'EndTime', 0),
  (5142, 522, 'TankLeak', 'ENDGROSS', 'EndGrossVol', 0),
  (5143, 522, 'TankLeak', 'LEAKRATE', 'LeakRate', 0);
-- 523: Reconciliation, StatDefNo 7, model 1001.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5144, 523, '43', 'STARTTIME', 1, 15, 'Start time', 'timedate', NULL),
  (5145, 523, '43', 'ENDTIME', 2, 15, 'End time', 'timedate', NULL),
  (5146, 523, '43', 'STARTGROSS', 3, 8, 'Start gross volume', 'real', NULL),
  (5147, 523, '43', 'STARTNET', 4, 8, 'Start net volume', 'real', NULL),
  (5148, 523, '43', 'ENDGROSS', 5, 8, 'End gross volume', 'real', NULL),
  (5149, 523, '43', 'ENDNET', 6, 8, 'End net volume', 'real', NULL),
  (5150, 523, '43', 'DELIVGROSS', 7, 8, 'Delivered gross volume', 'real', NULL),
  (5151, 523, '43', 'DELIVNET', 8, 8, 'Delivered net volume', 'real', NULL),
  (5152, 523, '43', 'DISPGROSS', 9, 8, 'Dispensed gross volume', 'real', NULL),
  (5153, 523, '43', 'DISPNET', 10, 8, 'Dispensed net volume', 'real', NULL),
  (5154, 523, '43', 'STARTHEIGHT', 11, 8, 'Start height', 'real', NULL),
  (5155, 523, '43', 'ENDHEIGHT', 12, 8, 'End height', 'real', NULL),
  (5156, 523, '43', 'STARTTEMP', 13, 8, 'Start temperature', 'real', NULL),
  (5157, 523, '43', 'ENDTEMP', 14, 8, 'End temperature', 'real', NULL),
  (5158, 523, '43', 'STARTWATER', 15, 8, 'Start water height', 'real', 'AdditionalReconciliation');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5144, 523, 'Reconciliation', 'STARTTIME', 'StartTime', 0),
  (5145, 523, 'Reconciliation', 'ENDTIME', 'EndTime', 0),
  (5146, 523, 'Reconciliation', 'STARTGROSS', 'StartVolGross', 0),
  (5147, 523, 'Reconciliation', 'STARTNET', 'StartVolNet', 0),
  (5148, 523, 'Reconciliation', 'ENDGROSS', 'EndVolGross', 0),
  (5149, 523, 'Reconciliation', 'ENDNET', 'EndVolNet', 0),
  (5150, 523, 'Reconciliation', 'DELIVGROSS', 'DeliveredGross', 0),
  (5151, 523, 'Reconciliation', 'DELIVNET', 'DeliveredNet', 0),
  (5152, 523, 'Reconciliation', 'DISPGROSS', 'DispensedGross', 0),
  (5153, 523, 'Reconciliation', 'DISPNET', 'DispensedNet', 0),
  (5154, 523, 'Reconciliation', 'STARTHEIGHT', 'StartHeight', 0),
  (5155, 523, 'Reconciliation', 'ENDHEIGHT', 'EndHeight', 0),
  (5156, 523, 'Reconciliation', 'STARTTEMP', 'StartTemp', 0),
  (5157, 523, 'Reconciliation', 'ENDTEMP', 'EndTemp', 0),
  (5158, 523, 'Reconciliation', 'STARTWATER', 'StartWater', 0);
-- 524: Alarm, StatDefNo 7, model 1001.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5159, 524, '44', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5160, 524, '44', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5161, 524, '44', 'CATEGORY', 2, 2, 'Alarm category', 'lookup', NULL),
  (5162, 524, '44', 'TYPE', 3, 2, 'Alarm type', 'lookup', NULL),
  (5163, 524, '44', 'OBJECT', 4, 2, 'Tank or sensor number', 'lookup', NULL),
  (5164, 524, '44', 'STATE', 5, 1, 'Alarm active', 'number', 'AdditionalAlarms');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5159, 524, 'Alarms', 'COUNT', 'NA', 0),
  (5160, 524, 'Alarms', 'TIMEDATE', 'TimeRecorded', 0),
  (5161, 524, 'Alarms', 'CATEGORY', 'CodePriAlarmCat', 0),
  (5162, 524, 'Alarms', 'TYPE', 'CodePriAlarmType', 0),
  (5163, 524, 'Alarms', 'OBJECT', 'CodeDeviceNumber', 0),
  (5164, 524, 'Alarms', 'STATE', 'CurrentAlarm', 0);
-- 525: ActiveAlarm, StatDefNo 7, model 1001.
INSERT OR IGNORE INTO [ArchiveFormatDef] ([ID], [ArchiveDefNo], [Command], [DataField], [FieldNumber], [FieldLength], [FieldName], [FieldType], [ExtraProcessing]) VALUES
  (5165, 525, '45', 'COUNT', 0, 2, 'Number of records', 'count', NULL),
  (5166, 525, '45', 'TIMEDATE', 1, 15, 'Time and date', 'timedate', NULL),
  (5167, 525, '45', 'CATEGORY', 2, 2, 'Alarm category', 'lookup', NULL),
  (5168, 525, '45', 'TYPE', 3, 2, 'Alarm type', 'lookup', NULL),
  (5169, 525, '45', 'OBJECT', 4, 2, 'Tank or sensor number', 'lookup', NULL),
  (5170, 525, '45', 'STATE', 5, 1, 'Alarm active', 'number', 'AdditionalAlarms');
INSERT OR IGNORE INTO [ArchiveFieldDef] ([ID], [ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES
  (5165, 525, 'Alarms', 'COUNT', 'NA', 0),
  (5166, 525, 'Alarms', 'TIMEDATE', 'TimeRecorded', 0),
  (5167, 525, 'Alarms', 'CATEGORY', 'CodePriAlarmCat', 0),
  (5168, 525, 'Alarms', 'TYPE', 'CodePriAlarmType', 0),
  (5169, 525, 'Alarms', 'OBJECT', 'CodeDeviceNumber', 0),
  (5170, 525, 'Alarms', 'STATE', 'CurrentAlarm', 0);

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
