/*
 * Builds console replies from archived values and splits console replies back into named fields,
 * both driven by the field definitions that LoadCommand loads for a command. When building,
 * buildField turns one definition into text in Data, and FinishResponse joins Data with the frame,
 * checksum and end character. When parsing, take cuts the next text from the reply, and storeField
 * checks it and adds it to Data. Both directions branch on ParserType, which marks records, groups
 * and counted fields. Data and m_fields are shared by both, so the next call replaces the last
 * result.
 */
#include "unt_CommandParser.h"
#include "Clock.h"
#include "uCRC.h"
#include "uExceptions.h"
#include "unt_mask.h"

namespace {
bool same(const QString &a, const char *b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
const QString kFieldError = QStringLiteral("There was an error processing field.");

// A field failure that the build loop handles by its place (record, group or neither).
struct FieldFailure {
    QString message;
};
}

// m_tables must stay declared before m_fields, since members are built in declaration order and
// m_fields is built from *m_tables. The archive list remains the caller's: the parser clears it
// after a successful build but does not delete it.
TCommandParser::TCommandParser(TMTblArchiveData *archiveList)
    : m_tables(std::make_unique<TdmZtParser>()), m_fields(*m_tables), m_archive(archiveList)
{
    m_tables->LoadZtDataTypes(m_dataTypes);
    m_tables->LoadGenericLookup(m_lookups);
}

TCommandParser::~TCommandParser() = default;

// The trailer stands between the fields and the checksum. For code "20100", type 2 gives character
// 1 followed by "i20100", and type 1 leaves out the "i".
void TCommandParser::ResponseFrameParts(int interfaceType, const QString &code, QString &header, QString &trailer)
{
    if (interfaceType == 1) {
        header = QChar(1) + code;
        trailer = QStringLiteral("9");
    } else if (interfaceType == 2) {
        header = QChar(1) + QStringLiteral("i") + code;
        trailer = QStringLiteral("&&");
    } else {
        throw Exception(QStringLiteral("Invalid Interface Type."));
    }
}

QString TCommandParser::FieldsText(const TParserData &data)
{
    QString text;
    for (const TZtFieldData &d : data.Items) {
        // A hex field's value is read as decimal text here, so "255" is converted to hex text at
        // the field's length. Text that is not a whole number throws.
        if (d.FieldType == QLatin1String("hex")) {
            bool ok = false;
            const qlonglong v = d.Value.trimmed().toLongLong(&ok);
            if (!ok)
                throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(d.Value));
            text += unt_mask::HexText(quint64(v), d.FieldLength);
        } else {
            text += d.Value;
        }
    }
    return text;
}

QString TCommandParser::FinishResponse(const TParserData &data, const QString &header, const QString &trailer)
{
    // The checksum covers header, fields and trailer, so it can be added only when these are
    // final; character 3 then closes the reply.
    const QString body = header + FieldsText(data) + trailer;
    return body + uCRC::ZtChecksum(body.toLatin1()) + QChar(3);
}

// The value is fetched, then translated or masked, then fitted to the field's length. Data is
// changed only at the end, so a throw leaves no half-built field. The exception type matters to
// BuildZtResponse: EKeyNotFound from the first field of a record or group ends that repetition,
// while other failures skip one entry.
void TCommandParser::buildField(const TZtFieldDef &f)
{
    if (!m_dataTypes.LocateDataType(f.FieldType))
        throw EKeyNotFound(QStringLiteral("Field Type not found."));
    const TZtDataTypes type = m_dataTypes.CurrentDataType();
    QString value;
    if (f.ArchiveTable.isEmpty()) {
        if (same(f.DefaultValue, "Now"))
            value = unt_mask::FormatByMask(type.Mask, Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        else if (f.DefaultValue.isEmpty())
            throw Exception(QStringLiteral("Value not found."));
        else
            value = f.DefaultValue;
    } else {
        // This lookup stays outside the try below, so that its own exception reaches the build
        // loop unchanged and can end a repetition.
        value = uTempDataStore::FindArchiveValue(*m_archive, f.ArchiveTable, f.ArchiveField, RecordNo, SubRecordNo);
        if (type.ValueType == 6) {
            try {
                if (f.FieldType == QLatin1String("dependent_enum_t")) {
                    const int c = m_fields.IndexOfField(f.UsesControlFieldNamed);
                    if (c < 0)
                        throw Exception(QStringLiteral("Field not found."));
                    const TZtFieldDef &control = m_fields.Items.at(c);
                    const QString v = uTempDataStore::FindArchiveValue(*m_archive, control.ArchiveTable, control.ArchiveField,
                                                                       RecordNo, SubRecordNo);
                    value = uTempDataStore::FindDependentLookup(m_lookups, f.ArchiveField, v, f.LookupField,
                                                                control.ArchiveField, control.LookupField);
                } else {
                    value = uTempDataStore::FindLookup(m_lookups, f.ArchiveField, value, f.LookupField);
                }
            } catch (...) {
                // Failures are turned into EIgnoreValue because an EKeyNotFound from a code lookup
                // would look like the end of the records. This way the entry is skipped and the
                // next one is tried.
                throw EIgnoreValue(QStringLiteral("Value could not be translated."));
            }
        } else {
            value = unt_mask::FormatByMask(type.Mask, value);
        }
    }
    // Whole numbers shorter than the field are padded; a value that already fills the field passes
    // as it is.
    if (type.ValueType == 0 && value.size() < f.FieldLength) {
        bool ok = false;
        const qlonglong n = value.trimmed().toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(value));
        value = unt_mask::PadWithZeros(n, f.FieldLength);
    }
    // Text is cut at the right: 25 characters in a field of 20 keep the first 20.
    if (type.ValueType == 5 && value.size() > f.FieldLength)
        value = value.left(f.FieldLength);
    TZtFieldData d;
    d.FieldName = f.FieldName;
    d.FieldType = f.FieldType;
    d.FieldLength = f.FieldLength;
    d.Value = value;
    d.ArchiveTable = f.ArchiveTable;
    d.ArchiveField = f.ArchiveField;
    Data.Items.append(d);
}

