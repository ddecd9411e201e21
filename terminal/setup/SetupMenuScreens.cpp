/*
 * Registers one factory for each menu table; the lambda captures a pointer to a static table,
 * which stays valid.
 */
#include "SetupMenu.h"
#include "SetupScreens.h"

void registerSetupMenus(SetupScreens &screens)
{
    for (const SetupMenuTable *t :
         {&SetupMenuTables::mainMenu(), &SetupMenuTables::systemMenu(), &SetupMenuTables::tankMenu()})
        screens.add(t->name, [t](SetupContext &c) { return new SetupMenu(c, *t); });
}
