/*
 * Loads the NRV command definitions from the Trellon database, tells which commands a task,
 * archive type or version needs, and turns replies into configuration values and archive records.
 * UpdateConfig writes simple replies to the owner's configuration store. SaveArchives and
 * SaveArchivesByEntry pass each reply to saveOne, which cuts it into fields by the definition
 * rows, stores them in the owner's ArchiveLookup, and lets extraStep derive further values from
 * them. Tank leak replies therefore need the tank count and the tank snapshot stored first. A
 * reply that fails is reported without stopping the following ones.
 */
#include "dm_NRVCom.h"
#include "OmbrixADODB.h"
#include "dm_ZtParser.h"
#include "StringTable.h"
#include "uErrorLog.h"
#include "uExceptions.h"
#include "uStrings.h"
#include "uTempDataStore.h"
#include "unt_StatComModule.h"
#include "unt_mask.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <atomic>
#include <cmath>

using uStrings::Fmt;

namespace {
// Numbers the database connections: Qt keeps them by name in one process-wide list, so two modules
// alive together need different names.
std::atomic<int> g_instances{0};
// convert writes times in this form and extraStep parses them back, so both have to use the same
// one.
const QString kDateForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Stands in for a time that cannot be read, and is the earliest start for which extraStep works
// out a test's duration.
const QDateTime kDate1990(QDate(1990, 1, 1), QTime(0, 0));

QString text(const QSqlQuery &q, const char *name)
{
    const QVariant v = q.value(QLatin1String(name));
    return v.isNull() ? QString() : v.toString();
}

// Six decimals with the trailing zeros cut: 12.500000 becomes 12.5 and 100.000000 becomes 100. The
// loop stops once the point is gone, which keeps the zeros of a whole number.
QString plainNumber(double v)
{
    QString t = QString::number(v, 'f', 6);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t;
}

// A stored number; a missing or unreadable value fails the extra step.
double number(const QString &t)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(t));
    return v;
}
}

// Actions and commands are read into memory, so TaskCommand and CommandDefinition need no query. A
// failure has to remove the connection here, since the destructor does not run for an object whose
// constructor threw.
TdmNRVCom::TdmNRVCom(TStatComModule *owner)
    : QObject(owner), m_owner(owner), m_connection(QStringLiteral("Trellon.NRVCom.%1").arg(++g_instances))
{
    try {
        QString error;
        if (!OmbrixADODB::OpenDataSource(QStringLiteral("Trellon"), m_connection, QStringLiteral("Trellon"), &error))
            throw Exception(error);
        QSqlQuery a = run(QStringLiteral("SELECT [Task], [Command] FROM [ActionDef] ORDER BY [ID]"));
        while (a.next())
            m_actions.append({text(a, "Task"), text(a, "Command")});
        QSqlQuery c = run(QStringLiteral("SELECT [Command], [CommandDefNo], [Scope], [Definition], [ResponseType] FROM [CommandDef] ORDER BY [CommandDefNo]"));
        while (c.next())
            m_commands.append({text(c, "Command"), c.value(1).toInt(), c.value(2).toInt(), text(c, "Definition"), text(c, "ResponseType"), {}, 0});
        // Rows come in ID order and a SimpleType already set is not replaced, so the first row
        // with a type wins for a command.
        QSqlQuery s = run(QStringLiteral("SELECT [Command], [Type], [CommandLength] FROM [SimpleRespDef] ORDER BY [ID]"));
        while (s.next())
            for (TNRVCommandDef &d : m_commands)
                if (d.SimpleType.isNull() && d.Command.compare(text(s, "Command"), Qt::CaseInsensitive) == 0) {
                    d.SimpleType = text(s, "Type");
                    d.CommandLength = s.value(2).toInt();
                }
        // Nothing is read from the result; the query only touches five definition tables that are
        // not loaded into memory here.
        run(QStringLiteral("SELECT 1 FROM [ArchiveLookupDef], [LookupDef], [ConfigDef], [ModelDef], [VersionDef] LIMIT 1"));
        if (m_commands.isEmpty())
            throw Exception(uStrings::MissingDefinitions(QStringLiteral("NRV commands (CommandDef)")));
    } catch (...) {
        // The message is fetched before the clean-up. The queries of the try block are already
        // destroyed by now, as removeDatabase requires.
        const QString cause = uExceptions::currentMessage();
        if (QSqlDatabase::contains(m_connection))
            QSqlDatabase::removeDatabase(m_connection);
        throw EFatalError(QStringLiteral("Could not open all of dmNRVCom's tables.") + QLatin1String(CRLF) + cause);
    }
}

