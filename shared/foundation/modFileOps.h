#pragma once
#include "clsSortedCollection.h"
#include <QString>

// Files on disk. Paths use '/' as the folder separator.
namespace modFileOps {
// True when at least one file (hidden ones included) matches; the name part may hold * and ?;
// folders never match.
bool FileExists(const QString &path);
// The path cut after its last '/' ("/a/b.txt" gives "/a/"); empty when it holds none.
QString GetParentFolder(const QString &path);
// The folder with '/' appended unless it already ends with one.
QString AddBackslash(const QString &folder);
// The matching files in ascending order of creation time: each element's item is a clsKeyedItem
// whose Item is the file name (a TextObject) and whose Key is the time as "yyyyMMddhhmmss".
// `attributes` 0 selects normal files; 2 adds hidden ones. Files created in the same second keep
// their order: the later one gets its key with a suffix that sorts after the plain key.
clsSortedCollection GetSortedFileList(const QString &pattern, int attributes = 0);
}

namespace modINIfile {
// One value of an INI file; `fallback` when the section or key is missing. Values are cut at
// 2047 characters as the original reader's buffer did.
QString ReadINIValue(const QString &section, const QString &key, const QString &fallback, const QString &fileName);
}
