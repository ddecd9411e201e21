#pragma once
#include <QString>
#include <QStringList>

// The checks of the custom command editor, before anything is written.
namespace CustomCommandRules {
// The names that would clash with a built-in data kind or a terminal command list.
QStringList ReservedNames();
bool IsReservedName(const QString &name);
// Characters the editor drops as they are typed.
bool IsDroppedChar(QChar c);

struct Problem {
    int stringNumber = 0; // 0: the grid is valid
    int row = -1;         // the grid row (0-based) to make current; -1 none
    int column = -1;      // 1 name, 2 commands
};
// names[i], commands[i]: grid row i (texts as shown).
Problem Validate(const QStringList &names, const QStringList &commands);
}
