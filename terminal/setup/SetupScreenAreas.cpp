/*
 * Fills one registry by running each area's register function in turn, which makes the areas'
 * windows reachable by name.
 */
#include "SetupScreens.h"

void registerSetupMenus(SetupScreens &screens);
void registerMainMenuScreens(SetupScreens &screens);
void registerSystemSetupScreens(SetupScreens &screens);
void registerTankSetupScreens(SetupScreens &screens);
void registerCommSetupScreens(SetupScreens &screens);
void registerReconSetupScreens(SetupScreens &screens);

void registerSetupScreenAreas(SetupScreens &screens)
{
    // A name added twice keeps the factory added last.
    registerSetupMenus(screens);
    registerMainMenuScreens(screens);
    registerSystemSetupScreens(screens);
    registerTankSetupScreens(screens);
    registerCommSetupScreens(screens);
    registerReconSetupScreens(screens);
}
