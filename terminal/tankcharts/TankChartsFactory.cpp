/*
 * Opens the chart and density windows over the site window and brings the site window back after
 * the 20-point chart. Without a site window these calls do nothing.
 */
#include "TankChartsFactory.h"
#include "SiteSetupRecord.h"
#include "TankChartText.h"
#include "frm20PointChart.h"
#include "frm50PointChart.h"
#include "frmDensity.h"
#include "frmTankGraphics.h"
#include "modFileOps.h"
#include "modModelessMsgBox.h"

void TankChartsFactory::open50PointChart(int tank)
{
    if (m_siteWindow) frm50PointChart::Open(m_siteWindow, m_siteWindow->logic().engine(), tank);
}

void TankChartsFactory::offerNew20PointChart()
{
    if (!m_siteWindow) return;
    const qint32 site = CurrentSite().SiteID;
    if (!modFileOps::FileExists(TankChartText::TwentyPointPattern(site))) return;
    // The file shown is the newest when the offer is made.
    const QString file = TankChartText::NewestTwentyPointFile(site);
    // Any answer but OK leaves the engine and the site window untouched.
    if (modModelessMsgBox::ModelessMsgBox(OfferText(), 1, QStringLiteral("Ombrix")) != modModelessMsgBox::vbOK) return;
    RequestEngine &engine = m_siteWindow->logic().engine();
    engine.state().bOtherWindowShown = true;
    engine.removeNonPollingRequests();
    engine.showStillProcessing();
    auto *chart = new frm20PointChart(m_siteWindow, file);
    // No pointer to the chart is kept here, so the window deletes itself once closed.
    chart->setAttribute(Qt::WA_DeleteOnClose);
    // Set before the chart is shown, as this is what brings the hidden site window back. The
    // callback holds this factory, which must outlive the chart.
    chart->onClosed = [this] { showCommWindow(); };
    chart->Form_Load();
    m_siteWindow->hide();
    chart->show();
}

void TankChartsFactory::openDensity(QWidget *over)
{
    if (m_siteWindow) frmDensity::Open(over ? over : m_siteWindow, m_siteWindow->logic().engine());
}

void TankChartsFactory::showCommWindow()
{
    // The chart calls this when it closes, so the site window is checked again.
    if (!m_siteWindow) return;
    m_siteWindow->logic().engine().showCommWindow();
    m_siteWindow->show();
    m_siteWindow->raise();
}
