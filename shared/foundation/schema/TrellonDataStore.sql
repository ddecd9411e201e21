-- The station data store: the communication server's per-site configuration properties and the
-- archive table and field definitions of its stations. IF NOT EXISTS: two clients creating the
-- store at the same moment must both succeed.

CREATE TABLE IF NOT EXISTS ConfigData (
  SiteID INTEGER NOT NULL,
  ObjectName TEXT NOT NULL COLLATE NOCASE,
  ObjectIndex TEXT NOT NULL COLLATE NOCASE,
  PropertyName TEXT NOT NULL COLLATE NOCASE,
  PropertyValue TEXT,
  PRIMARY KEY (SiteID, ObjectName, ObjectIndex, PropertyName)
);

CREATE TABLE IF NOT EXISTS QVTables (
  SiteID INTEGER NOT NULL,
  TableNumber INTEGER NOT NULL,
  TableName TEXT,
  TableSize INTEGER,
  TimeType INTEGER,
  TPTimeInto REAL,
  TPInterval REAL,
  TableSignature INTEGER,
  LastRecordNo INTEGER,
  PRIMARY KEY (SiteID, TableNumber)
);

CREATE TABLE IF NOT EXISTS QVFields (
  SiteID INTEGER NOT NULL,
  TableNumber INTEGER NOT NULL,
  FieldNumber INTEGER NOT NULL,
  FieldType INTEGER,
  FieldName TEXT,
  PRIMARY KEY (SiteID, TableNumber, FieldNumber)
);
