#pragma once
#include "ErrorReport.h"
#include "SiteSetupRecord.h"
#include <QSet>
#include <QString>

// Copying a site into a new one, and the box-site flags the tree's menus need.
namespace SiteCopy {
// A new site's label as it is stored: the name trimmed, then its first 60 characters.
QString StoredLabel(const QString &name);

struct Copy {
    qint32 siteId = 0;       // the new site; 0 when the copy failed
    SiteSetupRecord source;  // the source's record as copied (Modem Speed set)
    ErrorReport::Failure failure;
};
// Writes the new site as one unit: its [Site Setup] row from the source's record with the label and
// the modem speed (9600 when `currentType` is "E" or "4", else 2400), its [Group Data] row in
// `groupId`, and 32 tank rows with the source's tank colours and graphics style (0 where the source
// has no row). Either all of them are stored or none; no retry. The source id 0 means site 1.
Copy CopySiteRows(qint32 sourceId, qint32 groupId, const QString &name, const QString &currentType);

// The sites that are not removed and are reached through a site box, in one query; empty when the
// query fails.
QSet<qint32> BoxSiteIds();
}