// Works in passes. The first starts at the first field, later ones at the field that starts the
// record, so the fields before it are built once. RecordNo and SubRecordNo choose the archive
// entry for the current pass and group turn. The passes end when the record's first field finds no
// value, or after one pass if the command has no record.
void TCommandParser::BuildZtResponse(const QString &command, int interfaceType, QString &reply)
{
    reply.clear();
    Command = command;
    InterfaceType = interfaceType;
    QString header, trailer;
    // Done before Data is cleared, so an invalid interface type leaves the previous Data in place.
    ResponseFrameParts(interfaceType, command.left(5), header, trailer);
    Data.Clear();
    m_fields.Clear();
    m_fields.LoadCommand(command, interfaceType);
    const QList<TZtFieldDef> &fields = m_fields.Items;
    const int n = int(fields.size());
    for (const TZtFieldDef &f : fields) {
        // A repetition ends only when its first field finds no value: without an archive source it never would.
        if ((f.ParserType == 1 || f.ParserType == 3) && f.ArchiveTable.isEmpty())
            throw Exception(QStringLiteral("Field %1 starts a repetition but has no archive source.  [TCommandParser.BuildZtResponse]").arg(f.FieldName));
        // LastFieldIndex counts from 1, so 1 to n is valid and the jump past a group lands at n at
        // the furthest.
        if (f.ParserType == 3 && (f.LastFieldIndex < 1 || f.LastFieldIndex > n))
            throw Exception(QStringLiteral("Field %1 ends its group outside the command.  [TCommandParser.BuildZtResponse]").arg(f.FieldName));
    }

    RecordNo = 1;
    SubRecordNo = 1;
    bool recordActive = false, groupActive = false;
    int recordStart = 0, recordMark = 0, groupStart = 0, groupEnd = 0;
    int i = 0;
    // Looks for the control field appended last under this name, which in a repeating record is
    // the newest one. owner is the index in Data of the field being counted.
    auto advance = [&](const TZtFieldDef &f, int owner) {
        const int c = Data.IndexOfLast(f.UsesControlFieldNamed);
        if (c < 0)
            throw Exception(QStringLiteral("Field %1 not found.").arg(f.UsesControlFieldNamed));
        Data.AdvanceCounter(c, owner);
    };
    for (;;) {
        bool stopped = false;
        while (i < n && !stopped) {
            const TZtFieldDef &f = fields.at(i);
            try {
                switch (f.ParserType) {
                case 1:
                    Data.MarkRecordStart();
                    recordActive = true;
                    recordStart = i;
                    // Kept apart from the mark set above, because a group turn sets that mark
                    // again; dropping a whole record needs its own start.
                    recordMark = int(Data.Items.size());
                    try {
                        buildField(f);
                    } catch (EKeyNotFound &) {
                        // No value for the first field means there are no more records. This pass
                        // has added nothing yet, so Data needs no clean-up.
                        recordActive = false;
                        stopped = true;
                        continue;
                    } catch (...) {
                        throw FieldFailure{kFieldError};
                    }
                    break;
                case 2:
                    // Counted before it is built, so the owner index is the current size of Data,
                    // the place the field will take. Case 3 counts afterwards and therefore uses
                    // the size minus 1.
                    advance(f, int(Data.Items.size()));
                    buildField(f);
                    break;
                case 3:
                    Data.MarkRecordStart();
                    groupStart = i;
                    // Turns the 1-based index into a 0-based one: a group starting at index 4 with
                    // LastFieldIndex 6 repeats indexes 4 and 5, and the build goes on at 6.
                    groupEnd = f.LastFieldIndex - 1;
                    if (groupActive)
                        ++SubRecordNo;
                    else {
                        groupActive = true;
                        SubRecordNo = 1;
                    }
                    try {
                        buildField(f);
                        advance(f, int(Data.Items.size()) - 1);
                    } catch (EKeyNotFound &) {
                        // No value for the group's first field ends the group, not the record.
                        // SubRecordNo returns to 1 for the fields that follow.
                        Data.DropToRecordStart();
                        groupActive = false;
                        SubRecordNo = 1;
                        i = groupEnd + 1;
                        continue;
                    } catch (...) {
                        throw FieldFailure{kFieldError};
                    }
                    break;
                default:
                    buildField(f);
                    break;
                }
            } catch (...) {
                // A failed group turn is removed and the group starts again. groupActive is still
                // set, so case 3 moves to the next SubRecordNo: if entry 2 fails, the reply holds
                // entries 1 and 3.
                if (groupActive) {
                    Data.DropToRecordStart();
                    i = groupStart;
                    continue;
                }
                // Outside a group the whole record is dropped and the pass ends; the code after
                // the inner loop then tries the next RecordNo.
                if (recordActive) {
                    Data.DropTo(recordMark);
                    stopped = true;
                    continue;
                }
                // Outside any repetition a missing field would leave a reply that reads wrong.
                throw Exception(QStringLiteral("Field %1 of command %2 could not be built: %3  [TCommandParser.BuildZtResponse]")
                                    .arg(f.FieldName, command, uExceptions::currentMessage()));
            }
            // The group starts again after its last field without knowing whether another entry
            // exists; case 3 finds that out.
            if (groupActive && i == groupEnd) {
                i = groupStart;
                continue;
            }
            ++i;
        }
        if (!recordActive)
            break;
        ++RecordNo;
        SubRecordNo = 1;
        groupActive = false;
        i = recordStart;
    }
    reply = FinishResponse(Data, header, trailer);
    if (m_archive)
        m_archive->ClearObjectList();
}

