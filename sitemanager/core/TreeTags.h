#pragma once
#include <QString>

// Node tags of the groups-and-sites tree: "D1" the site defaults, "R2" the root group, "G<id>" a
// group, "S<id>" a site. The kind is the first character, exact case; the number is the rest.
// The small text tests of the polling-queue window live here too.
namespace General {
bool IsSiteTag(const QString &tag);
bool IsGroupTag(const QString &tag);
bool IsRootTag(const QString &tag);
bool IsDefaultTag(const QString &tag);
bool IsActiveText(const QString &text);
bool IsPendingText(const QString &text);
// The first non-zero number read from any start position (blanks, tabs and line feeds skipped
// wherever they stand); 0 when there is none.
double FirstNumberIn(const QString &text);
}

namespace TreeTags {
QString siteTag(qint32 siteId);
QString groupTag(qint32 groupId);
// The number after the kind letter; 0 when the rest is not a number.
qint64 tagNumber(const QString &tag);
}
