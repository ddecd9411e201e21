/*
 * Builds the site manager's parts, wires them to one another and releases them in a fixed order.
 * The controller comes first because the services take its state; it gets raw pointers to them
 * through parts() once they exist, and the window's helpers follow. The assembly also hands itself
 * over for the tree refresh calls: those go on to markers and commands, which are built later than
 * the hand-over, hence the null tests.
 */
#include "SiteManagerAssembly.h"
#include "WindowPlacement.h"
#include "DialInService.h"
#include "MarkerWindows.h"
#include "SiteManagerController.h"
#include "SiteManagerPropertiesOpener.h"
#include "SiteManagerWindows.h"
#include "SiteTreeCommands.h"
#include "TreeMarkers.h"
#include "VornAlarmService.h"
#include "VornServlets.h"
#include "frmPollingQueue.h"
#include <QPushButton>

SiteManagerAssembly::SiteManagerAssembly()
    : controller(std::make_unique<SiteManagerController>(window, wskVorn))
{
    forwarding.attach(controller->state);
    // Looks the forwarding up at each call instead of now, as the controller is given its parts
    // only by setParts below.
    dialIn = std::make_unique<DialInService>(controller->state, [this] { return controller->parts().forwarding; });
    servlets = std::make_unique<VornServlets>(controller->state);
    alarmListener = std::make_unique<VornAlarmService>(*dialIn, controller->state, *servlets,
                                                       [this] { controller->CheckForAlarmsAndWarnings(); });
    controller->setParts(parts());
    window.setController(controller.get());
    // The tree's work and the main window's commands; the other areas' windows through one opener.
    openers = std::make_unique<MainWindowOpeners>(window, [this](bool tcpToo) {
        if (dialIn)
            dialIn->RestartPaths(tcpToo);
    });
    markers = MarkerWindows::install(window, *controller, *openers);
    propertiesOpener = std::make_unique<SiteManagerPropertiesOpener>(controller->state, &window);
    openers->setPropertiesOpener(propertiesOpener.get());
    commands = std::make_unique<SiteTreeCommands>(window, *controller, *openers,
                                                  SiteTreeCommands::Services{servlets.get()});
    queueWindow = std::make_unique<frmPollingQueue>(*controller);
    queueWindow->showCommWindow = [this] {
        window.show();
        window.raise();
    };
    QObject::connect(window.cmdViewQueue, &QPushButton::clicked, &window, [this] {
        // The position is read while the main window is still on screen; showCommWindow above is
        // the way back.
        WindowPlacement::moveTo(queueWindow.get(), WindowPlacement::framePosition(&window));
        window.hide();
        queueWindow->show();
    });
}

SiteManagerAssembly::~SiteManagerAssembly()
{
    // The windows' helpers and the controller first, then the parts it drove; the e-mail
    // forwarding (and the sender object with it), the window and the status link last.
    queueWindow.reset();
    propertiesOpener.reset();
    openers.reset();
    controller.reset();
    // reset() empties the pointer before it deletes the object, so a tree refresh call that comes
    // once commands or markers is gone finds null and does nothing.
    commands.reset();
    markers.reset();
    alarmListener.reset();
    servlets.reset();
    dialIn.reset();
}

SiteManagerParts SiteManagerAssembly::parts()
{
    // Lends the pointers only: the destructor drops the controller before the services behind
    // them.
    return SiteManagerParts{dialIn.get(), &forwarding, alarmListener.get(), this};
}

void SiteManagerAssembly::CheckForAlarmsAndWarnings()
{
    if (markers)
        markers->CheckForAlarmsAndWarnings();
}

void SiteManagerAssembly::PropagateGroupMarkers()
{
    if (!markers)
        return;
    markers->PropagateGroupMarkers();
    window.showNodeImages();
}

void SiteManagerAssembly::EnableButtonsForRoot()
{
    if (commands)
        commands->EnableButtonsForRoot();
}

void SiteManagerAssembly::EnableButtonsForNode(const QString &tag)
{
    if (commands)
        commands->EnableButtonsForNode(tag);
}
