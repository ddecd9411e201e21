/*
 * Rebuilds the web application's database in stages that share one ConversionRun: read the field
 * lists from the new database, empty its tables, copy the old rows, then derive AlarmData and
 * Regulatory from the copied ALARMLOG. A stage that fails reports through run.fail and returns
 * false, which keeps the later ones from running. The stages depend on their order, since the copy
 * needs the field lists and the alarm stage reads the log the copy has just filled.
 */
#include "VornConversion.h"
#include "Clock.h"
#include "Paths.h"
#include "SettingsStore.h"
#include <QDir>

namespace VornConversion {
QString vornFolder()
{
    QString folder = SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("Vorn"), QStringLiteral("VornPath"));
    if (folder.isEmpty())
        folder = QDir(Paths::programFolder()).filePath(QStringLiteral("vorn"));
    // Callers append relative names directly, so the slash must be there: a setting of /opt/vorn
    // gives /opt/vorn/ and then /opt/vorn/veskdatabase/vorn.db.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString vornDatabase() { return vornFolder() + QStringLiteral("veskdatabase/vorn.db"); }

// ALARMLOG has to stay in this list, because ConvertAlarmLog works on the copied log in the new
// database.
QStringList vornTables()
{
    return {QStringLiteral("VeskIdentify"), QStringLiteral("Flow"),         QStringLiteral("ALARMLOG"),
            QStringLiteral("TRANSACTIONDATA"), QStringLiteral("DISPENSER"), QStringLiteral("CALIBRATION"),
            QStringLiteral("BLEND_AND_FLOW"), QStringLiteral("PPU"),        QStringLiteral("DISPENSERMAP"),
            QStringLiteral("Payfront"),     QStringLiteral("PayfrontMAP"),  QStringLiteral("USERS"),
            QStringLiteral("USERPROFILE"),  QStringLiteral("EVENTDB")};
}

// The order counts: ConvertAlarmLog takes entry 0 as AlarmData and entry 1 as Regulatory.
QStringList alarmTables() { return {QStringLiteral("AlarmData"), QStringLiteral("Regulatory")}; }

bool LoadTableList(const QStringList &names, QList<clsTableAttrib> &list, ConversionRun &run)
{
    list.clear();
    for (const QString &name : names) {
        // The entry is appended first and its fields are read into it in place, so after a failure
        // the list ends with the table that could not be read.
        list.append(clsTableAttrib(name));
        if (DbError error; !DBAccess::ReadTableFields(list.last(), *run.cnNew, QStringLiteral("main"), &error)) {
            run.fail(error.commaText());
            return false;
        }
    }
    return true;
}

bool ClearTables(const QList<clsTableAttrib> &list, ConversionRun &run)
{
    for (const clsTableAttrib &table : list) {
        DbError error;
        if (run.exec(QStringLiteral("DELETE FROM [") + table.Name + QStringLiteral("] "), &error)) {
            run.fail(error.blankText());
            return false;
        }
    }
    return true;
}

bool CopyVornTables(const QList<clsTableAttrib> &list, ConversionRun &run)
{
    run.view->setProgressMaximum(int(list.size()));
    for (const clsTableAttrib &table : list) {
        run.view->showStatus(table.Name);
        DbError error;
        PreparedOldTable old(*run.cnOld, *run.cnNew, table.Name, &error);
        // Starts as the error of preparing the old table, so a table that could not be prepared
        // skips the INSERT and still reaches the check below.
        qint32 result = error.number;
        // The source must yield as many columns as the field list names, in the same order; column
        // names are not compared.
        if (old.ok())
            // By position: the old table read as a whole.
            result = run.exec(QStringLiteral("INSERT INTO main.[") + table.Name + QStringLiteral("] (")
                                  + table.GenerateSQLFieldsString() + QStringLiteral(") SELECT * FROM ")
                                  + run.oldTable(table.Name),
                              &error);
        // A table missing from the old database is no failure: the new one stays as ClearTables
        // left it and the loop goes on.
        if (result != 0 && result != DbError::kTableMissing) {
            run.fail(error.blankText());
            return false;
        }
        // The bar is not set to zero here, so counting goes on from the value it already shows;
        // after the loop it is set to full in either case.
        run.view->setProgressValue(run.view->progressValue() + 1);
    }
    run.view->setProgressValue(run.view->progressMaximum());
    return true;
}

namespace {
// The old rows of `table` whose event is in the new database's `master` list.
qint32 keepKnownEvents(ConversionRun &run, const clsTableAttrib &table, const QString &master, DbError *error)
{
    // The result follows run.exec, 0 for success, so ConvertAlarmLog can hand it straight to its
    // `step` check. A missing old table also counts as 0.
    PreparedOldTable old(*run.cnOld, *run.cnNew, table.Name, error);
    if (!old.ok())
        return error->number == DbError::kTableMissing ? 0 : error->number; // nothing old to keep
    return run.exec(QStringLiteral("INSERT INTO main.[") + table.Name + QStringLiteral("] (")
                        + table.GenerateSQLFieldsString() + QStringLiteral(") SELECT * FROM ") + run.oldTable(table.Name)
                        + QStringLiteral(" WHERE [EventID] IN (SELECT [EventID] FROM main.[") + master
                        + QStringLiteral("])"),
                    error);
}
}

// Both inserts pick log rows by [PROCESSED] = 0, so they must run before the flags are updated;
// marked earlier, the rows would be passed over.
bool ConvertAlarmLog(ConversionRun &run)
{
    QList<clsTableAttrib> list;
    if (!LoadTableList(alarmTables(), list, run) || !ClearTables(list, run))
        return false;
    run.view->setProgressMaximum(3);
    run.view->setProgressValue(0);
    // Taken once, so that all alarm rows made from the log in this run carry the same
    // [Retrieved_Date].
    const QString now = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    DbError error;
    // The statements share `error`. The || chains stop at the first failure, so the message shown
    // belongs to the statement that failed and is not overwritten by a later one.
    const auto step = [&](qint32 result) {
        if (result == 0)
            return true;
        run.fail(error.blankText());
        return false;
    };
    run.view->showStatus(QStringLiteral("AlarmData"));
    // Old alarm rows go in first, then the unprocessed log rows, whose [TYPE] serves as the event
    // number. The one placeholder takes `now`, and log rows arrive as not viewed.
    if (!step(keepKnownEvents(run, list.at(0), QStringLiteral("MasterAlarmEvents"), &error))
        || !step(run.exec(QStringLiteral("INSERT INTO main.[AlarmData] ([EventID], [Alarm_Date], [Store_Id], [Device], "
                                         "[Device_ID], [SubDevice], [SubDevice_Id], [Retrieved_Date], [Severity], [Viewed]) "
                                         "SELECT [TYPE], [ALARMDATE], [STOREID], [DEVICE], [DEVICEINSTANCE], [SUBDEVICE], "
                                         "[SUBDEVICEINSTANCE], ?, [SEVERITY], 0 FROM main.[ALARMLOG] "
                                         "WHERE ([PROCESSED] = 0) AND [TYPE] IN (SELECT [EventID] FROM main.[MasterAlarmEvents])"),
                          &error, {now})))
        return false;
    run.view->setProgressValue(1);
    run.view->showStatus(QStringLiteral("Regulatory"));
    // Works like the alarm step, but [DEVICEINSTANCE] becomes the fueling position and
    // [SUBDEVICEINSTANCE] goes to [Value3]. A log row whose type is in both master lists yields a
    // row in each table.
    if (!step(keepKnownEvents(run, list.at(1), QStringLiteral("MasterRegulatoryEvents"), &error))
        || !step(run.exec(QStringLiteral("INSERT INTO main.[Regulatory] ([EventID], [Store_Id], [Fueling_Position], "
                                         "[Regulatory_Event_Date], [Value1], [Value2], [Value3], [Viewed]) "
                                         "SELECT [TYPE], [STOREID], [DEVICEINSTANCE], [ALARMDATE], [PARAM1], [PARAM2], "
                                         "[SUBDEVICEINSTANCE], 0 FROM main.[ALARMLOG] WHERE ([PROCESSED] = 0) "
                                         "AND [TYPE] IN (SELECT [EventID] FROM main.[MasterRegulatoryEvents])"),
                          &error)))
        return false;
    run.view->setProgressValue(2);
    // First the log rows just used are flagged -1, then flagged rows whose type is in neither
    // master list go back to 0. The last statement moves the sub-device up for events 2000 and
    // 2001: [Device] 11 with [SubDevice] 5 and [SubDevice_Id] 3 becomes device 5, id 3, sub-device
    // 0, 0, provided 5 is in [Devices]. SQL reads the right-hand sides from the row as it was, so
    // the zeros do not spoil the copied values. It covers the kept old alarm rows as well as the
    // new ones.
    if (!step(run.exec(QStringLiteral("UPDATE main.[ALARMLOG] SET [PROCESSED] = -1 WHERE ([PROCESSED] = 0) "
                                      "AND ([TYPE] IN (SELECT [EventID] FROM main.[MasterAlarmEvents]) "
                                      "OR [TYPE] IN (SELECT [EventID] FROM main.[MasterRegulatoryEvents]))"),
                       &error))
        || !step(run.exec(QStringLiteral("UPDATE main.[ALARMLOG] SET [PROCESSED] = 0 WHERE ([PROCESSED] <> 0) "
                                         "AND ([TYPE] NOT IN (SELECT [EventID] FROM main.[MasterAlarmEvents]) "
                                         "AND [TYPE] NOT IN (SELECT [EventID] FROM main.[MasterRegulatoryEvents]))"),
                          &error))
        || !step(run.exec(QStringLiteral("UPDATE main.[AlarmData] SET [Device] = [SubDevice], [Device_Id] = [SubDevice_Id], "
                                         "[SubDevice] = 0, [SubDevice_Id] = 0 WHERE (([EventId] IN (2000, 2001)) "
                                         "AND ([Device] = 11) AND ([SubDevice] IN (SELECT [Device] FROM main.[Devices])))"),
                          &error)))
        return false;
    run.view->setProgressValue(3);
    run.view->setProgressValue(run.view->progressMaximum());
    return true;
}

// The && chain fixes the order and ends at the first false. ConvertAlarmLog loads and clears its
// own two tables, which are not in vornTables. No transaction is begun or ended here.
bool Convert(ConversionRun &run)
{
    QList<clsTableAttrib> list;
    return LoadTableList(vornTables(), list, run) && ClearTables(list, run) && CopyVornTables(list, run)
        && ConvertAlarmLog(run);
}
}