TdmNRVCom::~TdmNRVCom()
{
    {
        // The handle has its own block because removeDatabase must not be called while a
        // QSqlDatabase of that connection still exists. The false keeps the lookup from opening a
        // closed connection.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlQuery TdmNRVCom::run(const QString &sql, const QVariantList &values)
{
    return RunDefinitionQuery(m_connection, sql, values);
}

QString TdmNRVCom::TaskCommand(const QString &task) const
{
    for (const ActionRow &a : m_actions)
        if (a.Task.compare(task, Qt::CaseInsensitive) == 0)
            return a.Command;
    return {};
}

// A command counts only when some action uses it, compared with exact case there but without case
// in CommandDef. Without an action or a definition the result is nullopt.
std::optional<TNRVCommandDef> TdmNRVCom::CommandDefinition(const QString &command) const
{
    bool inAction = false;
    for (const ActionRow &a : m_actions)
        inAction = inAction || a.Command == command;
    if (!inAction)
        return std::nullopt;
    for (const TNRVCommandDef &d : m_commands)
        if (d.Command.compare(command, Qt::CaseInsensitive) == 0)
            return d;
    return std::nullopt;
}

QStringList TdmNRVCom::ActionCommands(const QString &task, const QString &version)
{
    QSqlQuery q = run(QStringLiteral("SELECT [ModelDef].[Command] FROM [ActionDef], [ModelDef] "
                                     "WHERE ([Task] = ?) AND ([ActionDef].[Command] = [ModelDef].[Command]) "
                                     "AND ([Version] = ?) AND ([Supported] <> 0) ORDER BY [ActionDef].[CommandIndex]"),
                      {task, version});
    QStringList commands;
    while (q.next())
        commands << q.value(0).toString();
    return commands;
}

// The result follows the order of archiveTypes, with one command per type from the first matching
// row. A type without a row is left out, so positions in the two lists need not agree.
QStringList TdmNRVCom::ArchiveCommands(const QStringList &archiveTypes, int statDefNo, const QString &version)
{
    QSqlQuery q = run(QStringLiteral("SELECT DISTINCT [ArchiveType], [Command] FROM [ArchiveDef], [ArchiveFormatDef] "
                                     "WHERE ([ArchiveFormatDef].[ArchiveDefNo] = [ArchiveDef].[ArchiveDefNo]) "
                                     "AND ([StatDefNo] = ?) AND ([Version] = ?)"),
                      {statDefNo, version});
    QList<std::pair<QString, QString>> rows;
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString()});
    QStringList commands;
    for (const QString &type : archiveTypes)
        for (const auto &[archiveType, command] : rows)
            if (archiveType.compare(type, Qt::CaseInsensitive) == 0) {
                commands << command;
                break;
            }
    return commands;
}

// No value means the revision is unknown, while a pair holding false means it is known but not
// supported. Of several rows for one revision, the lowest ID counts.
std::optional<std::pair<bool, QString>> TdmNRVCom::VersionRow(int revision)
{
    QSqlQuery q = run(QStringLiteral("SELECT [Supported], [Version] FROM [VersionDef] WHERE [VersionNumber] = ? ORDER BY [VersionNumber], [ID]"),
                      {revision});
    if (!q.next())
        return std::nullopt;
    return std::make_pair(q.value(0).toInt() != 0, text(q, "Version"));
}

// Names are matched with exact case and an unknown one throws. convert handles only timedate,
// number, tanknumber, real and lookup; the other kinds are known here but refused there.
TDataKind TdmNRVCom::GetDataKind(const QString &fieldType)
{
    static const QList<std::pair<QString, TDataKind>> kinds = {
        {"timedate", TimeDate}, {"number", Number}, {"real", Real}, {"lookup", LookupVal}, {"count", Count},
        {"tanknumber", TankNumber}, {"ssmmhh", Time}, {"yyyymmddw", Date}, {"string", CharString}, {"logical", Logical}};
    for (const auto &[name, kind] : kinds)
        if (name == fieldType)
            return kind;
    throw Exception(Fmt(StringTable::text(64819), {fieldType}));
}

