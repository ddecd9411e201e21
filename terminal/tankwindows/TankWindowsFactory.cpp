#include "TankWindowsFactory.h"
#include "frmTankPopup.h"

void TankWindowsFactory::openTankPopup(int tank)
{
    if (m_siteWindow) frmTankPopup::Open(m_siteWindow, tank);
}
