-- Report databases "VacSenst" of the terminal program and "VacSenss" of the site manager: vacuum sensor diagnostics.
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

CREATE TABLE IF NOT EXISTS [Sensor Setup Information] (
  [Sensor ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Site ID] INTEGER NOT NULL DEFAULT 0,
  [Sensor Number] INTEGER DEFAULT 0,
  [Label] TEXT,
  [Type] INTEGER DEFAULT 0,
  [Smart Type] INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS [Vac Sensor Diag Report] (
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
