/*
 * Registers nine setup screens by name, each with a function that makes a new screen from the
 * SetupContext it is given. Registering builds no screen itself; a screen comes into being only
 * when its function is called, and then works on the context of that call.
 */
#include "PortScreens.h"
#include "SetupScreens.h"
#include "frmAdvancedCommSetUp.h"
#include "frmAutoDialSetup.h"
#include "frmAutodialAlarmSetup.h"
#include "frmSetUpAlarmRelay.h"

// The communication and alarm screens of the system setup menu.
void registerCommSetupScreens(SetupScreens &screens)
{
    screens.add(QStringLiteral("frmSetUpComm"), [](SetupContext &c) { return new frmSetUpComm(c); });
    screens.add(QStringLiteral("frmSetupCommModem"), [](SetupContext &c) { return new frmSetupCommModem(c); });
    screens.add(QStringLiteral("frmSetupCommPrinter"), [](SetupContext &c) { return new frmSetupCommPrinter(c); });
    screens.add(QStringLiteral("frmSetupAutoPrint"), [](SetupContext &c) { return new frmSetupAutoPrint(c); });
    // The name must stay the same as the text frmSetupCommModem passes to handOverTo after a
    // successful read.
    screens.add(QStringLiteral("frmAdvancedCommSetUp"), [](SetupContext &c) { return new frmAdvancedCommSetUp(c); });
    screens.add(QStringLiteral("frmAutoDialSetup"), [](SetupContext &c) { return new frmAutoDialSetup(c); });
    screens.add(QStringLiteral("frmSetUpAlarmRelay"), [](SetupContext &c) { return new frmSetUpAlarmRelay(c); });
    screens.add(QStringLiteral("frmAutodialAlarmSetup"), [](SetupContext &c) { return new frmAutodialAlarmSetup(c); });
    screens.add(QStringLiteral("frmAutodialHVBAlarmSetup"), [](SetupContext &c) { return new frmAutodialHVBAlarmSetup(c); });
}
