/*
 * Finds out which version the old database has and which tables a run must copy for it. The
 * version must be known first, as BuildTableList chooses by run.sngOldVersion. It takes the names
 * from tablesFor, then reads the fields of each from the new database and fails the run at the
 * first it cannot read. A version that cannot be read counts as 1.0, which selects the shortest
 * list.
 */
#include "TableList.h"
#include <QRegularExpression>

namespace TableList {
namespace {
struct Entry {
    const char *name;
    float fromVersion; // 0: any
};
// The order here is the order of the list that BuildTableList fills.
const Entry kTables[] = {
    {"Adjusted Delivery Data", 0},
    {"Alarm Data", 0},
    {"DPX Data", 0},
    {"Collection-Type Setup Information", 0},
    {"Collection-Type Edit Setup", 0},
    {"Comm Setup Information", 4.1f},
    {"Contact Setup Information", 4.1f},
    {"Custom Alarms", 4.0f},
    {"CustomCommands", 3.1f},
    {"Pump Setup Information", 4.1f},
    {"Relay Setup Information", 4.1f},
    {"Input Setup Information", 4.1f},
    {"Delivery Data", 0},
    {"Group Data", 0},
    {"Group Setup Information", 0},
    {"Inventory Data", 0},
    {"Line Setup Information", 0},
    {"Line Leak Test Compliance Data", 0},
    {"Zorv Sump Leak Test Compliance Data", 4.1f},
    {"Product Setup Information", 0},
    {"Sensor Setup Information", 0},
    {"Sensor Test Compliance Data", 0},
    {"Site Setup", 0},
    {"Tank Setup Information", 0},
    {"Tank Leak Test Compliance Data", 0},
    {"Tanker Load Data", 0},
    {"Vac Sensor Diag Data", 4.0f},
    {"AuditTrail_Status", 3.0f},
    {"AuditTrail", 3.0f},
    {"AuditTrail_Alarms", 3.0f},
    {"AuditTrail_Recepients", 3.0f},
    {"UserDefinedAlarmGroups", 3.0f},
    {"UserDefinedAlarmList", 3.0f},
    {"UserDefinedEmailGroups", 3.0f},
    {"EmailList", 3.0f},
    {"UserDefinedEmailList", 3.0f},
    {"SiteToAlarmGroupToEmailGroupAssociation", 3.0f},
};
}

QStringList tablesFor(float oldVersion)
{
    QStringList names;
    // The thresholds are floats like the version, so 4.1 read from text equals 4.1f; against a
    // double 4.1 it would fall short. Version 3.1 takes the tables marked 0, 3.0 and 3.1 and
    // leaves out those of 4.0 and 4.1.
    for (const Entry &e : kTables)
        if (e.fromVersion == 0 || oldVersion >= e.fromVersion)
            names << QString::fromLatin1(e.name);
    return names;
}

bool BuildTableList(QList<clsTableAttrib> &list, ConversionRun &run)
{
    list.clear();
    for (const QString &name : tablesFor(run.sngOldVersion))
        list.append(clsTableAttrib(name));
    for (clsTableAttrib &table : list)
        if (DbError error; !DBAccess::ReadTableFields(table, *run.cnNew, QStringLiteral("main"), &error)) {
            run.fail(error.commaText());
            return false;
        }
    return true;
}

float versionFromText(const QString &text)
{
    // Takes the number at the start and ignores the rest: "4.1.2" gives 4.1 and "3.0b" gives 3.0,
    // while "v4" does not match and gives 1.0.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = leading.match(text);
    if (!m.hasMatch())
        return 1.0f;
    bool ok = false;
    const float v = m.captured(1).toFloat(&ok);
    return ok ? v : 1.0f;
}

float ReadOldVersion(ConversionRun &run)
{
    // A PC-edition database counts as 1.0 without a look at its version table.
    if (run.bPcEditionDB)
        return 1.0f;
    DbError error;
    PreparedOldTable table(*run.cnOld, *run.cnNew, QStringLiteral("Ombrix"), &error);
    if (!table.ok())
        return 1.0f;
    QSqlQuery rs;
    if (run.exec(QStringLiteral("SELECT [Version] FROM %1 ORDER BY rowid LIMIT 1").arg(run.oldTable(QStringLiteral("Ombrix"))),
                 &error, {}, &rs)
        || !rs.next())
        return 1.0f;
    // A NULL version reads as empty text and so ends as 1.0 too.
    return versionFromText(rs.value(0).toString());
}
}
