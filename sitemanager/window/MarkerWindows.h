#pragma once
#include <QtGlobal>
#include <functional>
#include <memory>

class SiteManagerController;
class SiteManagerWindows;
class TreeMarkers;
class frmSiteSelection;

// The tree markers of the main window and the windows that show what they announce: the
// unviewed-alarms window (Status for the selected site, View Errors for all sites) and the
// calibration status of a site. The unviewed-alarms window opens the web page window through
// `windows`.
namespace MarkerWindows {
std::unique_ptr<TreeMarkers> install(frmSiteSelection &window, SiteManagerController &controller, SiteManagerWindows &windows);
// The opener of the calibration status window for a site (the tree's site menu).
void ShowTabulonStatus(frmSiteSelection &window, SiteManagerController &controller, qint32 siteId);
}
