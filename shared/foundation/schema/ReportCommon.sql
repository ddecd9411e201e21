-- The tables every report database starts with: the report's site list and the site copy.
-- Written by tests/schema/make_report_schemas.py from the template database; do not edit by hand.

CREATE TABLE IF NOT EXISTS [Site ID Report] (
  [Site ID] INTEGER NOT NULL,
  [Report ID] INTEGER NOT NULL,
  PRIMARY KEY ([Site ID], [Report ID])
);

CREATE TABLE IF NOT EXISTS [Site Setup] (
  [Site ID] INTEGER NOT NULL,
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
