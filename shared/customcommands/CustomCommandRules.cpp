/*
 * Decides whether the rows of a command grid may be saved. Names are compared trimmed and in upper
 * case, with a reserved list built anew from the string table at each call and with one another.
 * Validation stops at the first problem and returns its string number, with the cell to go to
 * where there is one.
 */
#include "CustomCommandRules.h"
#include "StringTable.h"

namespace CustomCommandRules {

QStringList ReservedNames()
{
    QStringList names;
    for (int n = 751; n <= 761; ++n)
        names << LoadResString(n);
    for (int n : {5083, 3304, 6173})
        names << LoadResString(n);
    // Labels the terminal resolves before custom names: a custom command so named would send them.
    for (int n : {3728, 5231, 6174, 6175})
        names << LoadResString(n);
    names << QStringLiteral("Special Commands");
    return names;
}

bool IsReservedName(const QString &name)
{
    const QString key = name.trimmed().toUpper();
    // Without this, a blank name would match a reserved text that is empty.
    if (key.isEmpty())
        return false;
    for (const QString &r : ReservedNames())
        if (r.trimmed().toUpper() == key)
            return true;
    return false;
}

bool IsDroppedChar(QChar c)
{
    return QStringLiteral("!\"*/:<>?\\").contains(c);
}

Problem Validate(const QStringList &names, const QStringList &commands)
{
    const int rows = qMin(names.size(), commands.size());
    // This pass covers all rows before names are compared, so a half-filled row 9 is reported
    // ahead of a reserved name in row 2.
    for (int i = 0; i < rows; ++i) {
        const bool noName = names[i].trimmed().isEmpty();
        const bool noCommand = commands[i].trimmed().isEmpty();
        if (noName != noCommand)
            return {4554, i, noName ? 1 : 2};
        if (names[i].contains(QLatin1Char('/')) || names[i].contains(QLatin1Char('\\')))
            return {4562, -1, -1};
    }
    for (int i = 0; i < rows; ++i) {
        if (IsReservedName(names[i]))
            return {4556, i, 1};
        const QString key = names[i].trimmed().toUpper();
        // Blank names may repeat, as unused rows have them.
        if (key.isEmpty())
            continue;
        // The later of two equal names is reported: for rows 2 and 5 it is row 5.
        for (int j = i + 1; j < rows; ++j)
            if (names[j].trimmed().toUpper() == key)
                return {4555, j, 1};
    }
    return {};
}
}
