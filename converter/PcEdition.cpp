/*
 * Renumbers the rows of a PC-edition database so that its site becomes site 2 and its tanks and
 * devices lie 16 higher (tank 3 becomes 19). MoveToSite2 works through a fixed list of steps; two
 * of them insert rows instead of updating, with field lists read from the new database. No failing
 * step stops the ones after it. The +16 updates are relative, so running the move twice would
 * shift the numbers twice.
 */
#include "PcEdition.h"

namespace PcEdition {
namespace {
// A table whose fields cannot be read: its message is shown by the read, and the step ends.
constexpr qint32 kReported = 1;

// A table that does not exist leaves nothing to move, so its step counts as done.
bool done(qint32 result) { return result == 0 || result == DbError::kTableMissing; }
}

qint32 InsertPcSiteSetup(ConversionRun &run, DbError *error)
{
    clsTableAttrib table(QStringLiteral("Site Setup"));
    if (DbError why; !DBAccess::ReadTableFields(table, *run.cnNew, QStringLiteral("main"), &why)) {
        run.note(why.commaText());
        return kReported;
    }
    // The same field text stands in the column list and in the SELECT, so each value meets its own
    // column.
    const QString t = table.fieldsFrom(QStringLiteral("[Type]"));
    // With a site 2 row already there, the statement inserts nothing and still succeeds.
    return run.exec(QStringLiteral("INSERT INTO [Site Setup] ( [Site Id], Header1, Header2, Header3, Header4, Label, ") + t
                        + QStringLiteral(")  SELECT 2, Header1, Header2, Header3, Header4, 'JQX PC32 Site',") + t
                        + QStringLiteral(" FROM [Site Setup] WHERE [Site Id] = 1 "
                                         "AND NOT EXISTS (SELECT 1 FROM [Site Setup] WHERE [Site Id] = 2)"),
                    error);
}

qint32 InsertPcTankSetup(ConversionRun &run, DbError *error)
{
    clsTableAttrib table(QStringLiteral("Tank Setup Information"));
    if (DbError why; !DBAccess::ReadTableFields(table, *run.cnNew, QStringLiteral("main"), &why)) {
        run.note(why.commaText());
        return kReported;
    }
    const QString t = table.fieldsFrom(QStringLiteral("[Product ID]"));
    // There is no WHERE: the tank rows already present stay, and each gets a copy under site 2.
    return run.exec(QStringLiteral("INSERT INTO [Tank Setup Information] ( [Site Id] ,") + t
                        + QStringLiteral(") SELECT 2, ") + t + QStringLiteral(" FROM [Tank Setup Information]"),
                    error);
}

void MoveToSite2(ConversionRun &run)
{
    // The place in the list is the step number. The empty strings hold places 9 and 11, where the
    // loop calls the INSERT functions instead; a step added before them would shift these numbers
    // and the 3 used for [Group Data].
    const QStringList updates = {
        QStringLiteral("UPDATE [Adjusted Delivery Data] SET [Tank ID] = [Tank ID] + 16"),
        QStringLiteral("UPDATE [Alarm Data] SET [Site ID] = 2, [Device ID] = [Device ID] + 16"),
        QStringLiteral("UPDATE [Delivery Data] SET [Site ID] = 2, [Tank ID] = [Tank ID] + 16"),
        QStringLiteral("UPDATE [Group Data] SET [Group ID] = 2, [Parent Group ID] = 2"),
        QStringLiteral("UPDATE [Inventory Data] SET [Tank ID] = [Tank ID] + 16"),
        QStringLiteral("UPDATE [Line Setup Information] SET [Site ID] = 2"),
        QStringLiteral("UPDATE [Polling Queue] SET [Site ID] = 2"),
        QStringLiteral("UPDATE [Product Setup Information] SET [Site ID] = 2"),
        QStringLiteral("UPDATE [Sensor Setup Information] SET [Site ID] = 2"),
        QString(), // [Site Setup]
        QStringLiteral("UPDATE [Tank Leak Test Compliance Data] SET [Tank ID] = [Tank ID] + 16"),
        QString(), // [Tank Setup Information]
    };
    for (int step = 0; step < updates.size(); ++step) {
        DbError error;
        qint32 result;
        if (step == 9)
            result = InsertPcSiteSetup(run, &error);
        else if (step == 11)
            result = InsertPcTankSetup(run, &error);
        else
            result = run.exec(updates.at(step), &error);
        // The message is already shown and `error` was never filled, so a second note would carry
        // no text.
        if (result == kReported)
            continue;
        if (!done(result)) {
            run.note(error.blankText());
            continue;
        }
        if (step == 3 && run.exec(QStringLiteral("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) "
                                                 "VALUES (2, 2, 2)"),
                                  &error))
            run.note(error.blankText());
    }
}
}
