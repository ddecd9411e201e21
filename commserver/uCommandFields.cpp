/*
 * Holds the two lists a command works with: its definition rows, and the values collected in reply
 * order. Definition names are matched with exact case, value names without regard to case. The
 * value list can be rolled back to an earlier length, and a log of counter steps lets the rollback
 * restore counters that lie before the cut.
 */
#include "uCommandFields.h"
#include "uExceptions.h"
#include "uStrings.h"
#include "unt_mask.h"

void TCommandFields::LoadCommand(const QString &command, int interfaceType)
{
    Items.clear();
    try {
        for (const TZtFieldRow &r : m_tables.FieldRows(command, interfaceType))
            Items.append(TZtFieldDef{r, QString()});
    } catch (...) {
        // A failed read may leave some rows behind; clearing them makes it end in the same
        // exception as a command without rows.
        Items.clear();
    }
    if (Items.isEmpty())
        throw Exception(QStringLiteral("There was an error loading command fields. ")
                        + uStrings::MissingDefinitions(QStringLiteral("reply layout (ZtFieldDef) for the command \"%1\"").arg(command)));
}

int TCommandFields::IndexOfField(const QString &name) const
{
    for (int i = 0; i < Items.size(); ++i)
        if (Items.at(i).FieldName == name)
            return i;
    return -1;
}

int TCommandFields::ControlValue(const QString &name) const
{
    const int i = IndexOfField(name);
    if (i < 0)
        throw Exception(QStringLiteral("Field not found."));
    const TZtFieldDef &f = Items.at(i);
    bool ok = false;
    // The type decides the base: "1F" gives 31 in a hex field and raises EConvertError in another
    // one.
    const int hex = f.FieldType.compare(QLatin1String("hex"), Qt::CaseInsensitive) == 0;
    const int v = f.Value.trimmed().toInt(&ok, hex ? 16 : 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(f.Value));
    return v;
}

int TParserData::IndexOfLast(const QString &name) const
{
    for (int i = int(Items.size()) - 1; i >= 0; --i)
        if (Items.at(i).FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const TZtFieldData &TParserData::GetField(const QString &name) const
{
    for (const TZtFieldData &d : Items)
        if (d.FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    throw Exception(QStringLiteral("Field %1 not found. [ParserData.GetField]").arg(name));
}

const TZtFieldData &TParserData::GetLastInstanceOfField(const QString &name) const
{
    const int i = IndexOfLast(name);
    if (i < 0)
        throw Exception(QStringLiteral("Field %1 not found. [ParserData.GetLastInstanceOfField]").arg(name));
    return Items.at(i);
}

void TParserData::DropTo(int count)
{
    count = qMax(0, count);
    // Steps are undone newest first, so a counter that went from "01" to "02" to "03" passes
    // through "02" and ends at "01". A counter that is itself being removed needs no restoring.
    while (!m_steps.isEmpty() && m_steps.last().owner >= count) {
        const Step s = m_steps.takeLast();
        if (s.index < count && s.index < Items.size())
            Items[s.index].Value = s.oldValue;
    }
    while (Items.size() > count)
        Items.removeLast();
    // Keeps the record mark from pointing past the shortened list.
    m_mark = qMin(m_mark, int(Items.size()) - 1);
}

void TParserData::AdvanceCounter(int index, int ownerIndex)
{
    TZtFieldData &d = Items[index];
    bool ok = false;
    const qint64 v = d.Value.trimmed().toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(d.Value));
    // Logged only after the text has converted, so a failed call changes nothing. With length 2,
    // "07" is logged and "08" stored.
    m_steps.append({index, d.Value, ownerIndex});
    d.Value = unt_mask::PadWithZeros(v + 1, d.FieldLength);
}

void TParserData::Clear()
{
    Items.clear();
    m_steps.clear();
    m_mark = -1;
}
