#pragma once
#include "clsFieldAttrib.h"
#include <QList>
#include <QString>

// One table the converter copies: its name (without brackets) and its fields in database order.
class clsTableAttrib {
public:
    clsTableAttrib() = default;
    explicit clsTableAttrib(const QString &name) : Name(name) {}

    QString Name;

    void AddField(const clsFieldAttrib &Field) { m_fields.append(Field); }
    // 1-based, as the field order the database reported.
    const clsFieldAttrib &GetField(int Index) const { return m_fields.at(Index - 1); }
    int FieldCount() const { return int(m_fields.size()); }
    void clearFields() { m_fields.clear(); }
    // " [A] , [B] , [C] ": each name in brackets and a blank, joined by commas; empty without fields.
    QString GenerateSQLFieldsString() const;
    // The part of the field list text from the first occurrence of `from` (exact case) to its end;
    // empty when it does not occur.
    QString fieldsFrom(const QString &from) const;

private:
    QList<clsFieldAttrib> m_fields;
};
