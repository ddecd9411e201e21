#pragma once
#include <QList>
#include <QString>
#include <QStringList>

struct ConsoleSetupModel;

// The lines the tank set-up and alarm limit screens show for one tank, from the values the menu
// read into the console setup model (pure: the screens only show them).
namespace TankSetupText {
// The configured tanks (active flag 2) from 1 to lastTank.
QList<int> ConfiguredTanks(int lastTank);
// "CAPTION" padded to 22 columns, then the value.
QString Line(const QString &caption, const QString &value);

QStringList SetUpLines(const ConsoleSetupModel &model, int tank);
QStringList LimitLines(const ConsoleSetupModel &model, int tank);
}
