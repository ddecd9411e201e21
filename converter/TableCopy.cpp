/*
 * Empties the listed tables of the new database and refills them from the old one, with the
 * statements built as text for each table. EmptyNewTables must come before CopyTables, or old rows
 * would meet rows already there. The DELETE and the INSERT of a table share the same limits: what
 * the one leaves in place, the other does not copy. Both loops fail the run and stop at the first
 * table that goes wrong.
 */
#include "TableCopy.h"
#include "TankRows.h"

namespace TableCopy {
namespace {
const QString kSiteSetup = QStringLiteral("Site Setup");
const QString kGroupSetup = QStringLiteral("Group Setup Information");
const QString kTankLeakTest = QStringLiteral("Tank Leak Test Compliance Data");

// ReadOldVersion also gives 1.0 when it finds no version, so the group limits cover such files
// too.
bool exactlyVersion1(float v) { return v == 1.0f; }
}

QString emptyStatement(const QString &table, float oldVersion)
{
    QString sql = QStringLiteral("DELETE FROM [") + table + QStringLiteral("] ");
    if (table == kSiteSetup)
        sql += QStringLiteral(" WHERE [Site Setup].[Site Id] > 1");
    else if (table == kGroupSetup && exactlyVersion1(oldVersion))
        sql += QStringLiteral(" WHERE [Group Setup Information].[Group ID] > 2");
    return sql;
}

QString copyStatement(const clsTableAttrib &fields, const QString &oldTable, float oldVersion)
{
    const QString f = fields.GenerateSQLFieldsString();
    // One table read as a whole: every row, duplicates too.
    QString columns = f;
    if (fields.Name == kTankLeakTest)
        // Its six columns by name, whatever their order in the old table.
        columns = QStringLiteral(" [Tank ID], [Date & time], [Report Type], [Duration], [Volume], [% Full Volume] ");
    // The main prefix is needed: a prepared Access table is a temporary one of the same name, and
    // SQLite would pick that first.
    QString sql = QStringLiteral("INSERT INTO main.[") + fields.Name + QStringLiteral("] (") + columns + QStringLiteral(")")
                + QStringLiteral(" SELECT ") + columns + QStringLiteral(" FROM ") + oldTable;
    // Mirrors emptyStatement. From a version 1.0 file with groups 1, 2, 3 and 5, only 3 and 5 are
    // copied; from a 2.0 file all four are.
    if (fields.Name == kSiteSetup)
        sql += QStringLiteral(" WHERE [Site Id] > 1");
    else if (fields.Name == kGroupSetup && exactlyVersion1(oldVersion))
        // The new database's groups 1 and 2 stay; old rows of those numbers would collide with them.
        sql += QStringLiteral(" WHERE [Group ID] > 2");
    return sql;
}

bool EmptyNewTables(const QList<clsTableAttrib> &list, ConversionRun &run)
{
    for (const clsTableAttrib &table : list) {
        DbError error;
        if (run.exec(emptyStatement(table.Name, run.sngOldVersion), &error)) {
            run.fail(error.blankText());
            return false;
        }
    }
    return true;
}

bool CopyTables(const QList<clsTableAttrib> &list, ConversionRun &run)
{
    run.view->setProgressMaximum(int(list.size()));
    for (const clsTableAttrib &table : list) {
        run.view->showStatus(table.Name);
        DbError error;
        // Lives for one pass of the loop, so the old table is released before the next is
        // prepared, also on an early return. A table the old file lacks stops the run at the check
        // below, before the INSERT.
        PreparedOldTable old(*run.cnOld, *run.cnNew, table.Name, &error);
        clsTableAttrib oldFields(table.Name);
        if (!old.ok() || !DBAccess::ReadTableFields(oldFields, *run.cnNew, run.cnOld->schema(), &error)) {
            run.fail(error.commaText());
            return false;
        }
        const qint32 result = run.exec(copyStatement(oldFields, run.oldTable(table.Name), run.sngOldVersion), &error);
        if (result != 0 && result != DbError::kTableMissing) {
            // An old field the new table lacks makes SQLite report "has no column named", which
            // DbError maps to this number.
            const QString prefix = result == DbError::kInvalidStatement ? QStringLiteral("ERROR: EXTRA FIELD FOUND! ")
                                                                        : QStringLiteral("ERROR: ");
            run.fail(prefix + QString::number(result) + QStringLiteral(" Table: ") + table.Name + QStringLiteral("--")
                     + error.description);
            return false;
        }
        // Runs while the old tank table is still prepared and before the tables after it are
        // copied.
        if (table.Name == QStringLiteral("Tank Setup Information") && !TankRows::AppendMissingTanks(run))
            return false;
        run.view->setProgressValue(run.view->progressValue() + 1);
    }
    run.view->setProgressValue(run.view->progressMaximum());
    return true;
}
}