void TdmNRVCom::UpdateConfig(const TNRVResults &results)
{
    QSqlQuery q = run(QStringLiteral("SELECT [CommandDef].[ResponseType], [ConfigDef].[CommandDefNo], [ConfigDef].[Alias], "
                                     "[ConfigDef].[TableName], [ConfigDef].[Field] FROM [CommandDef] "
                                     "INNER JOIN [ConfigDef] ON ([CommandDef].[CommandDefNo] = [ConfigDef].[CommandDefNo]) "
                                     "ORDER BY [ConfigDef].[CommandDefNo]"));
    struct Row { QString responseType, key; QVariant alias, table; QString field; };
    QList<Row> rows;
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2), q.value(3), q.value(4).toString()});
    m_owner->SetTaskStepCount(int(results.size()));
    for (const TNRVResult &r : results) {
        m_owner->IncTaskStepNo();
        try {
            const auto *d = dynamic_cast<const TSimpleData *>(r.Object.get());
            if (!d)
                continue;
            for (const Row &row : rows) {
                if (row.key != r.Key)
                    continue;
                // The first row of the command decides: when it has no alias or table, or its
                // response is not simple, nothing is written and no later row is tried.
                if (!row.alias.isNull() && !row.table.isNull() && row.responseType == QLatin1String("simple")) {
                    QString shown = d->Data;
                    if (d->Type == QLatin1String("logical"))
                        shown = uStrings::StrToFloatAnySeparator(d->Data) > 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                    else if (d->Type == QLatin1String("ssmmhh"))
                        shown = TNRVDate::UnscrambleNRVTime(d->Data);
                    m_owner->DS.WriteConfigDataStore(row.table.toString(), QString::number(d->ObjNo), row.field, shown);
                }
                break;
            }
        } catch (...) {
            // Caught inside the loop, so one bad reply costs only its own value.
            const Exception e(uExceptions::currentMessage());
            uErrorLog::LogError(StationNumber, QStringLiteral("dmNRVCom"), QStringLiteral("UpdateConfig"), StringTable::text(64822), &e);
            m_owner->AddStatus(StringTable::text(64822) + QLatin1String(CRLF) + e.Message(), stWarning);
        }
    }
}

void TdmNRVCom::SaveArchives(const TNRVResults &results, int statDefNo, const QString &version)
{
    m_owner->SetTaskStepCount(int(results.size()));
    for (int i = 0; i < results.size(); ++i)
        saveOne(i, results.at(i), false, statDefNo, version);
}

// The position of the reply is the record number and its records become sub-records: two records
// in the third reply are stored as 3/1 and 3/2. SaveArchives would number them 1/1 and 2/1.
void TdmNRVCom::SaveArchivesByEntry(const TNRVResults &results, int statDefNo, const QString &version)
{
    m_owner->SetTaskStepCount(int(results.size()));
    for (int i = 0; i < results.size(); ++i)
        saveOne(i, results.at(i), true, statDefNo, version);
}

