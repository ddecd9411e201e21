-- The communication server's LQT monitor settings (database alias "Trellon2LQT"; one SQLite file
-- stands for the alias's Paradox tables).
-- No triggers and no WITHOUT ROWID tables: the access layer edits rows by rowid.
-- IF NOT EXISTS and OR IGNORE: two programs creating the same new file at once must both succeed.

CREATE TABLE IF NOT EXISTS [LQTCallBack] (
  [StatNo] INTEGER NOT NULL PRIMARY KEY,
  [PhoneNumber] TEXT,
  [CallTime] TEXT,
  [Enabled] INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS [LQTProbeTarget] (
  [StatNo] INTEGER NOT NULL,
  [ObjNo] INTEGER NOT NULL,
  [ProbeTarget] REAL DEFAULT -1,
  PRIMARY KEY ([StatNo], [ObjNo])
);

CREATE TABLE IF NOT EXISTS [PumpConfig] (
  [StatNo] INTEGER NOT NULL,
  [NodeNo] INTEGER NOT NULL,
  [PumpShutdownMinutes] INTEGER DEFAULT 0,
  [PumpShutdownMode] INTEGER DEFAULT 0,
  PRIMARY KEY ([StatNo], [NodeNo])
);
