/*
 * Connects the main window's buttons and settings menu to the windows that show alarms,
 * calibration status and communication settings. The alarm and status windows take over the main
 * window's place: they are moved to its position, it is hidden, and their callback shows it again.
 * Their callbacks also let them ask the controller for a new marker pass.
 */
#include "MarkerWindows.h"
#include "SiteManagerController.h"
#include "SiteManagerWindows.h"
#include "TreeMarkers.h"
#include "WindowPlacement.h"
#include "TreeTags.h"
#include "frmAlarms.h"
#include "frmSiteSelection.h"
#include "frmTabulon.h"
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include "frmAdvSettingsComm.h"
#include "frmUpdtModemInitStr.h"

namespace MarkerWindows {
namespace {
void showMain(frmSiteSelection &window)
{
    window.show();
    window.raise();
}

// A siteId of 0 stands for all sites. The site and the callbacks are set before Load, so that
// loading already finds them, and the position is read while the main window is still shown.
void ShowAlarms(frmSiteSelection &window, SiteManagerController &controller, SiteManagerWindows &windows, qint32 siteId)
{
    auto *alarms = new frmAlarms(controller.tree);
    alarms->setAttribute(Qt::WA_DeleteOnClose);
    alarms->nCurrentSiteId = siteId;
    alarms->checkForAlarmsAndWarnings = [&controller] { controller.CheckForAlarmsAndWarnings(); };
    alarms->showCommWindow = [&window] { showMain(window); };
    alarms->showBrowser = [&windows](const QString &url, qint32 site, std::function<void()> closed) {
        windows.OpenBrowser(site, url, std::move(closed));
    };
    WindowPlacement::moveTo(alarms, WindowPlacement::framePosition(&window));
    window.hide();
    alarms->Load();
}
}

// The caller owns the returned markers. They and the connections keep references to the window,
// the controller and the openers, so these must outlive their use; the connections themselves end
// with the window.
std::unique_ptr<TreeMarkers> install(frmSiteSelection &window, SiteManagerController &controller, SiteManagerWindows &windows)
{
    auto markers = std::make_unique<TreeMarkers>(controller.tree, controller.state, [&window] { window.showNodeImages(); });
    QObject::connect(window.cmdViewErrors, &QPushButton::clicked, &window,
                     [&window, &controller, &windows] { ShowAlarms(window, controller, windows, 0); });
    QObject::connect(window.cmdStatus, &QPushButton::clicked, &window, [&window, &controller, &windows] {
        const QString tag = window.selectedNodeTag();
        // Other nodes are ignored. The site id is the tag without its first character, so a tag
        // ending in 12 after that character opens site 12.
        if (General::IsSiteTag(tag))
            ShowAlarms(window, controller, windows, tag.mid(1).toInt());
    });
    // The Settings menu's items for the modem string and the advanced communication settings
    // (the menu is shared with the other settings dialogs).
    QMenu *settings = window.cmdSettings->menu();
    // An existing menu is extended, because setting a new one would drop the items of the other
    // dialogs. A new menu gets the button as parent, since setMenu does not take ownership.
    if (!settings) {
        settings = new QMenu(window.cmdSettings);
        settings->setObjectName(QStringLiteral("mnuSettings"));
        window.cmdSettings->setMenu(settings);
    }
    QAction *modem = settings->addAction(QStringLiteral("Modem Initialization"));
    modem->setObjectName(QStringLiteral("mnuModemInitialization"));
    QObject::connect(modem, &QAction::triggered, &window, [] {
        // The guarded pointer turns null when the closed window is deleted, so the next click
        // builds a new one; until then a click just raises the open one.
        static QPointer<frmUpdtModemInitStr> open;
        if (!open) {
            open = new frmUpdtModemInitStr;
            open->setAttribute(Qt::WA_DeleteOnClose);
            open->Load();
        }
        open->raise();
    });
    QAction *advanced = settings->addAction(QStringLiteral("Advanced Communications"));
    advanced->setObjectName(QStringLiteral("mnuAdvancedCommunications"));
    QObject::connect(advanced, &QAction::triggered, &window, [&window] {
        static QPointer<frmAdvSettingsComm> open;
        if (!open) {
            open = new frmAdvSettingsComm(&window);
            open->setAttribute(Qt::WA_DeleteOnClose);
            open->Load();
        }
        open->raise();
    });
    return markers;
}

void ShowTabulonStatus(frmSiteSelection &window, SiteManagerController &controller, qint32 siteId)
{
    auto *status = new frmTabulon(controller.tree);
    status->setAttribute(Qt::WA_DeleteOnClose);
    status->nCurrentSiteId = siteId;
    status->checkForAlarmsAndWarnings = [&controller] { controller.CheckForAlarmsAndWarnings(); };
    status->showCommWindow = [&window] { showMain(window); };
    WindowPlacement::moveTo(status, WindowPlacement::framePosition(&window));
    window.hide();
    status->Load();
}
}
