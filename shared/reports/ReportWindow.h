#pragma once
#include <QString>

class QWidget;
class frmReports;
class ReportViewerHandoff;

// Opening the report window from a program's main window.
namespace ReportWindow {
// Loads the report window and binds it to the node ("S", "G" or "R" and its id, the node's name).
// On success the main window is hidden, the report window shown modeless and returned; it
// deletes itself when it unloads, and the main window is shown again. nullptr when the tag names
// no node (the window is unloaded).
frmReports *open(const QString &nodeTag, const QString &nodeName, QWidget *mainWindow,
                 ReportViewerHandoff *viewers = nullptr);

// The site manager's Reports item: refuses with message 4766 when the tree holds no site, and
// with 4767 for a group or the root without any site; otherwise opens as above.
frmReports *openFromSiteTree(int siteNodeCount, const QString &nodeTag, const QString &nodeName,
                             QWidget *mainWindow, ReportViewerHandoff *viewers = nullptr);
}
