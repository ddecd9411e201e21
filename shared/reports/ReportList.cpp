/*
 * Works out which report types fit the consoles of a site or group. readScope fetches their set-up
 * rows, flagsOf folds the rows into one set of flags, and offeredTypes turns the flags into the
 * list of types. scopeSites returns the site ids themselves, for a run over a group. Both group
 * queries pass the descendant group ids through numericList before placing them in the SQL text.
 */
#include "ReportList.h"
#include "OmbrixADODB.h"
#include "SiteSEtupADOR.h"
#include <QStringList>

namespace ReportList {
namespace {
bool isSet(const QVariant &v) { return v.isValid() && !v.isNull() && v.toLongLong() != 0; }
}

// Each row's type sets one class flag; types 6, 5 and B set station and a flag of their own
// besides. A type outside the known ones, an empty one included, sets other.
Flags flagsOf(const QList<SiteRow> &rows)
{
    Flags f;
    for (const SiteRow &r : rows) {
        const QString t = r.type.trimmed();
        if (t == QLatin1String("3") || t == QLatin1String("D"))
            f.m1 = true;
        else if (t == QLatin1String("C"))
            f.m1n = true;
        else if (QStringList{"7", "8", "9", "A", "6", "5", "B"}.contains(t)) {
            f.station = true;
            f.qv = f.qv || t == QLatin1String("6");
            f.varrow = f.varrow || t == QLatin1String("5");
            f.m2 = f.m2 || t == QLatin1String("B");
        } else if (t == QLatin1String("4") || t == QLatin1String("E"))
            f.m8 = true;
        else
            f.other = true;
        // f.other is already set for the same row, so neither such a row nor one after it changes
        // massDensity. A value taken earlier stays; without other, the last row with a value
        // decides.
        if (r.massDensity.isValid() && !r.massDensity.isNull() && !f.other)
            f.massDensity = int(qint16(r.massDensity.toInt()));
        f.vac = f.vac || isSet(r.vac);
        f.zsld = f.zsld || isSet(r.zsld);
        f.dpx = f.dpx || isSet(r.dpx);
    }
    return f;
}

// The order of the calls is the order of the list, which does not follow the numbers. With every
// flag false the list is 1, 4, 5, 9, 10.
QList<int> offeredTypes(const Flags &f)
{
    QList<int> out;
    auto add = [&](bool cond, int type) {
        if (cond)
            out << type;
    };
    // A lone type 6 row with DPX set is plain but has qv, so it gets type 2 and not type 0.
    const bool stationPlain = f.station && !f.varrow && !f.m2;
    add(f.dpx && (f.other || f.m1n || f.m8 || (stationPlain && !f.qv)), 0);
    add(true, 1);
    add(f.dpx && (f.other || f.m1n || f.m8 || stationPlain), 2);
    add(f.m1n, 18);
    add(f.m1 || f.m1n || f.other || f.m8, 3);
    add(true, 4);
    add(f.massDensity == 1, 21);
    add(f.massDensity == 2, 25);
    add(true, 5);
    add(f.massDensity == 1, 19);
    add(f.massDensity == 2, 24);
    add((f.m8 || f.other) && !f.m2, 6);
    add(f.other || f.m2 || f.m8, 7);
    const bool tankSetup = f.m1 || f.other || f.m1n || f.m2 || f.varrow || f.m8;
    add(tankSetup, 8);
    add(tankSetup && f.massDensity != 0, 20);
    add(f.m8 || f.other || !f.m2, 9);
    add(f.other, 12);
    add(true, 10);
    add(f.m8 || f.m1 || f.other || f.m1n, 13);
    add(f.vac, 22);
    add(f.other, 23);
    return out;
}

// Parts that are no whole number are dropped: "12, x,7" becomes "12,7".
QString numericList(const QString &list)
{
    QStringList ids;
    for (const QString &part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok)
            ids << QString::number(id);
    }
    return ids.join(QLatin1Char(','));
}

QList<SiteRow> readScope(const QString &nodeKind, qint32 nodeId)
{
    const QString columns = QStringLiteral("s.[Type], s.[MassDensity], s.[Vac], s.[ZSLD], s.[DPX]");
    QString sql;
    QVariantList params;
    if (nodeKind == QLatin1String("S")) {
        sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM [Site Setup] s WHERE s.[Site ID] = ?");
        params << nodeId;
    } else {
        const QString groups = numericList(SiteSEtupADOR::GetDescendantGroupIds(nodeId));
        if (groups.isEmpty())
            return {};
        sql = QStringLiteral("SELECT ") + columns
            + QStringLiteral(" FROM [Group Data] g INNER JOIN [Site Setup] s ON s.[Site ID] = g.[Site ID]"
                             " WHERE g.[Group ID] IN (") + groups + QStringLiteral(") AND g.[Site ID] <> 0");
    }
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(sql, rs, params))
        return {};
    QList<SiteRow> rows;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows << SiteRow{rs.text(QStringLiteral("Type")), rs.value(QStringLiteral("MassDensity")),
                        rs.value(QStringLiteral("Vac")), rs.value(QStringLiteral("ZSLD")), rs.value(QStringLiteral("DPX"))};
    return rows;
}

// The IN subquery gives a site placed in several groups one row, where a join would repeat it.
// `ok` also stays false when no group id is found, but a query that finds no site sets it true.
QList<qint32> scopeSites(qint32 groupId, bool *ok)
{
    if (ok)
        *ok = false;
    const QString groups = numericList(SiteSEtupADOR::GetDescendantGroupIds(groupId));
    if (groups.isEmpty())
        return {};
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(
            QStringLiteral("SELECT s.[Site ID] FROM [Site Setup] s WHERE s.[Site ID] IN "
                           "(SELECT [Site ID] FROM [Group Data] WHERE [Group ID] IN (")
                + groups + QStringLiteral(") AND [Site ID] <> 0) ORDER BY s.[Label], s.[Site ID]"),
            rs))
        return {};
    if (ok)
        *ok = true;
    QList<qint32> sites;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        sites << qint32(rs.integer(QStringLiteral("Site ID")));
    return sites;
}
}
