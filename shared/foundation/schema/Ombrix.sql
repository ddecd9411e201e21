-- The template of the shared database "Ombrix".
-- Column kinds: INTEGER (Long, Integer, Byte, Yes/No as -1/0), REAL (Double, Single, Currency),
-- TEXT (Text, Memo), DATETIME (ISO text 'yyyy-MM-dd HH:mm:ss'), AutoNumber as INTEGER PRIMARY KEY AUTOINCREMENT.

CREATE TABLE [Ombrix] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Version] TEXT
);
