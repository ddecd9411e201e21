/*
 * Registers a maker for each reconciliation screen under its name; no screen is built here, as
 * each lambda creates one only when it is called with a context.
 */
#include "SetupScreens.h"
#include "frmJQXM1MeterEvents.h"
#include "frmJQXM1MeterMap.h"
#include "frmMenuReconSetup.h"
#include "frmSetupDPXReport.h"

// The reconciliation set-up menu, its two screens and the meter event diagnostics.
void registerReconSetupScreens(SetupScreens &screens)
{
    screens.add(QStringLiteral("frmMenuReconSetup"), [](SetupContext &c) { return new frmMenuReconSetup(c); });
    screens.add(QStringLiteral("frmSetupDPXReport"), [](SetupContext &c) { return new frmSetupDPXReport(c); });
    // This key and the next equal the names those constructors pass to SetupScreen.
    screens.add(QStringLiteral("frmJQXM1MeterMap"), [](SetupContext &c) { return new frmJQXM1MeterMap(c); });
    screens.add(QStringLiteral("frmJQXM1MeterEvents"), [](SetupContext &c) { return new frmJQXM1MeterEvents(c); });
}
