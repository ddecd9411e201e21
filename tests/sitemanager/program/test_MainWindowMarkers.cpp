#include "MarkersFixture.h"
#include "SiteManagerAssembly.h"
#include "SiteManagerController.h"
#include "SiteManagerFakes.h"
#include "SiteManagerWindows.h"
#include "WebPageText.h"
#include "frmAlarms.h"
#include "frmBrowser.h"
#include "modURL.h"
#include "frmSiteSelection.h"
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

using SiteManagerFakes::waitUntil;

namespace {
// The shown top-level window of that class; null when none is shown.
template <class Window> Window *shownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<Window *>(w); found && found->isVisible())
            return found;
    return nullptr;
}
}

// The main window of the assembled program shows the markers of a pass that its controller runs,
// and its buttons open the unviewed-alarms window in its place.
TEST_F(TreeMarkersTest, TheMainWindowShowsThePassAndOpensTheAlarmsWindow)
{
    SiteManagerAssembly program;
    frmSiteSelection &window = program.window;
    SiteManagerController &controller = *program.controller;
    alarm(12, "02", "05");
    controller.RebuildTree();
    controller.CheckForAlarmsAndWarnings();
    const int deep = [&] {
        for (int i = 1; i <= controller.tree.nodeCount(); ++i)
            if (controller.tree.node(i).tag == "S12")
                return i;
        return 0;
    }();
    ASSERT_GT(deep, 0);
    EXPECT_EQ(window.nodeItem(deep)->icon(0).cacheKey() != 0, true);
    EXPECT_EQ(window.nodeItem(deep)->data(0, Qt::UserRole + 1).toInt(), 6);
    EXPECT_EQ(window.nodeItem(2)->data(0, Qt::UserRole + 1).toInt(), 3);
    EXPECT_EQ(window.nodeItem(1)->data(0, Qt::UserRole + 1).toInt(), 4);

    window.show();
    window.cmdViewErrors->setEnabled(true);
    window.cmdViewErrors->click();
    frmAlarms *alarms = shownWindow<frmAlarms>();
    ASSERT_NE(alarms, nullptr);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(alarms->trvAlarms->topLevelItemCount(), 1);
    alarms->chkAlarms->setChecked(true);
    alarms->cmdClose->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.nodeItem(deep)->data(0, Qt::UserRole + 1).toInt(), 4);
    EXPECT_TRUE(window.cmdSettings->menu() != nullptr);
}

// View Dispenser Errors of the window the main window's View Errors opens: the web application's
// alarm page in the program's web page window, modal over the alarms window, which comes back and
// asks the web application again when the page window closes.
TEST_F(TreeMarkersTest, ViewDispenserErrorsOpensTheAlarmPageOverTheAlarmsWindow)
{
    startVorn({"[UnviewedAlarmsExist]", "reply=ALARM"});
    SiteManagerAssembly program;
    frmSiteSelection &window = program.window;
    program.controller->RebuildTree();
    window.show();
    window.cmdViewErrors->setEnabled(true);
    window.cmdViewErrors->click();
    frmAlarms *alarms = shownWindow<frmAlarms>();
    ASSERT_NE(alarms, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !alarms->dispenserCheckRunning(); }, 15000));
    ASSERT_TRUE(alarms->cmdViewDispErrors->isEnabled());
    ASSERT_EQ(vorn->calls().size(), 1);

    alarms->cmdViewDispErrors->click();
    frmBrowser *browser = shownWindow<frmBrowser>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->URL(), modURL::GetURL(modURL::AlarmsPage, {}));
    EXPECT_EQ(browser->nCurrentSiteId, 0);
    EXPECT_EQ(browser->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(alarms->isVisible());
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(program.openers->requests.size(), 1);
    EXPECT_EQ(program.openers->requests.first().window, "frmBrowser");
    // The page itself, from the stand-in.
    const QString text = waitForPageText(*browser->webVorn, "Command alarm");
    EXPECT_TRUE(text.startsWith("Dispensers of all sites\n")) << text.toStdString();
    EXPECT_EQ(browser->webVorn->title(), "Vorn alarms and reports page");

    browser->cmdClose->click();
    EXPECT_TRUE(alarms->isVisible());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(waitUntil([&] { return vorn->servlets().count("UnviewedAlarmsExist") == 2 && !alarms->dispenserCheckRunning(); }, 15000));
    EXPECT_TRUE(vorn->calls().filter("UnviewedAlarmsExist").last().endsWith("UnviewedAlarmsExist?SiteID=0"));
    alarms->cmdClose->click();
    EXPECT_TRUE(window.isVisible());
}
