#pragma once
#include <QString>
#include "TerminalWindows.h"

// The tank windows' part of the site window's factory: a left click on an active tank opens
// its detail window, a right click its pop-up. The site window is set once it exists.
class TankWindowsFactory : public TerminalWindowsPart {
public:
    void openTankDetail(int tank) override;
    void openTankPopup(int tank) override;
    bool isOpen(int engineWindow) const override;
    // The 50-point chart of a tank, from the detail window's chart button (not plugged in: nothing).
    virtual void open50PointChart(int tank) { Q_UNUSED(tank); }

protected:
    bool m_detailOpen = false;
};
