/*
 * Fills the screen registry once, ties it to a site window through the context, and opens the main
 * setup menu from there.
 */
#include "SetupMenusPart.h"
#include "SetupContext.h"
#include "SetupMenu.h"
#include "frmTankGraphics.h"

SetupMenusPart::SetupMenusPart() { registerSetupScreenAreas(m_screens); }

SetupMenusPart::~SetupMenusPart() = default;

void SetupMenusPart::setSiteWindow(frmTankGraphics *siteWindow)
{
    TerminalWindowsPart::setSiteWindow(siteWindow);
    // A null site window drops the context, and openSetupMenus() then returns false.
    m_context = siteWindow ? std::make_unique<SetupContext>(*siteWindow, m_screens) : nullptr;
}

bool SetupMenusPart::openSetupMenus()
{
    if (!m_context) return false;
    SetupWindow *menu = m_screens.create(QStringLiteral("frmMenuMainSetup"), *m_context);
    if (!menu) return false;
    m_main = menu;
    menu->Form_Load();
    menu->show();
    return true;
}

SetupWindow *SetupMenusPart::mainMenu() const { return m_main; }
