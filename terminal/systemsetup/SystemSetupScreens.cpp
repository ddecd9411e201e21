/*
 * Registers the system setup screens by name, each with a function that creates the screen for the
 * context it is given. The functions capture nothing, so they do not depend on this call's locals,
 * and each call makes a fresh screen object.
 */
#include "SetupScreens.h"
#include "frmSystemSetupEuroProto.h"
#include "frmSystemSetupHeader.h"
#include "frmSystemSetupLangugage.h"
#include "frmSystemSetupSecurity.h"
#include "frmSystemSetupShiftTime.h"
#include "frmSystemSetupTemp.h"
#include "frmSystemSetupTime.h"
#include "frmSystemSetupTimeDate.h"

// The eight screens of the system setup menu.
void registerSystemSetupScreens(SetupScreens &screens)
{
    // The name keeps the spelling of the class. The constructor in frmSystemSetupHeader.cpp passes
    // the same text to SetupScreen, so renaming a screen means changing both places together.
    screens.add(QStringLiteral("frmSystemSetupHeader"), [](SetupContext &c) { return new frmSystemSetupHeader(c); });
    screens.add(QStringLiteral("frmSystemSetupLangugage"), [](SetupContext &c) { return new frmSystemSetupLangugage(c); });
    screens.add(QStringLiteral("frmSystemSetupSecurity"), [](SetupContext &c) { return new frmSystemSetupSecurity(c); });
    screens.add(QStringLiteral("frmSystemSetupEuroProto"), [](SetupContext &c) { return new frmSystemSetupEuroProto(c); });
    screens.add(QStringLiteral("frmSystemSetupShiftTime"), [](SetupContext &c) { return new frmSystemSetupShiftTime(c); });
    screens.add(QStringLiteral("frmSystemSetupTime"), [](SetupContext &c) { return new frmSystemSetupTime(c); });
    screens.add(QStringLiteral("frmSystemSetupTimeDate"), [](SetupContext &c) { return new frmSystemSetupTimeDate(c); });
    screens.add(QStringLiteral("frmSystemSetupTemp"), [](SetupContext &c) { return new frmSystemSetupTemp(c); });
}
