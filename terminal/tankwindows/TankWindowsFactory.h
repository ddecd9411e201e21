#pragma once
#include <QString>
#include "SiteWindowFactory.h"

class frmTankGraphics;

// The site window's factory with the tank windows plugged in: a left click on an active tank opens
// its detail window, a right click its pop-up. The site window is set once it exists.
class TankWindowsFactory : public SiteWindowFactory {
public:
    void setSiteWindow(frmTankGraphics *siteWindow) { m_siteWindow = siteWindow; }
    void openTankDetail(int tank) override;
    void openTankPopup(int tank) override;
    bool isOpen(int engineWindow) const override;
    // The 50-point chart of a tank, from the detail window's chart button (not plugged in: nothing).
    virtual void open50PointChart(int tank) { Q_UNUSED(tank); }

protected:
    frmTankGraphics *m_siteWindow = nullptr;
    bool m_detailOpen = false;
};
