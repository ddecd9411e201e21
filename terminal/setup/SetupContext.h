#pragma once
#include <QString>

class frmTankGraphics;
class RequestEngine;
class SetupScreens;
struct ConsoleSetupModel;
struct SiteWindowState;

// What every window of the setup chain works through: the site window (owner, request list and
// shared flags), the console setup model and the registry of target screens.
class SetupContext {
public:
    SetupContext(frmTankGraphics &siteWindow, SetupScreens &screens) : m_site(siteWindow), m_screens(screens) {}

    frmTankGraphics &siteWindow() const { return m_site; }
    RequestEngine &engine() const;
    SiteWindowState &state() const;
    ConsoleSetupModel &model() const;
    SetupScreens &screens() const { return m_screens; }

    // The link failed during a setup batch; cleared only by the site window's console button.
    bool &bSetupBatchCommError() const;
    bool bConsoleTypeC() const;
    // "3", "D" or "C"
    QString consoleType() const;
    // frmTankGraphics.ClearRequestList
    void clearRequestList() const;
    // tankgrph.ShowCommWindow: the site window shown again, bChildWindowUp cleared.
    void showCommWindow() const;

private:
    frmTankGraphics &m_site;
    SetupScreens &m_screens;
};
