/*
 * Opens the console reports window at the site window's position, wires its callbacks to the site
 * and to this part, and hands it the reply lines. The window deletes itself on close, which nulls
 * the guarded pointer, so lines arriving afterwards are dropped.
 */
#include "ConsoleReportsPart.h"
#include "WindowPlacement.h"
#include "RequestEngine.h"
#include "frmJqxReports.h"
#include "frmTankGraphics.h"
#include <QListWidget>

bool ConsoleReportsPart::openConsoleReports()
{
    if (!m_siteWindow) return false;
    // The close event runs inside this call, so the old window cancels its running report before
    // the new one is built; deletion follows later from the event loop.
    if (m_window) m_window->close();
    frmTankGraphics *site = m_siteWindow;
    auto *w = new frmJqxReports(site->logic().engine(), site);
    w->setAttribute(Qt::WA_DeleteOnClose);
    WindowPlacement::moveTo(w, WindowPlacement::framePosition(site));
    w->openAdjust = [this](QWidget *over) { if (openAdjust) openAdjust(over); };
    w->openDensity = [this](QWidget *over) { if (openDensity) openDensity(over); };
    // The caption flashes while the console's last alarm list lit its LED or sounded its beeper.
    w->noLedOrBeepAlarm = [site] { return site->logic().state().bNoConsoleAlarms(); };
    w->unloaded = [site] {
        site->show();
        site->raise();
    };
    m_window = w;
    w->Form_Load();
    w->lstReports->clear();
    w->show();
    return true;
}

bool ConsoleReportsPart::isOpen(int engineWindow) const
{
    return engineWindow == int(EngineWindow::Reports) && m_window && m_window->isVisible();
}

void ConsoleReportsPart::reportLine(const QString &line)
{
    if (m_window) m_window->AddReportLine(line);
}
