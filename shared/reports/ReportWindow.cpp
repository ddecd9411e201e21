/*
 * Swaps a program's main window for the report window and brings it back when the report window
 * unloads; the site tree entry first checks that there are sites to report on.
 */
#include "ReportWindow.h"
#include "ReportList.h"
#include "SiteSEtupADOR.h"
#include "StringTable.h"
#include "frmReports.h"
#include "modModelessMsgBox.h"
#include <QPointer>

namespace ReportWindow {
frmReports *open(const QString &nodeTag, const QString &nodeName, QWidget *mainWindow, ReportViewerHandoff *viewers)
{
    auto *w = new frmReports;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setViewerHandoff(viewers);
    // Binding comes before the main window is hidden, so a refused tag leaves that window as it
    // was.
    if (!w->InitReportForm(nodeTag, nodeName)) {
        delete w;
        return nullptr;
    }
    // The main window may be destroyed while the report window is open; the guarded pointer then
    // turns null and the callback does nothing.
    QPointer<QWidget> main = mainWindow;
    w->setOnUnload([main] {
        if (main) {
            main->show();
            main->raise();
        }
    });
    if (mainWindow)
        mainWindow->hide();
    w->show();
    return w;
}

frmReports *openFromSiteTree(int siteNodeCount, const QString &nodeTag, const QString &nodeName, QWidget *mainWindow,
                             ReportViewerHandoff *viewers)
{
    if (siteNodeCount == 0) {
        modModelessMsgBox::ModelessMsgBox(LoadResString(4766), 1, LoadResString(1006));
        return nullptr;
    }
    const QString kind = nodeTag.left(1);
    if (kind == QLatin1String("G") || kind == QLatin1String("R")) {
        bool ok = false;
        const qint32 group = nodeTag.mid(1).toInt(&ok);
        // For "G12" the number is 12. An id that is not a number gets the same message as a group
        // without sites.
        if (!ok || SiteSEtupADOR::CountSitesInGroups(ReportList::numericList(SiteSEtupADOR::GetDescendantGroupIds(group))) == 0) {
            modModelessMsgBox::ModelessMsgBox(LoadResString(4767), 1, LoadResString(1006));
            return nullptr;
        }
    } else if (kind != QLatin1String("S")) {
        return nullptr;
    }
    return open(nodeTag, nodeName, mainWindow, viewers);
}
}
