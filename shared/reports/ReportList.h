#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// Which report types the report window offers for the consoles in its scope.
namespace ReportList {
// One [Site Setup] row of the scope (Null values as invalid QVariants).
struct SiteRow {
    QString type;
    QVariant massDensity, vac, zsld, dpx;
};

// The class flags of the scope; each only goes from false to true over the rows.
struct Flags {
    bool m1 = false, m1n = false, station = false, qv = false, varrow = false, m2 = false, m8 = false, other = false;
    bool dpx = false, vac = false, zsld = false;
    int massDensity = 0; // MD: 0 none, 1 mass and density, 2 temperature-compensated
};

Flags flagsOf(const QList<SiteRow> &rows);
// The offered report types, in list order.
QList<int> offeredTypes(const Flags &f);

// The [Site Setup] rows of the scope read on the main connection: the site's row for "S", the
// rows of every site placed in the group or below it otherwise. Empty when the query fails.
QList<SiteRow> readScope(const QString &nodeKind, qint32 nodeId);

// The site ids of a group's scope ordered by label, each once; `ok` false when the query failed.
QList<qint32> scopeSites(qint32 groupId, bool *ok = nullptr);
// A comma list of group ids from GetDescendantGroupIds, re-made from its numbers only.
QString numericList(const QString &list);
}
