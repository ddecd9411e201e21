#pragma once
#include "dm_ZtParser.h"
#include <QList>
#include <QString>

// One definition row of the command in work, with the field's text of the current parse or build.
struct TZtFieldDef : TZtFieldRow {
    QString Value;
};

// The definition rows of the current command.
class TCommandFields {
public:
    explicit TCommandFields(const TdmZtParser &tables) : m_tables(tables) {}
    // "There was an error loading command fields." when there are no rows or they cannot be read.
    void LoadCommand(const QString &command, int interfaceType);
    int IndexOfField(const QString &name) const; // exact case; -1 when none
    // The item's Value as an integer (hex for a "hex" field); "Field not found." when none.
    int ControlValue(const QString &name) const;
    void Clear() { Items.clear(); }
    QList<TZtFieldDef> Items;

private:
    const TdmZtParser &m_tables;
};

struct TZtFieldData {
    QString FieldName, FieldType;
    int FieldLength = 0;
    int Channel = 0;
    int RepeatNo = 0;
    QString Value, EnumName, ArchiveTable, ArchiveField;
};

// The values of the last build or parse, in reply order.
class TParserData {
public:
    const TZtFieldData &GetField(const QString &name) const;
    const TZtFieldData &GetLastInstanceOfField(const QString &name) const;
    int IndexOfLast(const QString &name) const; // without regard to case; -1 when none
    void MarkRecordStart() { m_mark = int(Items.size()) - 1; }
    void DropToRecordStart() { DropTo(m_mark + 1); }
    // Removes the items from index count on, and undoes the counter steps made since then.
    void DropTo(int count);
    // Advances the counter item by one, zero-padded to its length, for the item at ownerIndex (built
    // or about to be built): dropping that item undoes the step.
    void AdvanceCounter(int index, int ownerIndex);
    void Clear();
    QList<TZtFieldData> Items;

private:
    struct Step {
        int index;
        QString oldValue;
        int owner;
    };
    QList<Step> m_steps;
    int m_mark = -1;
};
