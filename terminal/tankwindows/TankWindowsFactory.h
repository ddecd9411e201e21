#pragma once
#include <QString>
#include "SiteWindowFactory.h"

class QWidget;

// The site window's factory with the tank windows plugged in: a right click on an active tank
// opens its pop-up. The site window is set once it exists.
class TankWindowsFactory : public SiteWindowFactory {
public:
    void setSiteWindow(QWidget *siteWindow) { m_siteWindow = siteWindow; }
    void openTankPopup(int tank) override;

protected:
    QWidget *m_siteWindow = nullptr;
};
