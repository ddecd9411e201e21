#include "SetupScreens.h"

void registerSetupMenus(SetupScreens &screens);
void registerMainMenuScreens(SetupScreens &screens);
void registerCommSetupScreens(SetupScreens &screens);

void registerSetupScreenAreas(SetupScreens &screens)
{
    registerSetupMenus(screens);
    registerMainMenuScreens(screens);
    registerCommSetupScreens(screens);
}
