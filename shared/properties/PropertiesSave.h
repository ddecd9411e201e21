#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <array>

// What the site properties dialog writes back: the site's [Site Setup] row, the looks of its
// active tanks and its polling-queue rows. Every value is bound.
namespace PropertiesSave {
struct Column {
    QString name;
    QVariant value;
};
// Sets the columns of the site's [Site Setup] row in one update. False when the row cannot be
// opened, is missing or the update fails: the failure has been reported and nothing is written.
bool WriteSiteRow(qint32 siteId, const QList<Column> &columns);

struct TankLook {
    qint32 fill = 0, empty = 0, level = 0, text = 0, back = 0;
    int style = 2; // 1 text panel, 2 round tank
};
using TankLooks = std::array<TankLook, 33>; // by tank number, 1..32 used
// Writes the colours and styles of the site's tank rows numbered 1..32 whose [Active Flag] is above
// 0, into the rows and into TankSetupArrays. False when the table could not be opened: nothing was
// written. A row update that fails is reported and the rows after it are left.
bool WriteTankLooks(qint32 siteId, const TankLooks &looks);

// The site's queue rows built again from its collection type (none for type 0 or 1), in one unit:
// a failure keeps the old rows. Rows of other sites are not touched.
bool RebuildSiteQueue(qint32 siteId, qint32 collectionTypeId, const QString &consoleType, bool boxSite,
                      bool setUpCollected);

// Whether the save rebuilds the site's queue rows: a changed collection type of a site whose
// set-up was collected (never the defaults row, site 1), and a box site at every save.
bool QueueRebuildWanted(qint32 siteId, bool rebuildQueue, bool setUpCollected, bool boxSite);
}
