-- Report databases "Almhistt" of the terminal program and "Almhists" of the site manager: alarm history.
-- Written by tests/schema/make_report_schemas.py from the template database; do not edit by hand.
-- Report and set-up tables repeat the columns of their main-database tables in the same order.

CREATE TABLE IF NOT EXISTS [Site ID Report] (
  [Site ID] INTEGER NOT NULL,
  [Report ID] INTEGER NOT NULL,
  PRIMARY KEY ([Site ID], [Report ID])
);

CREATE TABLE IF NOT EXISTS [Site Setup] (
  [Site ID] INTEGER PRIMARY KEY,
  [Label] TEXT COLLATE NOCASE,
  [Type] TEXT,
  [Units] TEXT,
  [Software Version] TEXT,
  [Date Format] TEXT,
  [Time Format] TEXT,
  [Security Enabled] INTEGER DEFAULT 0,
  [Connection Type] TEXT,
  [COM Port] TEXT,
  [Modem COM Port] TEXT,
  [Data Speed] INTEGER DEFAULT 0,
  [Modem Speed] INTEGER DEFAULT 0,
  [Data Bits] TEXT,
  [Data Parity] TEXT,
  [Data Stop Bits] TEXT,
  [Dial Tone] INTEGER DEFAULT 0,
  [Data Dial Prefix] TEXT,
  [Data Dial Number] TEXT,
  [Data Dial Postfix] TEXT,
  [Header1] TEXT DEFAULT ' ',
  [Header2] TEXT DEFAULT ' ',
  [Header3] TEXT DEFAULT ' ',
  [Header4] TEXT DEFAULT ' ',
  [DPX Offset] REAL DEFAULT 0,
  [DPX Threshold] REAL DEFAULT 0,
  [TCPAddress] TEXT,
  [TCPPort] INTEGER DEFAULT 10001
);

CREATE TABLE IF NOT EXISTS [Alarm Report] (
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

CREATE TABLE IF NOT EXISTS [Sensor Setup Information] (
  [Sensor ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Sensor Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Type] INTEGER DEFAULT 0,
  [Smart Type] INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS [Line Setup Information] (
  [Line ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Line Leak Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Type] INTEGER DEFAULT 0,
  [Shutdown Rate] INTEGER DEFAULT 0,
  [Manifold] REAL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS [Pump Setup Information] (
  [Pump ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Pump Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Type] INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS [Relay Setup Information] (
  [Relay ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Relay Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Type] INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS [Input Setup Information] (
  [Input ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Input Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Type] INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS [Contact Setup Information] (
  [Contact ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Contact Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Type] INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS [Comm Setup Information] (
  [Comm ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Comm Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Type] INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS [Hoses] (
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Hose ID] INTEGER DEFAULT 0,
  [MFP ID] INTEGER DEFAULT 0,
  [VFP ID] INTEGER DEFAULT 0,
  [AFM ID] INTEGER DEFAULT 0,
  [Hose Label ID] INTEGER DEFAULT 0,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE IF NOT EXISTS [Hose Labels] (
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Hose Label ID] INTEGER DEFAULT 0,
  [Hose Label] TEXT,
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT
);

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
