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

