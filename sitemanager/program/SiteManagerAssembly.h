#pragma once
#include "EmailForwarding.h"
#include "SiteManagerParts.h"
#include "VornListener.h"
#include "frmSiteSelection.h"
#include <memory>

class DialInService;
class MainWindowOpeners;
class SiteManagerController;
class SiteManagerPropertiesOpener;
class SiteTreeCommands;
class TreeMarkers;
class VornAlarmService;
class VornServlets;
class frmPollingQueue;

// The site manager's parts, owned and built in their order, handed to the main window and its
// controller; the window is not loaded here. The destructor releases them in one visible order.
class SiteManagerAssembly : private TreeRefresh {
public:
    SiteManagerAssembly();
    ~SiteManagerAssembly() override;
    SiteManagerAssembly(const SiteManagerAssembly &) = delete;
    SiteManagerAssembly &operator=(const SiteManagerAssembly &) = delete;

    // The parts as the controller gets them.
    SiteManagerParts parts();

    VornListener wskVorn{QStringLiteral("wskVorn"), VornListener::statusWordsFromUnidentified()};
    frmSiteSelection window;
    AlarmForwarding forwarding; // the e-mail sender object goes with it, at the end
    std::unique_ptr<SiteManagerController> controller;
    std::unique_ptr<DialInService> dialIn;
    std::unique_ptr<VornServlets> servlets;
    std::unique_ptr<VornAlarmService> alarmListener;
    std::unique_ptr<TreeMarkers> markers;
    // The tree's work and the main window's commands; the other areas' windows through one opener.
    std::unique_ptr<MainWindowOpeners> openers;
    std::unique_ptr<SiteManagerPropertiesOpener> propertiesOpener;
    std::unique_ptr<SiteTreeCommands> commands;
    std::unique_ptr<frmPollingQueue> queueWindow;

private:
    void CheckForAlarmsAndWarnings() override;
    void PropagateGroupMarkers() override;
    void EnableButtonsForRoot() override;
    void EnableButtonsForNode(const QString &tag) override;
};
