/*
 * Opens the tank windows over the site window and does nothing while that is not set. The detail
 * window gets callbacks for redrawing the site and opening the chart.
 */
#include "TankWindowsFactory.h"
#include "frmTankDetail.h"
#include "frmTankGraphics.h"
#include "frmTankPopup.h"

void TankWindowsFactory::openTankDetail(int tank)
{
    if (!m_siteWindow) return;
    m_detailOpen = true;
    frmTankGraphics *site = m_siteWindow;
    frmTankDetail::Open(
        site, site->logic().engine(), tank, [site] { site->drawTanks(); site->update(); },
        [this](int t) { open50PointChart(t); });
    // Open returns only after the modal window closes, so isOpen reports true throughout its life.
    m_detailOpen = false;
}

void TankWindowsFactory::openTankPopup(int tank)
{
    if (m_siteWindow) frmTankPopup::Open(m_siteWindow, tank);
}

bool TankWindowsFactory::isOpen(int engineWindow) const
{
    return engineWindow == int(EngineWindow::TankDetail) && m_detailOpen;
}
