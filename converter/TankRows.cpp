/*
 * Fills gaps in the copied [Tank Setup Information]. Everything is read before anything is
 * written: readDefaults collects the looks of site 1, then one pass notes each site's row count
 * and tank numbers. The insert loop works from those notes alone, so rows it adds cannot change
 * which sites qualify or which look is used.
 */
#include "TankRows.h"
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <array>

namespace TankRows {
namespace {
using Look = std::array<QVariant, 7>; // [Graphics Style] and the six colours
const QString kLookColumns = QStringLiteral("[Graphics Style], [Color - Fill], [Color - Level], [Color - Empty], "
                                            "[Color - Outline], [Color - Background], [Color - Text]");

// A nonzero result from run.exec means failure; `error` is then left for the caller, who reports
// it.
bool readDefaults(ConversionRun &run, QHash<int, Look> &looks, DbError &error)
{
    QSqlQuery rs;
    if (run.exec(QStringLiteral("SELECT [Tank Number], ") + kLookColumns
                     + QStringLiteral(" FROM main.[Tank Setup Information] WHERE [Site ID] = 1 "
                                      "AND [Tank Number] BETWEEN 1 AND 16 ORDER BY [Tank ID]"),
                 &error, {}, &rs))
        return false;
    while (rs.next()) {
        const int tank = rs.value(0).toInt();
        // Rows come in [Tank ID] order, so when a tank number occurs twice the row with the lowest
        // ID decides.
        if (looks.contains(tank))
            continue;
        Look look;
        for (int i = 0; i < 7; ++i)
            look[i] = rs.value(i + 1).isNull() ? QVariant(0) : rs.value(i + 1);
        looks.insert(tank, look);
    }
    return true;
}
}

// Wraps in groups of 16 for numbers from 1 up: 16 gives 15 % 16 + 1 = 16, 17 gives 1 and 32 gives
// 16.
int defaultsTankFor(int tankNumber) { return (tankNumber - 1) % 16 + 1; }

bool AppendMissingTanks(ConversionRun &run)
{
    DbError error;
    QHash<int, Look> looks;
    QHash<qint64, QSet<int>> tanksOfSite;
    QSqlQuery rs;
    if (!readDefaults(run, looks, error)
        || run.exec(QStringLiteral("SELECT [Site ID], [Tank Number] FROM main.[Tank Setup Information]"), &error, {}, &rs)) {
        run.fail(error.blankText());
        return false;
    }
    // Rows are counted apart from the set of numbers: a number stored twice is one entry in the
    // set but two rows against the limit of 16.
    QHash<qint64, int> rowsOfSite;
    QList<qint64> order;
    while (rs.next()) {
        const qint64 site = rs.value(0).toLongLong();
        if (!rowsOfSite.contains(site))
            order.append(site);
        // The increment creates the site's entry, so the test for a new site has to come before
        // it.
        ++rowsOfSite[site];
        tanksOfSite[site].insert(rs.value(1).toInt());
    }
    std::sort(order.begin(), order.end());
    QSqlQuery insert(run.cnNew->db());
    insert.prepare(QStringLiteral("INSERT INTO main.[Tank Setup Information] ([Site ID], [Tank Number], ") + kLookColumns
                   + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const qint64 site : order) {
        if (rowsOfSite.value(site) > 16)
            continue;
        for (int tank = 1; tank <= 32; ++tank) {
            if (tanksOfSite.value(site).contains(tank))
                continue;
            // A tank that site 1 lacks gets seven zeros, the same value readDefaults puts in place
            // of a null column.
            const Look look = looks.value(defaultsTankFor(tank), Look{0, 0, 0, 0, 0, 0, 0});
            insert.bindValue(0, site);
            insert.bindValue(1, tank);
            for (int i = 0; i < 7; ++i)
                insert.bindValue(i + 2, look[i]);
            if (!insert.exec()) {
                run.fail(DbError::from(insert.lastError()).blankText());
                return false;
            }
        }
    }
    return true;
}
}
