#pragma once
#include <QString>

// The numbered string table of the suite (one English table).
// Each subsystem keeps its numbers in strings/<name>.tsv: "number<TAB>text", "\n" for a line break.
namespace StringTable {
QString text(int number);
bool contains(int number);
// Numbers defined in more than one file, for the table's own test.
QList<int> duplicates();
}

// The name the window code reads best with.
inline QString LoadResString(int number) { return StringTable::text(number); }