// m_position counts from 1 and m_endPosition is the first closing character, so the last character
// taken must lie before it. From position 13 with the end at 15, two characters fit and three
// throw.
QString TCommandParser::take(int n)
{
    if (m_position + n - 1 >= m_endPosition)
        throw Exception(QStringLiteral("Parser ran out of data to parse."));
    const QString t = m_response.mid(m_position - 1, n);
    m_position += n;
    return t;
}

// Every failure, a missing control field included, comes out as this one message.
int TCommandParser::control(const TZtFieldDef &f) const
{
    try {
        return m_fields.ControlValue(f.UsesControlFieldNamed);
    } catch (...) {
        throw Exception(QStringLiteral("Control field value is not an integer"));
    }
}

void TCommandParser::storeField(TZtFieldDef &f, const QString &t)
{
    // Kept in the definition as well, because a later dependent field reads its control's text
    // from there. The next record overwrites it.
    f.Value = t;
    // The number stays in Channel and is stamped on this field and the following ones until
    // another channel_no field is read.
    if (same(f.FieldType, "channel_no")) {
        bool ok = false;
        Channel = t.trimmed().toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("Tank or Sensor number is not a valid integer: ") + t);
    }
    if (!m_dataTypes.LocateDataType(f.FieldType))
        throw Exception(QStringLiteral("Field type not found in data type table."));
    QString type = f.FieldType, enumName;
    if (m_dataTypes.CurrentDataType().ValueType == 6) {
        // Two steps are needed: the control field's type and value select a row, whose SubEnumType
        // names the type in which this field's own value is then looked up. That type is also what
        // Data records.
        if (f.FieldType == QLatin1String("dependent_enum_t")) {
            const int c = m_fields.IndexOfField(f.UsesControlFieldNamed);
            if (c < 0)
                throw Exception(QStringLiteral("Control Field not found: ") + f.UsesControlFieldNamed + QLatin1Char('.'));
            const TZtFieldDef &cf = m_fields.Items.at(c);
            const auto row = m_tables->FindEnum(cf.FieldType, cf.Value.trimmed().toInt());
            if (!row)
                throw Exception(QStringLiteral("Enumerated type not found: ") + cf.FieldType + QLatin1Char('.'));
            type = row->SubEnumType;
        }
        const auto row = m_tables->FindEnum(type, t.trimmed().toInt());
        if (!row)
            throw Exception(QStringLiteral("Enumerated value of field not found in table."));
        enumName = row->EnumName;
    }
    TZtFieldData d;
    d.FieldName = f.FieldName;
    d.FieldType = type;
    d.FieldLength = f.FieldLength;
    d.Channel = Channel;
    d.RepeatNo = RepeatNo;
    d.Value = t;
    d.EnumName = enumName;
    d.ArchiveTable = f.ArchiveTable;
    d.ArchiveField = f.ArchiveField;
    Data.Items.append(d);
}

