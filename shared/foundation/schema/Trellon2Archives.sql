-- The communication server's alarm and leak-test history of LQT monitors (database alias
-- "Trellon2Archives"; one SQLite file stands for the alias's Paradox tables).
-- No triggers and no WITHOUT ROWID tables: the access layer edits rows by rowid.
-- IF NOT EXISTS and OR IGNORE: two programs creating the same new file at once must both succeed.

CREATE TABLE IF NOT EXISTS [Alarms] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [StatNo] INTEGER NOT NULL DEFAULT 0,
  [ObjNo] INTEGER NOT NULL DEFAULT 0,
  [TimeRecorded] DATETIME,
  [CurrentAlarm] INTEGER DEFAULT 0,
  [Cleared] INTEGER DEFAULT 0,
  [CodeDefNo] INTEGER DEFAULT 0,
  [FuelName] TEXT,
  [Data] TEXT
);
CREATE INDEX IF NOT EXISTS [ix Alarms object] ON [Alarms] ([ObjNo], [CurrentAlarm]);

CREATE TABLE IF NOT EXISTS [LineLeaks] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [StatNo] INTEGER NOT NULL DEFAULT 0,
  [ObjNo] INTEGER NOT NULL DEFAULT 0,
  [CodeDefNo] INTEGER DEFAULT 0,
  [TimeRecorded] DATETIME,
  [EndTime] DATETIME
);
CREATE INDEX IF NOT EXISTS [ix LineLeaks object] ON [LineLeaks] ([ObjNo], [TimeRecorded]);
