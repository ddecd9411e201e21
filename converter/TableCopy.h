#pragma once
#include "ConversionRun.h"

// Emptying the listed tables of the new database and copying each from the old one by the old
// table's field names (a new column the old table lacks takes its default; an old column the new
// table lacks stops the run).
namespace TableCopy {
// The DELETE of one listed table: [Site Setup] keeps its defaults row, and for an old version of
// exactly 1.0 [Group Setup Information] keeps groups 1 and 2.
QString emptyStatement(const QString &table, float oldVersion);
// The copy of one table from `oldTable` (the old table's bracketed, qualified name) by `fields`.
QString copyStatement(const clsTableAttrib &fields, const QString &oldTable, float oldVersion);

// False (run failed, message shown) when a table cannot be emptied.
bool EmptyNewTables(const QList<clsTableAttrib> &list, ConversionRun &run);
// False (run failed, message shown) at the first table that cannot be copied.
bool CopyTables(const QList<clsTableAttrib> &list, ConversionRun &run);
}
