#include "SetupScreens.h"
#include "frmAbout.h"
#include "frmDiagnostics.h"
#include "frmManualTankTest.h"

// The screens of the main setup menu that only show or act.
void registerMainMenuScreens(SetupScreens &screens)
{
    screens.add(QStringLiteral("frmAbout"), [](SetupContext &c) { return new frmAbout(c); });
    screens.add(QStringLiteral("frmDiagnostics"), [](SetupContext &c) { return new frmDiagnostics(c); });
    screens.add(QStringLiteral("frmManualTankTest"), [](SetupContext &c) { return new frmManualTankTest(c); });
}
