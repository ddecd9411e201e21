-- The communication server's station objects and nodes (database alias "Trellon2"; one SQLite file
-- stands for the alias's Paradox tables). StatNo is 0 in every row the server writes.
-- No triggers and no WITHOUT ROWID tables: the access layer edits rows by rowid.
-- IF NOT EXISTS and OR IGNORE: two programs creating the same new file at once must both succeed.

CREATE TABLE IF NOT EXISTS [NodeDef] (
  [NodeDefNo] INTEGER NOT NULL PRIMARY KEY,
  [StatDefNo] INTEGER NOT NULL DEFAULT 0,
  [GenericType] TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS [ix NodeDef station kind] ON [NodeDef] ([StatDefNo], [GenericType]);

CREATE TABLE IF NOT EXISTS [ObjDef] (
  [ObjDefNo] INTEGER NOT NULL PRIMARY KEY,
  [GenericType] TEXT COLLATE NOCASE,
  [StatDefNo] INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix ObjDef station kind] ON [ObjDef] ([StatDefNo], [GenericType]);

CREATE TABLE IF NOT EXISTS [Nodes] (
  [NodeNo] INTEGER PRIMARY KEY AUTOINCREMENT,
  [StatNo] INTEGER NOT NULL DEFAULT 0,
  [NodeDefNo] INTEGER NOT NULL DEFAULT 0,
  [GroupNo] INTEGER DEFAULT 0,
  [NodeName] TEXT,
  [Enabled] INTEGER DEFAULT 0,
  [Configured] INTEGER DEFAULT 0,
  [AlarmStatus] INTEGER DEFAULT 0,
  [Deleted] INTEGER DEFAULT 0,
  [LastChanged] DATETIME,
  [Permanent] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix Nodes station] ON [Nodes] ([StatNo], [NodeDefNo]);

CREATE TABLE IF NOT EXISTS [Objects] (
  [ObjNo] INTEGER PRIMARY KEY AUTOINCREMENT,
  [StatNo] INTEGER NOT NULL DEFAULT 0,
  [NodeNo] INTEGER NOT NULL DEFAULT 0,
  [Channel] INTEGER NOT NULL DEFAULT 0,
  [ObjDefNo] INTEGER NOT NULL DEFAULT 0,
  [ObjName] TEXT,
  [GroupNo] INTEGER DEFAULT 0,
  [Enabled] INTEGER DEFAULT 0,
  [Configured] INTEGER DEFAULT 0,
  [AlarmStatus] INTEGER DEFAULT 0,
  [AlarmDetail] INTEGER DEFAULT 0,
  [Deleted] INTEGER DEFAULT 0,
  [LastChanged] DATETIME,
  [ReconLink] INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS [ix Objects key] ON [Objects] ([StatNo], [NodeNo], [Channel], [ObjDefNo]);

-- ---------------------------------------------------------------- rows the database ships with

-- Node and object kinds of the LQT monitors (station kind 4) and of the NRV line side (station kind 5).
INSERT OR IGNORE INTO [NodeDef] ([NodeDefNo], [StatDefNo], [GenericType]) VALUES (1, 4, 'Miscellaneous');
INSERT OR IGNORE INTO [NodeDef] ([NodeDefNo], [StatDefNo], [GenericType]) VALUES (2, 4, 'Sensors');
INSERT OR IGNORE INTO [NodeDef] ([NodeDefNo], [StatDefNo], [GenericType]) VALUES (3, 5, 'Miscellaneous');
INSERT OR IGNORE INTO [NodeDef] ([NodeDefNo], [StatDefNo], [GenericType]) VALUES (4, 5, 'Sensors');
INSERT OR IGNORE INTO [ObjDef] ([ObjDefNo], [GenericType], [StatDefNo]) VALUES (1, 'LQT Auto Dial', 4);
INSERT OR IGNORE INTO [ObjDef] ([ObjDefNo], [GenericType], [StatDefNo]) VALUES (2, 'Sensor', 4);
INSERT OR IGNORE INTO [ObjDef] ([ObjDefNo], [GenericType], [StatDefNo]) VALUES (3, 'Line Sensor', 4);
INSERT OR IGNORE INTO [ObjDef] ([ObjDefNo], [GenericType], [StatDefNo]) VALUES (4, 'LQT Auto Dial', 5);
INSERT OR IGNORE INTO [ObjDef] ([ObjDefNo], [GenericType], [StatDefNo]) VALUES (5, 'Sensor', 5);
INSERT OR IGNORE INTO [ObjDef] ([ObjDefNo], [GenericType], [StatDefNo]) VALUES (6, 'Line Sensor', 5);
