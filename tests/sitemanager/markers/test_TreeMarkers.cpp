#include "MarkersFixture.h"
#include "SiteManagerFakes.h"
#include "TabulonFiles.h"
#include "TreeMarkers.h"
#include "StringTable.h"
#include "TreePopupCaptions.h"
#include <QMenu>
#include "MarkerWindows.h"
#include "SiteManagerController.h"
#include "SiteManagerWindows.h"
#include "VornListener.h"
#include "frmAlarms.h"
#include "frmBrowser.h"
#include "WebPageText.h"
#include "modURL.h"
#include "frmSiteSelection.h"
#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>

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

// The marker pass on the fixture fleet: the unviewed rows, the web application's answers and the
// calibration files.
class TreeMarkersTest : public MarkersTest {
protected:
    void SetUp() override
    {
        MarkersTest::SetUp();
        markers = std::make_unique<TreeMarkers>(tree, state, [this] { ++shows; });
        markers->web().setTimeout(1500);
    }
    void pass()
    {
        markers->CheckForAlarmsAndWarnings();
        ASSERT_TRUE(waitUntil([this] { return !markers->busy(); }, 20000));
    }
    // Images of D1, R2, G10, G11, G12, S12, S13, S14.
    QList<int> images()
    {
        QList<int> out;
        for (const char *t : {"D1", "R2", "G10", "G11", "G12", "S12", "S13", "S14"})
            out << image(QString::fromLatin1(t));
        return out;
    }
    std::unique_ptr<TreeMarkers> markers;
    int shows = 0;
};

TEST_F(TreeMarkersTest, NothingUnviewedAndNoWebApplicationLeavesEveryNodePlain)
{
    alarm(12, "02", "05", 0, "3", -1);  // viewed
    alarm(13, "02", "05", 0, "1");      // history row
    alarm(14, "07", "07");              // no alarm type: level 0
    pass();
    EXPECT_EQ(images(), QList<int>({4, 1, 1, 1, 1, 4, 4, 4}));
    EXPECT_TRUE(markers->lstAlarmSites().isEmpty());
    EXPECT_TRUE(markers->lstWarningSites().isEmpty());
    EXPECT_GE(shows, 1);
}

