#pragma once
#include <QStringList>

// The lines the tank windows share: the alarm limits and the set-up values, each block with its
// heading when any of its values is set, value lines in the given column.
namespace TankWindowText {
void AppendLimitsAndSetup(QStringList &lines, int tank, int column);
}