// Field positions come from adding up the field lengths in FieldNumber order, starting at the
// first character. Values are stored as soon as they are converted, so a reply that fails midway
// keeps what came before.
void TdmNRVCom::saveOne(int index, const TNRVResult &result, bool byEntry, int statDefNo, const QString &version)
{
    m_owner->IncTaskStepNo();
    // By entry, every result names its object even when it holds no record (no data, a count of
    // 0, a reply cut short): the console answer's record loop ends at the first object without a
    // name, so one tank without deliveries would hide the deliveries of every tank after it.
    QString table, extra;
    // Does nothing until table is known, and the IndexOf test keeps it from adding a second name.
    // AdditionalTankLeaks is left out because extraStep names those objects by tank number instead
    // of by reply position.
    const auto nameObject = [&] {
        if (byEntry && !table.isEmpty() && extra != QLatin1String("AdditionalTankLeaks")
            && m_owner->ArchiveLookup.IndexOf(table, QStringLiteral("ObjNo"), index + 1, 1) < 0)
            m_owner->ArchiveLookup.Add({table, QStringLiteral("ObjNo"), index + 1, 1, QString::number(index + 1)});
    };
    try {
        const TNRVReplyData &o = *result.Object;
        // By entry, an empty reply goes on as far as the definitions, which supply the table name
        // that nameObject needs.
        if (o.Data.isEmpty() && !byEntry)
            return;
        QSqlQuery q = run(QStringLiteral(
                              "SELECT DISTINCT [CommandDef].[Command], [CommandDef].[CommandDefNo], [ArchiveFormatDef].[FieldNumber], "
                              "[ArchiveFormatDef].[FieldLength], [ArchiveFormatDef].[FieldName], [ArchiveFormatDef].[FieldType], "
                              "[ArchiveFormatDef].[DataField], [ArchiveDef].[ArchiveTable], [ArchiveDef].[StatDefNo], "
                              "[ArchiveFormatDef].[ArchiveDefNo], [ArchiveFieldDef].[ArchiveField], [ArchiveDef].[ArchiveEnum1], "
                              "[ArchiveFormatDef].[ExtraProcessing] "
                              "FROM [CommandDef], [ArchiveFormatDef], [ArchiveFieldDef], [ArchiveDef] "
                              "WHERE ([CommandDef].[CommandDefNo] = ?) AND ([ArchiveFormatDef].[Command] = [CommandDef].[Command]) "
                              "AND ([ArchiveDef].[ArchiveDefNo] = [ArchiveFormatDef].[ArchiveDefNo]) "
                              "AND ([ArchiveFieldDef].[DataField] = [ArchiveFormatDef].[DataField]) "
                              "AND ([ArchiveFieldDef].[ArchiveDefNo] = [ArchiveFormatDef].[ArchiveDefNo]) "
                              "AND ([ArchiveDef].[StatDefNo] = ?) AND ([ArchiveDef].[Version] = ?) "
                              "ORDER BY [ArchiveFormatDef].[FieldNumber]"),
                          {result.Key.toInt(), statDefNo, version});
        QList<FieldRow> rows;
        while (q.next())
            rows.append({text(q, "Command"), text(q, "FieldName"), text(q, "FieldType"), text(q, "DataField"),
                         text(q, "ArchiveTable"), text(q, "ArchiveField"), text(q, "ExtraProcessing"),
                         q.value(2).toInt(), q.value(3).toInt()});
        if (rows.isEmpty())
            return;
        table = rows.first().ArchiveTable;
        extra = rows.last().ExtraProcessing;
        if (o.Data.isEmpty()) {
            nameObject();
            return;
        }
        int pos = 1, records = 1;
        // Field number 0 is a leading count of records. With a length of 2 and data starting "03",
        // records is 3 and the fields begin at position 3. Without such a row the reply holds one
        // record.
        if (rows.first().FieldNumber == 0) {
            const int n = rows.first().FieldLength;
            bool ok = false;
            records = o.Data.left(n).trimmed().toInt(&ok);
            if (!ok)
                throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(o.Data.left(n)));
            pos = n + 1;
            rows.removeFirst();
        }
        for (int r = 1; r <= records; ++r) {
            const int recordNo = byEntry ? index + 1 : r;
            const int subRecordNo = byEntry ? r : 1;
            for (int f = 0; f < rows.size(); ++f) {
                const FieldRow &row = rows.at(f);
                // pos is 1-based, so a field starting on the last character still passes. A count
                // larger than the data supports ends here, with the earlier records kept.
                if (o.Data.size() < pos)
                    throw ENonFatalError(StringTable::text(64817) + QStringLiteral(" [dmNRVCom.SaveArchive]"));
                // An NA field is not stored, but its length still moves pos; otherwise the fields
                // after it would be read from the wrong place.
                if (row.ArchiveField != QLatin1String("NA")) {
                    const TDataKind kind = GetDataKind(row.FieldType);
                    const QString v = convert(o, kind, row, pos);
                    m_owner->AddStatus(QStringLiteral("Record: %1 Data Field: %2 %3").arg(r).arg(f + 1).arg(row.DataField), stDebug);
                    m_owner->AddStatus(QStringLiteral("Record: %1 Data : %2 %3").arg(r).arg(f + 1).arg(v), stDebug);
                    store(table, row.ArchiveField, v, recordNo, subRecordNo);
                }
                pos += row.FieldLength;
            }
            if (!extra.isEmpty() && !rows.isEmpty())
                extraStep(extra, rows.last().ArchiveTable, recordNo, subRecordNo);
            if (byEntry && extra != QLatin1String("AdditionalTankLeaks"))
                m_owner->ArchiveLookup.Add({table, QStringLiteral("ObjNo"), index + 1, 1, QString::number(index + 1)});
        }
        nameObject();
    } catch (...) {
        nameObject();
        const Exception e(uExceptions::currentMessage());
        const QString text = Fmt(StringTable::text(64821), {result.Key});
        uErrorLog::LogError(StationNumber, QStringLiteral("dmNRVCom"), QStringLiteral("SaveArchives"),
                            text + QStringLiteral(" [dmNRVCom.SaveArchives]"), &e);
        m_owner->AddStatus(text, stError);
    }
}