// The reply may end between two fields, which finishes the parse without an error; ending inside a
// field makes take throw. After a throw, Data holds the fields read so far.
void TCommandParser::ParseResponse(const QString &command, int interfaceType, const QByteArray &reply)
{
    if (reply.isEmpty())
        throw Exception(QStringLiteral("Command response is null."));
    Command = command;
    InterfaceType = interfaceType;
    Data.Clear();
    m_fields.Clear();
    m_response = QString::fromLatin1(reply);
    m_position = interfaceType == 1 ? 5 : 6;
    try {
        m_fields.LoadCommand(Command, interfaceType);
    } catch (...) {
        if (interfaceType != 1)
            throw;
        // A type 1 command that fails to load under its full name is tried by its first two
        // characters. Its fields then start one character earlier, at 4 instead of 5.
        Command = Command.left(2);
        m_position = 4;
        m_fields.LoadCommand(Command, interfaceType);
    }
    // Leaves out the closing characters, six for type 1 and seven for type 2. A type 1 reply of 20
    // characters gives 15, so the 14th is the last that a field can use.
    m_endPosition = int(m_response.size()) - (interfaceType == 1 ? 5 : 6);
    QList<TZtFieldDef> &fields = m_fields.Items;
    const int n = int(fields.size());
    int i = 0, recordStart = -1, runCount = 0;
    bool inGroup = false;
    int groupStart = 0, groupEnd = 0, groupCount = 0;
    int passStart = m_position;
    RepeatNo = 0;
    Channel = 0;
    while (m_position < m_endPosition) {
        // Text left after the last definition means another record, so reading goes on from the
        // type 1 field met last.
        if (i >= n) {
            // Rows that read nothing on a whole pass would loop for ever.
            if (recordStart < 0 || m_position == passStart)
                throw Exception(QStringLiteral("Command response had extra data and end of response."));
            passStart = m_position;
            i = recordStart;
            continue;
        }
        TZtFieldDef &f = fields[i];
        bool read = false;
        switch (f.ParserType) {
        case 1:
            recordStart = i;
            read = true;
            break;
        case 2: {
            // Neighbouring type 2 fields with the same control form a run, and the control value
            // says how many of them are present: with 2, the first two of three are read and the
            // third is skipped.
            const bool sameRun = i > 0 && fields.at(i - 1).ParserType == 2
                                 && fields.at(i - 1).UsesControlFieldNamed == f.UsesControlFieldNamed;
            runCount = sameRun ? runCount + 1 : 1;
            read = control(f) >= runCount;
            break;
        }
        case 3:
            // The count is taken on entering the group, not on its repeats. A count of 3 reads the
            // fields with RepeatNo 1, 2 and 3; zero or less jumps past the group.
            if (!inGroup || groupStart != i) {
                groupStart = i;
                groupEnd = qMax(i, f.LastFieldIndex - 1);
                RepeatNo = 1;
                groupCount = control(f);
                if (groupCount <= 0) {
                    i = groupEnd + 1;
                    continue;
                }
                inGroup = true;
            }
            read = true;
            break;
        case 4:
            read = control(f) == f.IncludeIfControlValue;
            break;
        default:
            read = true;
            break;
        }
        if (read)
            storeField(f, take(f.FieldLength));
        // Checked even when the field was not read, so a group whose last field is absent still
        // repeats.
        if (inGroup && i == groupEnd) {
            if (RepeatNo < groupCount) {
                ++RepeatNo;
                i = groupStart;
                continue;
            }
            inGroup = false;
        }
        ++i;
    }
}

namespace unt_CommandParser {
// Must run before a builder is requested through the factory. The caller owns the parser it gets,
// while the list passed in has to outlive that parser.
void Register()
{
    ZtReplyBuilders::setFactory([](TMTblArchiveData *list) -> std::unique_ptr<IZtReplyBuilder> {
        return std::make_unique<TCommandParser>(list);
    });
}
}
