// The QV module's archive retrieval: new records of the station tables of each archive type,
// mapped by ArchiveDef, ArchiveFieldDef and CodeDef onto the server's archive tables.
#include "dm_BmpCom.h"
#include "uComManager.h"
#include "uQVCom.h"
#include "uQVValues.h"
#include "uStrings.h"
#include <QHash>
#include <cmath>

using uStrings::Fmt;

namespace {
// Data-store object names: station-wide settings are read as object StationQVSetup with index 0.
const QString kSetup = QStringLiteral("StationQVSetup");
const QString kZero = QStringLiteral("0");

// A data field without its trailing number: trailing non-digits, then the digits before them, go.
QString stripNumber(const QString &t)
{
    // For example "vVOL12" gives "vVOL" and "vT3_H04" gives "vT3_H", so a second call removes the
    // next number and gives "v". A name without digits gives an empty string.
    int n = int(t.size());
    while (n > 0 && !t.at(n - 1).isDigit())
        --n;
    while (n > 0 && t.at(n - 1).isDigit())
        --n;
    return t.left(n);
}

// Reads stored text such as "1,234.5" as 1234.5. Text that is no number gives 0 with ok false, so
// callers that must tell a missing value from a real zero have to pass ok.
double number(const QString &t, bool *ok = nullptr)
{
    QString s = t.trimmed();
    s.remove(QLatin1Char(','));
    return s.toDouble(ok);
}

// One retrieval of one archive type.
class ArchiveRun {
public:
    ArchiveRun(TQVComModule &m, const QString &type, int tanks, int &alarmItems) : m(m), type(type), tanks(tanks), alarmItems(alarmItems) {}
    void run();

private:
    // Both ends are inclusive. The default 0..0 still gives one pass of the key loops, so a table
    // without keys yields one row per record.
    struct KeyRange {
        int first = 0, last = 0;
    };
    void prepareKeys(const QString &table);
    KeyRange keyRange(const QString &table, int key);
    QString archiveField(const QString &table, const QString &dataField);
    void processRecord(const QString &table, int i, int &pos);
    QString getValue(QString &archiveFieldName, const QString &dataField, int keyValue, int rowIndex, const QString &table);
    void store(const QString &field, const QString &value, int rowIndex) { m.AddValue(archiveTable, field, value, objectNumber, rowIndex); }
    // Reads back what store put in the row of the current object. The result is a null string when
    // nothing was stored, and the rules use that to choose their fallbacks.
    QString rowValue(const QString &field, int rowIndex) const
    {
        const TArchiveItem *item = m.ArchiveLookup.Find(archiveTable, field, objectNumber, rowIndex);
        return item ? item->Value.toString() : QString();
    }
    void rules(int rowIndex, int recordIndex);
    QString tankConfig(const char *property) const
    {
        return m.ReadConfigOr(QStringLiteral("QVTankConfig"), QString::number(currentTank), QString::fromLatin1(property));
    }

