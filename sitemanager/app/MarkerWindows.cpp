/*
 * Wires the main window's two alarm buttons and opens the alarm and Tabulon windows in its place.
 * An opened window takes over the main window's position, the main window is hidden, and a
 * callback given to the opened one brings it back. The lambdas hold the window and the controller
 * by reference, so both must outlive the connections and the opened windows.
 */
#include "MarkerWindows.h"
#include "SiteManagerController.h"
#include "TreeMarkers.h"
#include "TreeTags.h"
#include "frmAlarms.h"
#include "frmSiteSelection.h"
#include "frmTabulon.h"
#include <QPushButton>

namespace MarkerWindows {
namespace {
void showMain(frmSiteSelection &window)
{
    window.show();
    window.raise();
}

void ShowAlarms(frmSiteSelection &window, SiteManagerController &controller, qint32 siteId)
{
    auto *alarms = new frmAlarms(controller.tree);
    // The window has no parent, so closing it is what frees it.
    alarms->setAttribute(Qt::WA_DeleteOnClose);
    alarms->nCurrentSiteId = siteId;
    alarms->checkForAlarmsAndWarnings = [&controller] { SiteManagerSeams::run(controller.seams().CheckForAlarmsAndWarnings); };
    alarms->showCommWindow = [&window] { showMain(window); };
    alarms->move(window.pos());
    window.hide();
    alarms->Load();
}
}

std::unique_ptr<TreeMarkers> install(frmSiteSelection &window, SiteManagerController &controller)
{
    auto markers = std::make_unique<TreeMarkers>(controller.tree, controller.state, [&window] { window.showNodeImages(); });
    QObject::connect(window.cmdViewErrors, &QPushButton::clicked, &window,
                     [&window, &controller] { ShowAlarms(window, controller, 0); });
    QObject::connect(window.cmdStatus, &QPushButton::clicked, &window, [&window, &controller] {
        const QString tag = window.selectedNodeTag();
        // The site id is the tag without its first character; a rest that is no number gives 0,
        // the id the errors button passes.
        if (General::IsSiteTag(tag))
            ShowAlarms(window, controller, tag.mid(1).toInt());
    });
    return markers;
}

void ShowTabulonStatus(frmSiteSelection &window, SiteManagerController &controller, qint32 siteId)
{
    auto *status = new frmTabulon(controller.tree);
    status->setAttribute(Qt::WA_DeleteOnClose);
    status->nCurrentSiteId = siteId;
    status->checkForAlarmsAndWarnings = [&controller] { SiteManagerSeams::run(controller.seams().CheckForAlarmsAndWarnings); };
    status->showCommWindow = [&window] { showMain(window); };
    status->move(window.pos());
    window.hide();
    status->Load();
}
}
