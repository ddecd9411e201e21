#pragma once
#include "ConversionRun.h"

// The tables of a main-database conversion, in copy order, by the old database's version.
namespace TableList {
// The names the old version gets (a table marked with a version only from that version on,
// compared in single precision).
QStringList tablesFor(float oldVersion);
// Fills `list` with those tables and their fields read from the new database. False at the first
// table whose fields cannot be read (its message shown).
bool BuildTableList(QList<clsTableAttrib> &list, ConversionRun &run);
// The leading number of a [Version] text; 1 when there is none.
float versionFromText(const QString &text);
// The old database's version: 1 for a PC-edition database or when [Ombrix] cannot be read.
float ReadOldVersion(ConversionRun &run);
}