QString TdmNRVCom::convert(const TNRVReplyData &o, TDataKind kind, const FieldRow &f, int pos)
{
    const QString raw = o.Data.mid(pos - 1, f.FieldLength);
    switch (kind) {
    case TimeDate: {
        QDateTime d;
        // A time that cannot be read is stored as 1990-01-01 00:00:00 instead of failing the
        // reply.
        try {
            d = TNRVDate::UnscrambleNRVTimeDate(raw);
        } catch (...) {
        }
        return (d.isValid() ? d : kDate1990).toString(kDateForm);
    }
    case Number:
    case TankNumber:
        return raw;
    case Real:
        return plainNumber(uStrings::StrToFloatAnySeparator(raw));
    case LookupVal:
        return lookupValue(f, raw);
    default:
        throw ENonFatalError(Fmt(StringTable::text(64818), {uNRVDefs::DataKindName(kind)}) + QStringLiteral(" [dmNRVCom.SaveArchive]"));
    }
}

// Works in two steps: command and field number give a LookupDefNo, and that with the console's
// code gives the CodeDefNo to store. A missing row, an unreadable code or a failed query gives an
// empty string.
QString TdmNRVCom::lookupValue(const FieldRow &f, const QString &raw)
{
    try {
        QSqlQuery l = run(QStringLiteral("SELECT [LookupDefNo] FROM [ArchiveLookupDef] WHERE [Command] = ? AND [FieldNumber] = ? ORDER BY [ID]"),
                          {f.Command, f.FieldNumber});
        if (!l.next())
            return {};
        const int lookupDefNo = l.value(0).toInt();
        bool ok = false;
        const int code = raw.trimmed().toInt(&ok);
        if (!ok)
            return {};
        // Kept for extraStep, which needs the console's own code and not the CodeDefNo stored in
        // its place.
        if (f.ArchiveField == QLatin1String("CodePriAlarmType"))
            m_alarmTypeCode = code;
        QSqlQuery c = run(QStringLiteral("SELECT [CodeDefNo] FROM [LookupDef] WHERE [LookupDefNo] = ? AND [Code] = ? ORDER BY [ID]"),
                          {lookupDefNo, code});
        return c.next() ? c.value(0).toString() : QString();
    } catch (...) {
        return {};
    }
}

// An empty value is added when the entry is new but does not replace one already there, so a
// failed lookup cannot wipe an earlier value.
void TdmNRVCom::store(const QString &table, const QString &field, const QString &v, int recordNo, int subRecordNo)
{
    const int i = m_owner->ArchiveLookup.IndexOf(table, field, recordNo, subRecordNo);
    if (i < 0)
        m_owner->ArchiveLookup.Add({table, field, recordNo, subRecordNo, v});
    else if (!v.isEmpty())
        m_owner->ArchiveLookup.SetValue(i, v);
}

// Used for derived values, which replace whatever is there, even with an empty text.
void TdmNRVCom::write(const QString &table, const QString &field, const QString &v, int recordNo, int subRecordNo)
{
    const int i = m_owner->ArchiveLookup.IndexOf(table, field, recordNo, subRecordNo);
    if (i < 0)
        m_owner->ArchiveLookup.Add({table, field, recordNo, subRecordNo, v});
    else
        m_owner->ArchiveLookup.SetValue(i, v);
}

QString TdmNRVCom::value(const QString &table, const QString &field, int recordNo, int subRecordNo) const
{
    return uTempDataStore::FindArchiveValue(m_owner->ArchiveLookup, table, field, recordNo, subRecordNo);
}