TEST_F(TreeMarkersTest, RowsAndCalibrationLevelsGiveTheSiteImagesAndMarkEveryAncestor)
{
    struct Case {
        const char *name;
        QList<std::pair<QString, QString>> rows; // category, type of site 12
        QStringList files;                        // calibration files
        QList<int> expected;
    };
    const QList<Case> cases{
        {"warning", {{"03", "01"}}, {}, {4, 2, 2, 2, 2, 5, 4, 4}},
        {"alarm three levels down", {{"02", "05"}, {"02", "05"}}, {}, {4, 3, 3, 3, 3, 6, 4, 4}},
        {"alarm and warning", {{"03", "01"}, {"02", "05"}}, {}, {4, 3, 3, 3, 3, 6, 4, 4}},
        {"level 1 and warning", {{"03", "01"}}, {"000012_20260115abcd.OUT"}, {4, 2, 2, 2, 2, 8, 4, 4}},
        {"level 1 and alarm", {{"02", "05"}}, {"000012_20260115abcd.out", "000012_20260115abcd.ERR"}, {4, 3, 3, 3, 3, 9, 4, 4}},
        {"level 2 alone", {}, {"000012_20260115abcd.Err"}, {4, 1, 1, 1, 1, 10, 4, 4}},
        {"other kinds only", {}, {"000012_20260115abcd.HST", "000012_20260115abcd.DGN", "000120_x.OUT"}, {4, 1, 1, 1, 1, 4, 4, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM [Alarm Data]");
        for (const QString &f : QDir(txtFiles()).entryList(QDir::Files))
            QFile::remove(txtFiles() + f);
        for (const auto &[category, type] : c.rows)
            alarm(12, category, type);
        for (const QString &f : c.files)
            calibrationFile(f);
        pass();
        EXPECT_EQ(images(), c.expected);
        EXPECT_LE(markers->lstAlarmSites().size(), 1);
        for (const QString &id : markers->lstAlarmSites())
            EXPECT_FALSE(markers->lstWarningSites().contains(id));
    }
}

TEST_F(TreeMarkersTest, AWarningBesideAnAlarmLeavesTheSharedAncestorsAtAlarm)
{
    alarm(12, "02", "05");
    alarm(13, "03", "01");
    alarm(14, "03", "01");
    alarm(99999, "02", "05"); // no node
    pass();
    EXPECT_EQ(images(), QList<int>({4, 3, 3, 3, 3, 6, 5, 5}));
    EXPECT_EQ(markers->lstAlarmSites(), QStringList({"12", "99999"}));
    EXPECT_EQ(markers->lstWarningSites(), QStringList({"13", "14"}));
}

TEST_F(TreeMarkersTest, TheWebApplicationsAnswersMarkSitesAsTheyRead)
{
    struct Case {
        const char *name;
        QStringList behaviour; // lines of the servlet's section
        QList<int> expected;
    };
    const QList<Case> cases{
        {"alarm", {"reply.12=alarms exist"}, {4, 3, 3, 3, 3, 6, 4, 4}},
        {"warning", {"reply.12=Warning"}, {4, 2, 2, 2, 2, 5, 4, 4}},
        {"both words", {"reply.12=WARNING ALARM"}, {4, 3, 3, 3, 3, 6, 4, 4}},
        {"false", {"reply.12=FALSE"}, {4, 1, 1, 1, 1, 4, 4, 4}},
        {"garbage", {"reply.12=<html>%%?</html>"}, {4, 1, 1, 1, 1, 4, 4, 4}},
        // An error page that echoes the address names the servlet: it must mark nothing.
        {"HTTP 500", {"reply=Error in UnviewedAlarmsExist: ALARM WARNING", "http=500"}, {4, 1, 1, 1, 1, 4, 4, 4}},
        {"too slow", {"reply.12=ALARM", "wait.12=5000"}, {4, 1, 1, 1, 1, 4, 4, 4}},
    };
    state.bVornReady = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines{"[UnviewedAlarmsExist]"};
        lines << c.behaviour;
        startVorn(lines);
        pass();
        EXPECT_EQ(images(), c.expected);
        QStringList asked;
        for (const QString &call : vorn->calls())
            asked << call.mid(call.indexOf(QLatin1Char('?')));
        asked.sort();
        EXPECT_EQ(asked, QStringList({"?SiteID=12", "?SiteID=13", "?SiteID=14"}));
        vorn.reset();
    }
}

TEST_F(TreeMarkersTest, AWebWarningForASiteWithAnAlarmRowShowsTheAlarm)
{
    state.bVornReady = true;
    alarm(13, "02", "05");
    startVorn({"[UnviewedAlarmsExist]", "reply.13=WARNING", "reply.14=WARNING"});
    pass();
    EXPECT_EQ(images(), QList<int>({4, 3, 3, 1, 1, 4, 6, 5}));
    EXPECT_EQ(markers->lstWarningSites(), QStringList({"14"}));
}

TEST_F(TreeMarkersTest, ASlowWebApplicationNeverHoldsTheCallerAndACallDuringThePassReturnsAtOnce)
{
    state.bVornReady = true;
    alarm(13, "02", "05");
    startVorn({"[UnviewedAlarmsExist]", "reply=ALARM", "wait=800"});
    QElapsedTimer t;
    t.start();
    markers->CheckForAlarmsAndWarnings();
    EXPECT_LT(t.elapsed(), 500);
    EXPECT_TRUE(markers->busy());
    EXPECT_EQ(image("S13"), 6); // the rows show at once
    EXPECT_EQ(image("S12"), 4);
    const int before = shows;
    markers->CheckForAlarmsAndWarnings(); // nested: nothing
    EXPECT_EQ(shows, before);
    ASSERT_TRUE(waitUntil([this] { return !markers->busy(); }, 10000));
    EXPECT_EQ(images(), QList<int>({4, 3, 3, 3, 3, 6, 6, 6}));
    EXPECT_EQ(vorn->calls().size(), 3);

    // A round that outlasts its limit is cut; the unanswered sites keep their last answers.
    startVorn({"[UnviewedAlarmsExist]", "reply=FALSE", "wait=5000", "reply.14=FALSE", "wait.14=0"});
    markers->setRoundLimit(600);
    t.restart();
    pass();
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(images(), QList<int>({4, 3, 3, 3, 3, 6, 6, 4}));
}

TEST_F(TreeMarkersTest, TheSiteLevelReadsTheFolder)
{
    calibrationFile("000012_20260115abcd.ERR");
    calibrationFile("000013_20260115abcd.HST");
    calibrationFile("000014_20260115abcd.err");
    calibrationFile("000014_x.OUT");
    EXPECT_EQ(TabulonFiles::TabulonSiteLevel(12), 2);
    EXPECT_EQ(TabulonFiles::TabulonSiteLevel(13), 0);
    EXPECT_EQ(TabulonFiles::TabulonSiteLevel(14), 1);
    EXPECT_EQ(TabulonFiles::TabulonSiteLevel(1), 0);
}

TEST(TreePopupCaptions, MenusAndItemsTakeTheirTextsByName)
{
    QWidget owner;
    auto *site = new QMenu(&owner);
    site->setObjectName("mnuSite");
    auto *reports = site->addMenu("design");
    reports->setObjectName("mnuSiteReportsKelmo");
    QAction *rename = site->addAction("design");
    rename->setObjectName("mnuSiteRename");
    QAction *tabulon = site->addAction("Tabulon Status");
    tabulon->setObjectName("mnuSiteTabulonStatus");
    QAction *tanks = reports->addAction("design");
    tanks->setObjectName("mnuRootReportsKelmoTanks");
    TreePopupCaptions::SetPopupMenuCaptions(&owner);
    EXPECT_EQ(site->title(), StringTable::text(211));
    EXPECT_EQ(reports->title(), StringTable::text(206));
    EXPECT_EQ(rename->text(), StringTable::text(230));
    EXPECT_EQ(tanks->text(), StringTable::text(6106));
    EXPECT_EQ(tabulon->text(), "Tabulon Status");
}

// The main window shows the markers of a pass that its controller's seam runs, and its buttons
// open the unviewed-alarms window in its place.
TEST_F(TreeMarkersTest, TheMainWindowShowsThePassAndOpensTheAlarmsWindow)
{
    VornListener link;
    frmSiteSelection window;
    std::unique_ptr<TreeMarkers> shown;
    SiteManagerSeams seams;
    seams.CheckForAlarmsAndWarnings = [&shown] {
        if (shown)
            shown->CheckForAlarmsAndWarnings();
    };
    SiteManagerController controller(window, link, std::move(seams));
    window.setController(&controller);
    MainWindowOpeners openers(window, {});
    shown = MarkerWindows::install(window, controller, openers);
    alarm(12, "02", "05");
    controller.RebuildTree();
    SiteManagerSeams::run(controller.seams().CheckForAlarmsAndWarnings);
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
    VornListener link;
    frmSiteSelection window;
    SiteManagerController controller(window, link, SiteManagerSeams{});
    window.setController(&controller);
    MainWindowOpeners openers(window, {});
    const std::unique_ptr<TreeMarkers> shown = MarkerWindows::install(window, controller, openers);
    controller.RebuildTree();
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
    ASSERT_EQ(openers.requests.size(), 1);
    EXPECT_EQ(openers.requests.first().window, "frmBrowser");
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
