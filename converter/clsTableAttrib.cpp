/*
 * Builds the bracketed field list that the SQL statements use, and cuts tails from it.
 */
#include "clsTableAttrib.h"

QString clsTableAttrib::GenerateSQLFieldsString() const
{
    QString text;
    for (const clsFieldAttrib &f : m_fields)
        text += QStringLiteral(", [") + f.Name + QStringLiteral("] ");
    // Fields A and B give ", [A] , [B] ", of which " [A] , [B] " is returned.
    return text.mid(1); // the leading comma goes
}

QString clsTableAttrib::fieldsFrom(const QString &from) const
{
    const QString fields = GenerateSQLFieldsString();
    const qsizetype at = fields.indexOf(from);
    return at < 0 ? QString() : fields.mid(at);
}