    TQVComModule &m;
    QString type;
    int tanks;
    // Refers to the module's counter, so alarm items keep counting up over the archive types of
    // one fetch instead of starting again and overwriting earlier items.
    int &alarmItems;
    QString archiveTable;
    int archiveDefNo = 0;
    QList<TArchiveFieldRow> fieldRows;
    // Indexed by tank number, 1 to tanks, with slot 0 unused. Each entry is the next free row of
    // that tank, and it runs on over replies and tables.
    QList<int> rowCounters;
    QList<bool> hasRecord;
    int objectless = 1;
    QString key1Name, key2Name;
    KeyRange key1, key2;
    int tableCode = -1, recordCode = 0, objectNumber = 0, currentTank = 0, rowIndex = 1;
    int recordIndex = 0; // of the record in hand within its reply
    QDateTime recordTime;
    QHash<QString, QVariant> values;
    QStringList fieldNames;

public:
    bool stoppedByClient = false;
    bool tablesExhausted = false; // every station table of the type was read to its end
    double stopRecord = 0; // the station's record number where the record loop stopped
};

// Reads the station tables mapped to one archive type in turn. For each table it defines a
// request, collects replies until the station flags no more, hands the records to processRecord,
// and saves the table's position after each reply, so a later fetch can go on from there.
void ArchiveRun::run()
{
    rowCounters = QList<int>(tanks + 1, 1);
    hasRecord = QList<bool>(tanks + 1, false);
    objectless = 1;
    const QString version = m.ReadConfigOr(QStringLiteral("Stations"), kZero, QStringLiteral("Version"));
    const QList<TArchiveDefRow> defs = m.DataModule->Archives(m.StatDefNo, version, type);
    if (defs.isEmpty())
        throw EFatalError(uStrings::MissingDefinitions(
            Fmt(QStringLiteral("archive definition (ArchiveDef) for \"%s\" of QV version %s"), {type, version})));
    // The first definition names the target table for the whole run, while the field rows of all
    // definitions are pooled. Lookups therefore have to match on DataName as well.
    archiveTable = defs.first().ArchiveTable;
    archiveDefNo = defs.first().ArchiveDefNo;
    for (const TArchiveDefRow &d : defs)
        fieldRows += m.DataModule->ArchiveFields(d.ArchiveDefNo);
    m.ReportArchiveStart(type);
    m.UpdateStatusFlags(m.ConnectStatus, tsFetchingArchive, QString(), stNormal, 0, -1);
    // Several field rows share one station table, so the names are reduced to distinct ones in
    // order of first appearance.
    QStringList tables;
    for (const TArchiveFieldRow &r : fieldRows)
        if (!tables.contains(r.DataName))
            tables << r.DataName;
    int recordCount = 0;
    QString previous;
    quint32 tableSize = 0;
    int tablesRead = 0;
    bool tableCut = false; // the last table's record loop stopped before its end
    for (const QString &table : tables) {
        // recordCount starts at 1 for a table, so 99 here means that 98 records were handled.
        // Reaching that cap ends the whole run, not just the table.
        if (m.RequestAbort || recordCount > 98 || stoppedByClient)
            break;
        ++tablesRead;
        tableCut = false;
        try {
            const quint8 number = m.GetTableNumber(table);
            quint8 fields = 0;
            TTableRec def;
            m.DS.ReadTableDefDataStore(number, fields, def);
            // Kept before the position is changed, so that a client abort can restore it even
            // after several replies of this table have been processed and saved.
            const quint32 remembered = def.LastRecordNumber;
            // These tables are read again from record 0 on each retrieval. The zero has to be in
            // the data store before the request is defined.
            if ((number >= 10 && number <= 14) || number == 16) {
                def.LastRecordNumber = 0;
                m.DS.WriteTableDefDataStore(def);
            }
            m.DefineRequest(number);
            if (table != previous) {
                recordCount = 1;
                tableSize = def.TableSize;
                previous = table;
            }
            // The station's own field names, which keyRange searches to find how many keys the
            // table holds.
            fieldNames.clear();
            for (const auto &f : m.Request->Fields)
                fieldNames << f->Name;
            prepareKeys(table);
            for (;;) {
                m.UpdateStatusFlags(m.ConnectStatus, tsFetchingArchive,
                                    QStringLiteral("  ") + Fmt(QStringLiteral("%0:s:  Requesting data starting at record %1:.0f..."),
                                                                {table, double(m.Request->LastRecordNumber)}),
                                    stNormal, 0, 12);
                m.HoleCollect();
                const QByteArray &r = m.Bmp->ResponseData;
                // The reply header is big-endian: table number in bytes 1 and 2, first record
                // number in bytes 3 to 6, record count in bytes 7 and 8. Records start at byte 9.
                // Count bytes 0 and 5 mean five records.
                const int replyTable = (uQVValues::ByteAt(r, 1) << 8) | uQVValues::ByteAt(r, 2);
                const quint32 first = quint32(uQVValues::BigEndian(r.mid(3, 4)));
                const int count = (uQVValues::ByteAt(r, 7) << 8) | uQVValues::ByteAt(r, 8);
                if (replyTable != number)
                    throw EFatalError(Fmt(QStringLiteral("You asked for table %0:d but the QV responded with table %1:d"), {int(number), replyTable}));
                m.UpdateStatusFlags(m.ConnectStatus, tsFetchingArchive,
                                    QStringLiteral("    ") + Fmt(QStringLiteral("Processing records %0:.0f..%1:.0f..."),
                                                                  {double(first), double(first) + count - 1}),
                                    stNormal, 0, count);
                int pos = 9, i = 1;
                // i counts records within this reply and recordCount counts them over all replies
                // of the table, so the cap can stop the loop in the middle of a reply.
                for (; i <= count && recordCount <= 98 && !m.RequestAbort; ++i, ++recordCount) {
                    // Returning here also skips the placeholder rows for tanks without records.
                    // Only the current table goes back to its old position; tables finished
                    // earlier keep their new ones.
                    if (GCurrentComModule && GCurrentComModule->DirectAbort) {
                        def.LastRecordNumber = remembered;
                        m.DS.WriteTableDefDataStore(def);
                        stoppedByClient = true;
                        return;
                    }
                    // Remembered to see whether processRecord moved on. The loop relies on pos
                    // advancing to find the next record.
                    const int start = pos;
                    currentTank = 0;
                    try {
                        // A failing record is reported and skipped, so one bad record does not
                        // cost the rest of the table.
                        processRecord(table, i, pos);
                    } catch (Exception &e) {
                        m.AddStatus(Fmt(QStringLiteral("Could not process record number %d."), {int(first) + i - 1}), stError);
                        m.AddStatus(e.Message(), stError);
                    }
                    if (pos <= start)
                        pos = r.size(); // a record that could not be read ends the reply
                    if (currentTank >= 1 && currentTank <= tanks)
                        hasRecord[currentTank] = true;
                    m.IncTaskStepNo();
                    // Stops a table that delivers clearly more records than its definition allows:
                    // with a size of 20, the 31st record throws. The throw bypasses the position
                    // update below, so the stored position stays as it was before this reply.
                    if (quint32(recordCount) > tableSize + 10)
                        throw ENonFatalError(Fmt(QStringLiteral("The QV's %s table is corrupt!  Please re-configure your QV."), {table}));
                }
                // At this point i is the first record not handled, whether the loop ran out or was
                // stopped. With first 100 and five records handled, i is 6 and the result is 105.
                stopRecord = double(first) + i - 1;
                def.LastRecordNumber = quint32(qint32(first + quint32(i) - 1));
                def.TableNumber = number;
                m.DS.WriteTableDefDataStore(def);
                // The byte after the last record tells whether the station has more. It is looked
                // at only when the reply was read to its end, because otherwise pos still points
                // at a record.
                const bool more = i > count && pos < r.size() && r.at(pos) != '\0';
                tableCut = i <= count || more;
                if (!more || recordCount > 98 || m.RequestAbort)
                    break;
                // The request is defined anew after the new position has been stored, for the next
                // reply.
                m.DefineRequest(number);
            }
        } catch (EComNoData &) {
        } catch (EComAbort &) {
            throw;
        } catch (ENonFatalError &e) {
            // Unreadable tables are passed over without a warning. Other non-fatal errors are
            // collected in the module, and VirtualFetchArchives raises them together once the
            // types have been worked through.
            if (!dynamic_cast<EComBadTables *>(&e)) {
                m.AddStatus(e.Message(), stWarning);
                m.ArchiveWarning = true;
                m.ArchiveWarningText += (m.ArchiveWarningText.isEmpty() ? QString() : QStringLiteral("\r")) + e.Message();
            }
        } catch (Exception &e) {
            m.ReportError(Fmt(QStringLiteral("Couldn't retrieve archive \"%s\"."), {table}), &e, m.ConnectStatus, m.TaskStatus, stError,
                          QStringLiteral("VirtualFetchArchives"));
            throw;
        }
    }
    // Decides which message an abort gets: one that arrives after the last table was read to its
    // end still reports the archive as retrieved.
    tablesExhausted = tablesRead == tables.size() && !tableCut && !stoppedByClient;
    // A tank that delivered no record in any table still gets a row 1 holding just its number, so
    // it appears in the archive.
    for (int t = 1; t <= tanks; ++t)
        if (!hasRecord[t])
            m.AddValue(archiveTable, QStringLiteral("ObjNo"), QString::number(t), t, 1);
}

// Tries the exact name first, then the name with one trailing number removed if the table has a
// first key, then with a second one removed if it has a second key. Without a match the result is
// a null string, which callers take as "no such key".
QString ArchiveRun::archiveField(const QString &table, const QString &dataField)
{
    QString df = dataField;
    for (int pass = 0; pass < 3; ++pass) {
        for (const TArchiveFieldRow &r : fieldRows)
            if (r.DataName == table && r.DataField == df)
                return r.ArchiveField;
        if (pass == 0 && !key1Name.isEmpty())
            df = stripNumber(df);
        else if (pass == 1 && !key2Name.isEmpty())
            df = stripNumber(df);
        else
            break;
    }
    return QString();
}

// Finds the lowest and highest key number by comparing the station's field names with a mapped
// name in which "%" stands for the key. With "vVOL%" and fields "vVOL1" to "vVOL4" the range is 1
// to 4. Without a mapping, placeholder or matching field it is 0 to 0.
ArchiveRun::KeyRange ArchiveRun::keyRange(const QString &table, int key)
{
    const TArchiveFieldRow *row = nullptr;
    // StructureNo 3 marks a field that depends on both keys, so it can serve for either one.
    for (const TArchiveFieldRow &r : fieldRows)
        if (r.DataName == table && (r.StructureNo == 3 || r.StructureNo == key)) {
            row = &r;
            break;
        }
    if (!row)
        return {};
    QString pattern = row->DataField;
    int at = int(pattern.indexOf(QLatin1Char('%')));
    if (at < 0)
        return {};
    QStringList matching;
    for (const QString &n : fieldNames)
        if (n.startsWith(pattern.left(at)))
            matching << n;
    if (matching.isEmpty())
        return {};
    std::sort(matching.begin(), matching.end());
    const QString smallest = matching.first(), largest = matching.last();
    // A single matching field means one key, and its name may carry no number at all. getValue
    // recognises the range 1 to 1 and looks for the name without the number.
    if (smallest == largest)
        return {1, 1};
    auto digitsAt = [](const QString &name, int p) {
        int e = p;
        while (e < name.size() && name.at(e).isDigit())
            ++e;
        return name.mid(p, e - p);
    };
    // In a field with both keys the second key's placeholder comes first. It is filled with a
    // number of the real width so that the next "%" lines up with the actual names. For "H%%T%"
    // and "H01T1" to "H24T4" the pattern becomes "H01T%", and the digits at position 4 give 1 to
    // 4.
    if (row->StructureNo == 3 && key == 1) {
        const int width = qMax(1, int(digitsAt(smallest, at).size()));
        pattern.replace(at, pattern.mid(at + 1, 1) == QLatin1String("%") ? 2 : 1, QStringLiteral("1").rightJustified(width, QLatin1Char('0')));
        at = int(pattern.indexOf(QLatin1Char('%')));
        if (at < 0)
            return {};
    }
    return {digitsAt(smallest, at).toInt(), digitsAt(largest, at).toInt()};
}

void ArchiveRun::prepareKeys(const QString &table)
{
    // archiveField consults both key names, so leftovers of the previous table would change how
    // "Key1" is looked up.
    key1Name.clear();
    key2Name.clear();
    key1Name = archiveField(table, QStringLiteral("Key1"));
    key2Name = archiveField(table, QStringLiteral("Key2"));
    // Needs fieldNames of the current request, so run fills them before calling this method.
    key1 = keyRange(table, 1);
    key2 = keyRange(table, 2);
    // For the Alarms table, one code can apply to the whole station table. For other archive
    // tables -1 stands for "no code".
    tableCode = archiveTable == QLatin1String("Alarms")
                    ? m.DataModule->LookupCodeDefNo(QStringLiteral("Alarms"), archiveField(table, QStringLiteral("CodeString")))
                    : -1;
}

// Turns one station value into archive text. The field parameter is also an output: a name in
// angle brackets sets the current object and comes back as "ObjNo", so callers pass a copy when
// they need the name again.
QString ArchiveRun::getValue(QString &field, const QString &dataField, int keyValue, int row, const QString &table)
{
    try {
        QVariant v;
        bool found = values.contains(dataField);
        if (found)
            v = values.value(dataField);
        else if (key1.first == 1 && key1.last == 1 && values.contains(dataField.chopped(qMin<qsizetype>(1, dataField.size())))) {
            v = values.value(dataField.chopped(1));
            found = true;
        } else {
            // A value the record lacks counts as 0. Object numbers are the exception and fall back
            // to the key value.
            v = 0;
        }
        if (field.startsWith(QLatin1Char('<'))) {
            int obj = found ? int(std::lround(v.toDouble())) : keyValue;
            // Object numbers are held to the 16-bit range. Outside it the record goes to object 0
            // and its code becomes -1.
            if (std::abs(obj) > 32767) {
                m.AddStatus(QStringLiteral("Key value out of range...invalid data."), stWarning);
                obj = 0;
                recordCode = -1;
            }
            // Only "<Tank>" sets the current tank, which selects the row counter and the tank
            // settings. Other objects leave it at 0 and share one running row number.
            if (field == QLatin1String("<Tank>"))
                currentTank = obj;
            field = QStringLiteral("ObjNo");
            objectNumber = obj;
            return QString::number(obj);
        }
        if (field == QLatin1String("CodeDefNo")) {
            int code = int(std::lround(v.toDouble()));
            // The second sensor field uses its own block of codes: value 3 from a field ending in
            // 2 is looked up as 259.
            if (table == QLatin1String("SENSORS") && dataField.endsWith(QLatin1Char('2')))
                code += 256;
            if ((table == QLatin1String("LEAKDET") || table == QLatin1String("LKDET2")) && values.contains(QStringLiteral("vLK_RATE"))) {
                const double c = number(m.ReadConfigOr(kSetup, kZero, QStringLiteral("CutoffPFLeakRate"), QStringLiteral("0")));
                const double rate = std::fabs(values.value(QStringLiteral("vLK_RATE")).toDouble());
                // Leak results are replaced by negative codes that also tell whether the rate lies
                // below half the configured cutoff. With a cutoff of 0.2 and code 0, a rate of
                // 0.05 gives -1 and a rate of 0.15 gives -5. A missing cutoff counts as 0, so the
                // second group applies.
                if (c / 2 > rate)
                    code = code == 0 ? -1 : code == 5 ? -3 : -2;
                else
                    code = code == 0 ? -5 : code == 4 ? -6 : code == 5 ? -7 : -4;
            }
            std::optional<TCodeRow> c;
            try {
                c = m.DataModule->Code(archiveTable, code);
            } catch (...) {
                m.AddStatus(Fmt(QStringLiteral("Invalid QV code: %d...ignored."), {code}), stWarning);
                return QStringLiteral("-1");
            }
            // No row for the code keeps the code already chosen for the record, whereas a lookup
            // that throws gives -1.
            if (!c)
                return QString::number(recordCode);
            // A code marked as an alarm in another archive type, such as a leak test, is also
            // entered in the Alarms table.
            if (archiveTable != QLatin1String("Alarms") && c->Alarm) {
                const QString a = QStringLiteral("Alarms");
                // One item per record: its row is the record index, whatever row the value goes to.
                m.AddValue(a, QStringLiteral("CodeDefNo"), QString::number(c->CodeDefNo), archiveDefNo, recordIndex);
                m.AddValue(a, QStringLiteral("TimeRecorded"), uQVValues::DateTimeText(recordTime), archiveDefNo, recordIndex);
                m.AddValue(a, QStringLiteral("CurrentAlarm"), QStringLiteral("FALSE"), archiveDefNo, recordIndex);
                m.AddValue(a, QStringLiteral("Cleared"), QStringLiteral("FALSE"), archiveDefNo, recordIndex);
                m.AddValue(a, QStringLiteral("Data"), QStringLiteral("0"), archiveDefNo, recordIndex);
            }
            return QString::number(c->CodeDefNo);
        }
        return uQVValues::Text(v);
    } catch (...) {
        // Adds the field names and key to the error, since run's message for a failed record names
        // just the record number.
        throw Exception(QStringLiteral("Could not get the value of the data.  [uQVCom.GetValue]\r\n")
                        + Fmt(QStringLiteral("ArchiveField = %0:s, DataField = %1:s, KeyValue = %2:d"), {field, dataField, keyValue})
                        + QStringLiteral("\r\n") + uExceptions::currentMessage());
    }
}

// Decodes one record and writes one row per key combination. pos is advanced through the reply's
// fields, so it is left at the start of the next record.
void ArchiveRun::processRecord(const QString &table, int i, int &pos)
{
    const QByteArray &data = m.Bmp->ResponseData;
    recordIndex = i;
    values.clear();
    // The record time precedes the requested fields, and the fields have no separators. They must
    // all be converted in request order, even unmapped ones, or later values are read from the
    // wrong bytes.
    recordTime = uQVValues::Convert(data, 12, pos).toDateTime();
    for (const auto &f : m.Request->Fields)
        values.insert(f->Name, uQVValues::Convert(data, f->FieldType, pos));
    objectNumber = 0;
    currentTank = 0;
    bool hasCodeString = false;
    for (const TArchiveFieldRow &r : fieldRows)
        if (r.DataName == table && r.StructureNo == 0 && r.DataField == QLatin1String("CodeString"))
            hasCodeString = true;
    // Starts with the table's fixed code where the mapping has a CodeString row, and otherwise
    // with 0 for "not yet known".
    int code = hasCodeString ? tableCode : 0;
    // Set before the loop because getValue returns recordCode when a code has no definition.
    recordCode = code;
    for (const TArchiveFieldRow &r : fieldRows) {
        // A record may have several code fields. The search ends at the first that gives something
        // other than 0 or the table's own code.
        if (code != 0 && code != tableCode)
            break;
        if (r.DataName == table && r.StructureNo == 0 && r.ArchiveField == QLatin1String("CodeDefNo")) {
            QString f = QStringLiteral("CodeDefNo");
            code = getValue(f, r.DataField, 0, 1, table).toInt();
        }
    }
    if (code == 0)
        code = tableCode;
    recordCode = code;
    const QStringList layout = m.ArchStruct.Fields(archiveTable);
    for (int k1 = key1.first; k1 <= key1.last; ++k1) {
        for (int k2 = key2.first; k2 <= key2.last; ++k2) {
            // The key must be evaluated before the row is chosen, because getValue sets
            // objectNumber and currentTank. The name is copied since getValue overwrites it.
            if (!key1Name.isEmpty()) {
                QString f = key1Name;
                getValue(f, QStringLiteral("Key1"), k1, 1, table);
            }
            if (!key2Name.isEmpty()) {
                QString f = key2Name;
                getValue(f, QStringLiteral("Key2"), k2, 1, table);
            }
            // Inventory rows are numbered by the record's place in its reply, so different tables
            // describing the same reading can fill one row. Other types take the next free row of
            // the tank, or of the shared counter when no tank is set.
            if (type == QLatin1String("Inventory"))
                rowIndex = i;
            else if (currentTank == 0)
                rowIndex = objectless++;
            else if (currentTank >= 1 && currentTank <= tanks)
                rowIndex = rowCounters[currentTank]++;
            for (const QString &field : layout) {
                if (!m.DerivedFieldNames.contains(field)) {
                    const TArchiveFieldRow *row = nullptr;
                    for (const TArchiveFieldRow &r : fieldRows)
                        if (r.DataName == table && r.ArchiveField == field) {
                            row = &r;
                            break;
                        }
                    // A field this table does not map is left unset, so a value from another table
                    // in the same row survives.
                    if (!row)
                        continue;
                    QString df = row->DataField;
                    if (!key1Name.isEmpty()) {
                        if (!key2Name.isEmpty()) {
                            // The second key fills the first placeholder with two digits, then the
                            // first key fills the remaining one. "H%%T%" with k2 = 3 and k1 = 2
                            // becomes "H03T2".
                            const int p = int(df.indexOf(QLatin1Char('%')));
                            if (p >= 0)
                                df.replace(p, 2, QString::asprintf("%.2d", k2));
                        }
                        const int p = int(df.indexOf(QLatin1Char('%')));
                        if (p >= 0)
                            df.replace(p, 1, QString::number(k1));
                    }
                    QString f = field;
                    const QString value = getValue(f, df, k1, rowIndex, table);
                    store(f, value, rowIndex);
                } else if (field == QLatin1String("TimeRecorded")) {
                    // The record time is used only where no mapped value has filled the field
                    // already.
                    if (archiveTable != QLatin1String("Alarms") && rowValue(field, rowIndex).isNull())
                        store(field, uQVValues::DateTimeText(recordTime), rowIndex);
                } else if (field == QLatin1String("CodeDefNo")) {
                    store(field, QString::number(recordCode), rowIndex);
                } else if (field == QLatin1String("ObjNo")) {
                    store(field, QString::number(objectNumber), rowIndex);
                } else if (field == QLatin1String("Cleared")) {
                    store(field, QStringLiteral("FALSE"), rowIndex);
                } else if (field == QLatin1String("Ullage")) {
                    // Room left up to the overfill limit: a volume of 10000, a limit of 90 percent
                    // and 4000 in the tank give 5000. GrossVol must already be stored in the row;
                    // if one of the three numbers is missing, the result is 0.
                    bool a = false, b = false, c = false;
                    const double volume = number(tankConfig("TankVolume"), &a), percent = number(tankConfig("OverFillPercent"), &b);
                    const double gross = number(rowValue(QStringLiteral("GrossVol"), rowIndex), &c);
                    store(field, a && b && c ? QString::number(volume * percent / 100 - gross, 'g', 15) : QStringLiteral("0"), rowIndex);
                }
            }
            // Runs after the layout loop because the calculated fields are derived from values
            // just stored in the row.
            rules(rowIndex, i);
        }
    }
}

// Adds the fields the station does not deliver, depending on the archive table. Values are read
// back from the row, and a missing one counts as 0 unless ok is checked.
void ArchiveRun::rules(int row, int)
{
    auto value = [&](const char *f, bool *ok = nullptr) { return number(rowValue(QString::fromLatin1(f), row), ok); };
    auto text = [](double v) { return QString::number(v, 'g', 15); };
    if (archiveTable == QLatin1String("Delivery")) {
        store(QStringLiteral("StartWaterHeight"), QStringLiteral("0"), row);
        store(QStringLiteral("EndWaterHeight"), QStringLiteral("0"), row);
        const QString gross = text(value("EndGrossVol") - value("StartGrossVol"));
        store(QStringLiteral("GrossDelivered"), gross, row);
        bool a = false, b = false;
        // Net volumes are used only when both ends have one, since mixing a net with a missing
        // value would give a false delivery.
        const double endNet = value("EndNetVol", &a), startNet = value("StartNetVol", &b);
        // The station's own net values where the row has them.
        store(QStringLiteral("NetDelivered"), a && b ? text(endNet - startNet) : gross, row);
    } else if (archiveTable == QLatin1String("TankLeak")) {
        const double c = number(m.ReadConfigOr(kSetup, kZero, QStringLiteral("CutoffPFLeakRate"), QStringLiteral("0")));
        // The cutoff selects the test class: up to 0.1 gives report type 01, up to 0.2 gives 00,
        // anything larger gives 02 with a threshold of 3.0. A missing cutoff counts as 0 and falls
        // into the first class.
        double threshold = 3.0;
        QString report = QStringLiteral("02");
        if (c <= 0.1) {
            threshold = 0.1;
            report = QStringLiteral("01");
        } else if (c <= 0.2) {
            threshold = 0.2;
            report = QStringLiteral("00");
        }
        // The class is kept only for a rate below half the threshold. With a threshold of 0.2, a
        // rate of -0.12 exceeds 0.1 in size and is reported as 99.
        if (!(threshold / 2 > std::fabs(value("LeakRate"))))
            report = QStringLiteral("99");
        store(QStringLiteral("ATLLeakReportType"), report, row);
        const QDateTime start = QDateTime::fromString(rowValue(QStringLiteral("StartTime"), row), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QDateTime end = QDateTime::fromString(rowValue(QStringLiteral("EndTime"), row), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // If either time is missing or cannot be parsed, the duration is 0.
        store(QStringLiteral("ATLLeakTestDurInHrs"), text(start.isValid() && end.isValid() ? TQVComModule::HoursBetween(end, start) : 0), row);
        const double gross = value("GrossVol");
        store(QStringLiteral("EndGrossVol"), text(gross), row);
        bool ok = false;
        const double volume = number(tankConfig("TankVolume"), &ok);
        // An unknown or zero tank volume gives 0 percent and avoids a division by zero.
        store(QStringLiteral("ATLLeakTestPOfFVol"), text(ok && volume != 0 ? gross / volume * 100 : 0), row);
    } else if (archiveTable == QLatin1String("Reconciliation")) {
        store(QStringLiteral("ARProductNumber"), QString::asprintf("%.2d", currentTank), row);
        store(QStringLiteral("ARManualAdjustments"), QStringLiteral("0"), row);
        // The station's own net values where the row has them, else its gross ones.
        const QList<std::pair<const char *, const char *>> nets = {
            {"StartVolNet", "StartVolGross"}, {"DeliveredNet", "DeliveredGross"}, {"DispensedNet", "DispensedGross"}, {"EndVolNet", "EndVolGross"}};
        // The gaps must be filled before the calculation below, which uses the net values alone.
        for (const auto &[net, gross] : nets)
            if (rowValue(QString::fromLatin1(net), row).isNull())
                store(QString::fromLatin1(net), rowValue(QString::fromLatin1(gross), row), row);
        // Opening volume less sales plus deliveries: 5000 - 3000 + 2000 gives 4000. With a closing
        // volume of 3950 the variance is 50, so a positive value means less in the tank than
        // calculated.
        const double calculated = value("StartVolNet") - value("DispensedNet") + value("DeliveredNet");
        store(QStringLiteral("ARCalculatedInventoryVol"), text(calculated), row);
        store(QStringLiteral("ARVarianceOverPeriod"), text(calculated - value("EndVolNet")), row);
    } else if (archiveTable == QLatin1String("Alarms")) {
        // Besides the normal row, each alarm gets an item of its own, with the running number as
        // record number and row 1.
        ++alarmItems;
        const QString code = rowValue(QStringLiteral("CodeDefNo"), row);
        const int obj = rowValue(QStringLiteral("ObjNo"), row).toInt();
        const QString a = QStringLiteral("Alarms");
        m.AddValue(a, QStringLiteral("CodePriAlarmCat"), code, alarmItems, 1);
        m.AddValue(a, QStringLiteral("CodePriAlarmType"), code, alarmItems, 1);
        // CodeDevice has entries for indexes up to 32, so object numbers outside 1 to 32 get -1
        // instead of reading past the array.
        m.AddValue(a, QStringLiteral("CodeDeviceNumber"), QString::number(obj >= 1 && obj <= 32 ? m.CodeDevice[obj] : -1), alarmItems, 1);
        m.AddValue(a, QStringLiteral("TimeRecorded"), uQVValues::DateTimeText(recordTime), alarmItems, 1);
        m.AddValue(a, QStringLiteral("ATLCodeAlarmState"), QStringLiteral("269"), alarmItems, 1);
    }
}
}

bool TQVComModule::fetchArchiveType(const QString &type, int tankCount)
{
    ArchiveRun run(*this, type, tankCount, ArchiveAlarmItems);
    run.run();
    // The client's Abort: the tables' positions are put back and the retrieval ends through its
    // final clean-up, without an abort error.
    if (run.stoppedByClient)
        return false;
    // The request is cleared before throwing, as a flag left set would stop the next retrieval at
    // its first table.
    if (RequestAbort) {
        SetRequestAbort(false);
        const QString text = run.tablesExhausted ? Fmt(QStringLiteral("Archive \"%s\" successfully retrieved."), {type})
                                                 : Fmt(QStringLiteral("Archive \"%0:s\" aborted at record %1:.0f."), {type, run.stopRecord});
        throw EComAbort(ReportError(text, nullptr, ConnectStatus, TaskStatus, stWarning, QStringLiteral("AbortArchives")));
    }
    // ArchiveWarning stays set until the whole fetch ends, so once a type has raised a warning,
    // later types are not reported as done either.
    if (!ArchiveWarning) {
        ReportArchiveDone(type);
        SetTaskStatus(tsIdle);
    }
    return true;
}

// Fetches the types in turn. An ordinary failure is noted and the next type follows, while an
// abort ends the fetch. Errors are held back until the request has been released, then raised to
// the caller.
void TQVComModule::VirtualFetchArchives(const QStringList &types)
{
    // Text that is no number gives 0 tanks, and the count is held to at most 32.
    const int tanks = qBound(0, ReadConfigOr(kSetup, kZero, QStringLiteral("TankConfig"), QStringLiteral("0")).trimmed().toInt(), 32);
    bool failed = false;
    ArchiveAlarmItems = 0;
    QStringList done;
    QString current;
    std::exception_ptr pending;
    try {
        try {
            for (const QString &type : types) {
                current = type;
                try {
                    if (!fetchArchiveType(type, tanks))
                        break;
                } catch (EComAbort &) {
                    throw;
                } catch (Exception &e) {
                    // Only remembered here, so that the remaining types still get their turn. The
                    // final check turns it into an error.
                    failed = true;
                    AddStatus(Fmt(QStringLiteral("Could not completely retrieve %s archive!"), {type}) + QStringLiteral("  [uQVCom.VirtualFetchArchives]"),
                              stError);
                    AddStatus(e.Message(), stError);
                }
                // Failed types are entered too, because the abort message should list just the
                // types that were not attempted or were cut off by the abort.
                done << type;
            }
            if (ArchiveWarning)
                throw ENonFatalError(ArchiveWarningText);
        } catch (EComAbort &e) {
            failed = true;
            QString message = e.Message();
            for (const QString &type : types)
                if (!done.contains(type))
                    message += QLatin1Char('\r') + type + QStringLiteral("was not retrieved.");
            const Exception inner(message);
            throw EComAbort(ReportError(QStringLiteral("All remaining archives will not be retrieved."), &inner, ConnectStatus, tsIdle, stWarning,
                                        QStringLiteral("VirtualFetchArchives")));
        } catch (ENonFatalError &e) {
            // Cleared here so that the next fetch does not start with this one's warnings.
            ArchiveWarning = false;
            ArchiveWarningText.clear();
            throw ENonFatalError(ReportError(Fmt(QStringLiteral("Archive %s retrieved but some data may be invalid."), {current}), &e, ConnectStatus,
                                             TaskStatus, stWarning, QStringLiteral("VirtualFetchArchives")));
        } catch (Exception &e) {
            throw EFatalError(ReportError(Fmt(QStringLiteral("Could not completely retrieve %s archive."), {current}), &e, ConnectStatus, TaskStatus,
                                          stError, QStringLiteral("VirtualFetchArchives")));
        }
    } catch (...) {
        // Holds the error so the clean-up below runs on success and failure alike.
        pending = std::current_exception();
    }
    Request.reset();
    // The pointer would otherwise refer to the request that has just been destroyed.
    if (Bmp)
        Bmp->CurrentRequest = nullptr;
    if (ConnectStatus == csOnline && TaskStatus != tsIdle)
        SetTaskStatus(tsIdle);
    if (pending)
        std::rethrow_exception(pending);
    // Reached only when nothing was pending, so a warning or abort takes precedence over this
    // general message.
    if (failed)
        throw ENonFatalError(QStringLiteral("Not all archives were retrieved successfully."));
}
