/*
 * Corrects rows of the new database after the tables are copied. A statement returns 0 on success
 * and an error number otherwise. The steps treat a failure differently: the period and group fixes
 * pass over it, the alarm marking notes it and stops, and the alarm-type fix fails the run.
 */
#include "FixUps.h"
#include "AlarmDBUtilities.h"

namespace FixUps {
void FixCollectionPeriods(ConversionRun &run)
{
    run.exec(QStringLiteral("UPDATE [Collection-Type Setup Information] SET [Period] = '1' WHERE [Period] = '0'"));
}

void RemoveDuplicateGroupRows(ConversionRun &run)
{
    QSqlQuery rs;
    if (run.exec(QStringLiteral("SELECT rowid, [Site ID] FROM [Group Data] WHERE [Site ID] IN "
                                "(SELECT [Site ID] FROM [Group Data] GROUP BY [Site ID] HAVING count(*) > 1) "
                                "ORDER BY [Site ID], [Group ID], rowid"),
                 nullptr, {}, &rs))
        return;
    QList<qint64> extra;
    bool first = true;
    qint64 lastSite = 0;
    // Rows come sorted by site, then group, so the first row of a site is the one kept. Site 5
    // with groups 3, 7 and 9 keeps 3 and loses the other two.
    while (rs.next()) {
        const qint64 site = rs.value(1).toLongLong();
        if (first || site != lastSite) {
            first = false;
            lastSite = site;
            continue;
        }
        if (site > 0)
            extra.append(rs.value(0).toLongLong());
    }
    // The deletes start only after the read is closed, as they change the table being read.
    rs.finish();
    for (const qint64 row : extra)
        run.exec(QStringLiteral("DELETE FROM [Group Data] WHERE rowid = ?"), nullptr, {row});
}

void MarkOldAlarmsNotToSend(ConversionRun &run)
{
    DbError error;
    for (const char *state : {"2", "1"}) {
        if (run.exec(QStringLiteral("UPDATE [Alarm Data] SET [Sent To Email Engine] = 3 "
                                    "WHERE [Sent To Email Engine] = 0 AND [State] = ?"),
                     &error, {QString::fromLatin1(state)})) {
            run.note(error.blankText());
            return;
        }
    }
}

bool RunZorvAlarmTypeFix(ConversionRun &run, clsDBUtilities &utilities)
{
    QStringList sqls;
    // False here ends the step as a success, with no statement run.
    if (!AlarmDBUtilities::AddZorvAlarmTypeFixes(sqls))
        return true;
    DbError error;
    if (utilities.RunQueriesWDBConnection(*run.cnNew, sqls, &error))
        return true;
    run.fail(error.blankText());
    return false;
}
}
