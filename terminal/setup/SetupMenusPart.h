#pragma once
#include "SetupScreens.h"
#include "TerminalWindows.h"
#include <QPointer>
#include <memory>

class SetupContext;
class SetupWindow;

// The setup menus' part of the site window's factory: the console button of a JQX-M1 family
// console ("3", "D", "C") opens the main setup menu; every menu and screen comes from the registry.
class SetupMenusPart : public TerminalWindowsPart {
public:
    SetupMenusPart();
    ~SetupMenusPart() override;
    void setSiteWindow(frmTankGraphics *siteWindow) override;
    bool openSetupMenus() override;

    SetupScreens &screens() { return m_screens; }
    // The main menu while it is open.
    SetupWindow *mainMenu() const;

private:
    SetupScreens m_screens;
    std::unique_ptr<SetupContext> m_context;
    QPointer<SetupWindow> m_main;
};
