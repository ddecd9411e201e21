/*
 * Opens the real windows behind the main window's commands. Each opener first calls the base
 * class's version with the same arguments and then creates, or brings forward, its own window.
 * Properties and browser windows hide the main window and show it again through a callback when
 * they are done.
 */
#include "SiteManagerWindows.h"
#include "ConsoleSetupModel.h"
#include "ReportWindow.h"
#include "SiteManagerPropertiesOpener.h"
#include "Twips.h"
#include "frmBrowser.h"
#include "frmCustomCommands.h"
#include "frmDialIn.h"
#include "frmEmailOverview.h"
#include "frmReports.h"
#include <QPointer>

MainWindowOpeners::MainWindowOpeners(QWidget &mainWindow, std::function<void(bool)> restartDialIn)
    : m_main(mainWindow)
    , m_restartDialIn(std::move(restartDialIn))
{
}

void MainWindowOpeners::OpenProperties(qint32 siteId, const QPoint &topLeft)
{
    SiteManagerWindows::OpenProperties(siteId, topLeft);
    if (!m_properties) return;
    // The given position is in twips and is converted to pixels; it replaces the place that the
    // opener took from the main window.
    if (frmProperties *dialog = OpenSiteProperties(*m_properties, siteId))
        dialog->move(Twips::toPixels(topLeft.x(), &m_main), Twips::toPixels(topLeft.y(), &m_main));
}

frmReports *FlashOnDialInAlarms(frmReports *reports)
{
    // The check reads the live alarm state each time it is called. A null window passes through,
    // which makes OpenReports return false.
    if (reports)
        reports->setNoConsoleAlarms([] { return consoleSetupModel().liveAlarms.NoActiveAlarms; });
    return reports;
}

bool MainWindowOpeners::OpenReports(const QString &tag, const QString &text)
{
    SiteManagerWindows::OpenReports(tag, text);
    return FlashOnDialInAlarms(ReportWindow::open(tag, text, &m_main)) != nullptr;
}

void MainWindowOpeners::OpenBrowser(qint32 siteId, const QString &url, std::function<void()> closed)
{
    SiteManagerWindows::OpenBrowser(siteId, url, closed);
    auto *browser = new frmBrowser;
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->nCurrentSiteId = siteId;
    browser->setURL(url);
    // With a callback the browser blocks the other windows and hands control back to the caller,
    // such as the alarms window. Without one it brings back the main window itself, through a
    // guarded pointer, because the parentless browser could outlive it.
    if (closed) {
        browser->setWindowModality(Qt::ApplicationModal);
        browser->showCommWindow = std::move(closed);
    } else {
        QPointer<QWidget> main = &m_main;
        browser->showCommWindow = [main] {
            if (main) {
                main->show();
                main->raise();
            }
        };
    }
    browser->Load();
    m_main.hide();
    browser->show();
}

void MainWindowOpeners::OpenDialIn()
{
    SiteManagerWindows::OpenDialIn();
    // One dialog at a time: a second click brings the open one forward.
    if (!m_dialIn) {
        // The callback is copied, so the dialog does not depend on this object; an empty one is
        // skipped.
        auto restart = m_restartDialIn;
        m_dialIn = new frmDialIn([restart](bool tcpToo) { if (restart) restart(tcpToo); }, frmDialIn::computerAddress(), &m_main);
        m_dialIn->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Also restores a minimised dialog.
    m_dialIn->showNormal();
    m_dialIn->raise();
    m_dialIn->activateWindow();
}

void MainWindowOpeners::OpenEmailOverview(const QRect &placement, bool maximised)
{
    SiteManagerWindows::OpenEmailOverview(placement, maximised);
    // The overview takes the main window's place and size (the main window is in its normal state now).
    frmEmailOverview *overview = frmEmailOverview::Open(&m_main);
    if (maximised)
        overview->setWindowState(Qt::WindowMaximized);
}

void MainWindowOpeners::OpenCustomCommands()
{
    SiteManagerWindows::OpenCustomCommands();
    frmCustomCommands::Open(); // one editor: a second click brings it back
}