// r and s are the record and sub-record just stored. A source value that number cannot read
// throws, and saveOne then gives up the rest of the reply; values already written stay. A name not
// listed here does nothing.
void TdmNRVCom::extraStep(const QString &name, const QString &t, int r, int s)
{
    if (name == QLatin1String("AdditionalReconciliation")) {
        // A start of 5000 with 1200 dispensed and 3000 delivered makes 6800; an end volume of 6750
        // then gives a variance of 50.
        const double calculated = number(value(t, "StartVolNet", r, s)) - number(value(t, "DispensedNet", r, s))
                                  + number(value(t, "DeliveredNet", r, s));
        write(t, "ARCalculatedInventoryVol", plainNumber(calculated), r, s);
        write(t, "ARVarianceOverPeriod", plainNumber(calculated - number(value(t, "EndVolNet", r, s))), r, s);
        write(t, "ARProductNumber", unt_mask::PadWithZeros(r, 2), r, s);
        write(t, "EndWater", "0", r, s);
        write(t, "ARManualAdjustments", "0", r, s);
    } else if (name == QLatin1String("AdditionalTankLeaks")) {
        bool ok = false;
        const int n = value("NumberOfTanks", "TheNumberOfTanks", 1, 1).trimmed().toInt(&ok);
        if (!ok || n <= 0)
            throw EConvertError(QStringLiteral("The number of tanks is not known."));
        // Records run through the tanks in turn: with 4 tanks, record 6 is ((6 - 1) % 4) + 1 =
        // tank 2. The tank number is never above r, so writing under it does not touch a record
        // still to be read, while a later test replaces the figures of an earlier one for the same
        // tank.
        const int tank = ((r - 1) % n) + 1;
        const QDateTime start = QDateTime::fromString(value(t, "StartTime", r, s), kDateForm);
        const QDateTime end = QDateTime::fromString(value(t, "EndTime", r, s), kDateForm);
        if (!start.isValid() || !end.isValid())
            throw EConvertError(QStringLiteral("The leak test times cannot be read."));
        // From 22:00 to 01:30 the next day is 12600 seconds, or 3.5 hours. A start before 1990
        // gives 0.
        const double hours = start >= kDate1990 ? start.secsTo(end) / 3600.0 : 0;
        write(t, "ATLLeakTestDurInHrs", plainNumber(hours), tank, s);
        m_owner->ArchiveLookup.Add({t, QStringLiteral("ObjNo"), tank, 1, QString::number(tank)});
        // Volume plus ullage is the full tank: 6000 and 4000 make 10000, so an end volume of 7500
        // is 75 percent. A capacity under 0.1 gives 0, which avoids dividing by zero.
        const double capacity = number(value("TankSnapshot", "GrossVol", tank, s)) + number(value("TankSnapshot", "Ullage", tank, s));
        const double percent = capacity < 0.1 ? 0 : number(value(t, "EndGrossVol", r, s)) / capacity * 100;
        write(t, "ATLLeakTestPOfFVol", plainNumber(percent), tank, s);
        // The test's start and end volume under the tank, beside the values above.
        write(t, "StartTime", value(t, "StartTime", r, s), tank, s);
        write(t, "EndGrossVol", value(t, "EndGrossVol", r, s), tank, s);
        write(t, "ATLLeakReportType", "00", tank, s);
    } else if (name == QLatin1String("AdditionalAlarms")) {
        write(t, "ATLCodeAlarmState", "269", r, s);
        const QString category = value(t, "CodePriAlarmCat", r, s);
        const QString type = value(t, "CodePriAlarmType", r, s);
        // Only category 175 together with type 181 is changed to 63; 175 with another type stays
        // as stored.
        if (category == QLatin1String("175")) {
            if (type == QLatin1String("181"))
                write(t, "CodePriAlarmCat", "63", r, s);
        } else if (category == QLatin1String("158")) {
            // lookupValue has left the last alarm type code it read in m_alarmTypeCode. The next
            // higher code is looked up, so 4 is searched as 5, and 267 is stored when LookupDefNo
            // 10 has no such code.
            ++m_alarmTypeCode;
            QSqlQuery c = run(QStringLiteral("SELECT [CodeDefNo] FROM [LookupDef] WHERE [LookupDefNo] = 10 AND [Code] = ? ORDER BY [ID]"),
                              {m_alarmTypeCode});
            write(t, "CodeDeviceNumber", c.next() ? c.value(0).toString() : QStringLiteral("267"), r, s);
        }
    }
}
