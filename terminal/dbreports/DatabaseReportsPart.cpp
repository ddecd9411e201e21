/*
 * Opens the report window for the site window and hooks the two together: the reports read the
 * site's alarm state, and their unloading brings the site window back.
 */
#include "DatabaseReportsPart.h"
#include "RequestEngine.h"
#include "ReportWindow.h"
#include "frmReports.h"
#include "frmTankGraphics.h"

bool DatabaseReportsPart::openDatabaseReports(const QString &tag, const QString &name)
{
    if (!m_siteWindow) return false;
    // The callbacks capture this local pointer rather than the part itself.
    frmTankGraphics *site = m_siteWindow;
    frmReports *w = ReportWindow::open(tag, name, site);
    if (!w) return false;
    w->setNoConsoleAlarms([site] { return site->logic().state().bNoConsoleAlarms(); });
    w->setOnUnload([site] {
        site->show();
        site->raise();
        site->logic().engine().showCommWindow();
    });
    m_window = w;
    return true;
}
