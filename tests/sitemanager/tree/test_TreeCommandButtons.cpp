/*
 * Drives the main window's site tree commands through real clicks, keys and menu actions, and
 * compares the tree, the database, the stored settings, the child processes and the requests for
 * other windows with what is expected. Message boxes are answered by a replaceable function that
 * also lets a test change the tree while a question is open. Most window requests go to a
 * recording opener; tests that need real windows build the program's openers instead. Web page
 * tests run against local servers whose port is stored as a setting before the page is opened.
 */
#include "ActiveProcessList.h"
#include "SettingsStore.h"
#include "SiteManagerFakes.h"
#include "SiteManagerPropertiesOpener.h"
#include "StringTable.h"
#include "Twips.h"
#include "TreeCommandsFixture.h"
#include "TreePopupCaptions.h"
#include "WebApplicationPages.h"
#include "WebPageText.h"
#include "frmBrowser.h"
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTreeWidget>

namespace {
QString T(int n) { return StringTable::text(n); }
QString setting(const char *key)
{
    return SettingsStore::GetSetting(SettingsStore::kApp, "System", QString::fromLatin1(key), "<none>");
}
}

TEST_F(TreeCommandsTest, AddGroupNumbersTheLabelAndEndsOnAWriterFailure)
{
    window.trvSite->setCurrentItem(item("R2"));
    window.cmdAddGroup->click();
    const QString first = window.selectedNodeTag();
    ASSERT_TRUE(first.startsWith('G'));
    EXPECT_EQ(item(first)->text(0), T(223));
    EXPECT_EQ(item(first)->parent(), item("R2"));
    ASSERT_NE(editor(), nullptr); // in label editing
    // Escape ends the label editing and leaves the proposed label in place, which the second group
    // depends on: it gets " 1" because the plain label is already taken.
    QTest::keyClick(editor(), Qt::Key_Escape);
    window.trvSite->setCurrentItem(item("G10"));
    window.cmdAddGroup->click();
    const QString second = window.selectedNodeTag();
    EXPECT_EQ(item(second)->text(0), T(223) + " 1");
    EXPECT_EQ(item(second)->parent(), item("G10"));
    // A group's link to its parent is a [Group Data] row with [Site ID] 0. The tag is the letter G
    // followed by the id, so mid(1) yields the number.
    EXPECT_EQ(scalar("SELECT [Parent Group ID] FROM [Group Data] WHERE [Group ID] = ? AND [Site ID] = 0",
                     {second.mid(1).toInt()}).toInt(), 10);
    renameSelected("East");
    EXPECT_EQ(scalar("SELECT [Label] FROM [Group Setup Information] WHERE [Group ID] = ?", {second.mid(1).toInt()}).toString(), "East");

    // The writer fails for another reason than a taken label: the command ends, no node is added.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON [Group Setup Information] BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // Counted with the trigger in place. The trigger rejects an insert whatever its label, so
    // trying further numbers could not succeed and the command has to give up.
    const int nodes = tags().size();
    const int groups = count("[Group Setup Information]");
    window.trvSite->setCurrentItem(item("R2"));
    window.cmdAddGroup->click();
    EXPECT_EQ(tags().size(), nodes);
    EXPECT_EQ(window.selectedNodeTag(), "R2");
    EXPECT_EQ(count("[Group Setup Information]"), groups);
}

TEST_F(TreeCommandsTest, RemoveGroupRemovesTheSubtreeAndTellsTheWebApplicationPerSite)
{
    startVorn();
    // The root is never removed.
    window.trvSite->setCurrentItem(item("R2"));
    // Called directly, without the button, so the command itself has to turn the root down. The
    // empty prompt list shows that this happens before any question.
    commands->RemoveGroup();
    EXPECT_TRUE(env().prompts.isEmpty());
    // No: nothing changes.
    env().answer = [](const QString &, int) { return 7; };
    window.trvSite->setCurrentItem(item("G11"));
    window.cmdRemoveGroup->click();
    EXPECT_EQ(env().prompts.value(0), T(215));
    EXPECT_NE(item("G11"), nullptr);
    // Yes, while the tick rebuilds the tree under the question: the group given is removed.
    env().answer = [this](const QString &, int) {
        // The rebuild moves the selection to the root while the question is open. A command that
        // read the selection again after the answer would act on R2, so the group has to be
        // remembered before asking.
        rebuild(); // now "R2" is selected
        return 6;
    };
    window.trvSite->setCurrentItem(item("G11"));
    window.cmdRemoveGroup->click();
    EXPECT_EQ(item("G11"), nullptr);
    EXPECT_EQ(item("G12"), nullptr);
    EXPECT_NE(item("G10"), nullptr);
    EXPECT_NE(item("S20"), nullptr);
    // Sites 21 and 22 are in the removed subtree and get one call each. Site 20 lies outside it
    // and gets none.
    EXPECT_EQ(vorn->calls(), (QStringList{"/vornOmbrixWebApp/DelSite?SiteID=21", "/vornOmbrixWebApp/DelSite?SiteID=22"}));
    // The site rows are still there and carry a [Remove] mark, so queries for live sites have to
    // look at that column.
    EXPECT_EQ(count("[Site Setup]", "[Site ID] IN (21, 22) AND [Remove] <> 0"), 2);
    // A group without children goes without a question.
    group(30, 2, "Empty");
    rebuild();
    const qsizetype asked = env().prompts.size();
    window.trvSite->setCurrentItem(item("G30"));
    window.cmdRemoveGroup->click();
    // The number of prompts is compared instead of the list being cleared, because the earlier
    // questions are still in it.
    EXPECT_EQ(env().prompts.size(), asked);
    EXPECT_EQ(item("G30"), nullptr);
}

TEST_F(TreeCommandsTest, RemoveSiteMarksTheRowRemovedAfterYesOnly)
{
    startVorn();
    // Site 23 gets one waiting row and one with a poll in process, so the count of 1 after the
    // removal can tell the two apart.
    exec("INSERT INTO [Polling Queue] ([Site ID], [Data Type], [Poll in Process]) VALUES (23, '5', 0), (23, '1', 1)");
    exec("INSERT INTO [SiteToAlarmGroupToEmailGroupAssociation] ([SiteOrGroupType], [SiteOrGroupID], [AlarmGroup], [EmailGroup]) VALUES ('S', 23, 'A', 'E')");
    // Neither No (7) nor 2 is a Yes, and both must leave the site in group 10.
    for (int answer : {7, 2}) {
        env().answer = [answer](const QString &, int) { return answer; };
        window.trvSite->setCurrentItem(item("S23"));
        window.cmdRemoveSite->click();
        EXPECT_EQ(env().prompts.last(), T(216));
        EXPECT_EQ(groupOfSite(23), 10);
    }
    env().answer = [this](const QString &, int) {
        // As with groups, the tree is rebuilt under the question, so the site has to be fixed
        // before the answer arrives.
        rebuild();
        return 6;
    };
    window.trvSite->setCurrentItem(item("S23"));
    window.cmdRemoveSite->click();
    EXPECT_EQ(item("S23"), nullptr);
    EXPECT_EQ(count("[Site Setup]", "[Site ID] = 23 AND [Remove] <> 0"), 1);
    EXPECT_EQ(count("[Group Data]", "[Site ID] = 23"), 0);
    EXPECT_EQ(count("[Polling Queue]", "[Site ID] = 23"), 1); // the row in process stays
    EXPECT_EQ(count("[SiteToAlarmGroupToEmailGroupAssociation]"), 0);
    // Three clicks led to one call: the two declined removals told the web application nothing.
    EXPECT_EQ(vorn->servlets(), QStringList{"DelSite"});
}

TEST_F(TreeCommandsTest, PrintWritesTheOpenBranchesIndented)
{
    const QString pdf = QDir(dir.path()).filePath("tree.pdf");
    bool printer = true;
    // The commands object is replaced by one with its own printer factory. The lambda holds
    // references to pdf and printer, so setting printer to false later makes the next print find
    // no printer.
    commands = std::make_unique<SiteTreeCommands>(window, *controller, windows, SiteTreeCommands::Services{
        servlets.get(), [&]() -> std::unique_ptr<QPrinter> {
            if (!printer)
                return nullptr;
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return p;
        }});
    // Closing G12 must drop its children from the printout, which is why "Deep" is looked for and
    // expected to be missing below.
    item("G12")->setExpanded(false);
    window.cmdPrint->click();
    // Below the first two lines each level adds six blanks: North has none, Inner 6, Core 12.
    const QStringList expected{T(224), T(225), "|--- North", "      |--- Inner", "            |--- Core",
                               "            |--- Box", "      |--- Plain", "|--- Top"};
    EXPECT_EQ(commands->printedLines, expected);
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    // The text of the PDF is checked where pdftotext is installed. Without it the test rests on
    // printedLines and on the file not being empty.
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (!tool.isEmpty()) {
        QProcess p;
        p.start(tool, {"-layout", pdf, "-"});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // The first two lines are skipped and the rest compared without leading blanks, since the
        // tool lays out indentation in its own way.
        for (const QString &line : expected.mid(2))
            EXPECT_TRUE(text.contains(line.trimmed())) << line.toStdString();
        EXPECT_FALSE(text.contains("Deep"));
    }
    // The root closed: two lines. No printer: 4750 and nothing printed.
    item("R2")->setExpanded(false);
    window.cmdPrint->click();
    EXPECT_EQ(commands->printedLines.size(), 2);
    printer = false;
    window.cmdPrint->click();
    EXPECT_EQ(env().prompts.last(), T(4750));
    EXPECT_TRUE(commands->printedLines.isEmpty());
}

// Other areas' windows: requests through the opener; the reports rules before it.
TEST_F(TreeCommandsTest, ReportsPropertiesAndSettingsGoThroughTheOpener)
{
    window.trvSite->setCurrentItem(item("S20"));
    window.cmdReports->click(); // an ordinary site: the report window at once
    ASSERT_EQ(windows.requests.size(), 1);
    EXPECT_EQ(windows.requests[0].window, "frmReports");
    EXPECT_EQ(windows.requests[0].tag, "S20");
    window.trvSite->setCurrentItem(item("R2"));
    window.cmdReports->click(); // a box site in the tree: Tanks or Dispensers
    ASSERT_TRUE(commands->mnuReports->isVisible());
    EXPECT_EQ(commands->mnuReports->actions().first()->text(), T(6106));
    // The action is triggered directly and the menu hidden by hand, because triggering an action
    // from code does not close an open popup.
    commands->mnuReports->findChild<QAction *>("mnuReportsDispensers")->trigger();
    commands->mnuReports->hide();
    EXPECT_EQ(windows.requests.last().window, "frmBrowser");
    // With the root selected the address names no site; with S21 selected, below, it ends in
    // SiteID=21.
    EXPECT_FALSE(windows.requests.last().url.contains("SiteID"));
    window.trvSite->setCurrentItem(item("S21"));
    commands->ReportsDispensers();
    EXPECT_TRUE(windows.requests.last().url.endsWith("SiteID=21")) << windows.requests.last().url.toStdString();
    EXPECT_EQ(windows.requests.last().siteId, 21);
    // A group whose subtree holds no site: 4767; a tree without sites: 4766.
    group(30, 2, "Empty");
    group(31, 30, "Below");
    rebuild();
    window.trvSite->setCurrentItem(item("G30"));
    commands->ReportsTanks();
    EXPECT_EQ(env().prompts.last(), T(4767));
    // Rows with [Site ID] 0 link groups to their parents and stay, so the rebuilt tree keeps its
    // groups and loses its sites.
    exec("DELETE FROM [Group Data] WHERE [Site ID] <> 0");
    rebuild();
    commands->ReportsTanks();
    EXPECT_EQ(env().prompts.last(), T(4766));
    // Taken here so that the checks below do not depend on how many report requests came before:
    // Properties adds one and the three Settings entries bring it to four.
    const qsizetype requests = windows.requests.size();

    window.trvSite->setCurrentItem(item("D1"));
    window.cmdProperties->click();
    ASSERT_EQ(windows.requests.size(), requests + 1);
    EXPECT_EQ(windows.requests.last().window, "frmProperties");
    EXPECT_EQ(windows.requests.last().siteId, 1);
    EXPECT_EQ(windows.requests.last().placement.topLeft(), window.placementTwips().topLeft());

    // The Settings menu: entries in order with their captions.
    QMenu *settings = window.cmdSettings->menu();
    // Emitted by hand so that whatever the menu does on opening takes place without a popup that
    // would wait for input.
    emit settings->aboutToShow();
    QStringList texts;
    for (QAction *a : settings->actions())
        if (!a->isSeparator())
            texts << a->text();
    EXPECT_EQ(texts, (QStringList{T(5099), T(2539), T(4551)}));
    for (const char *name : {"mnuSettingsInboundConnections", "mnuSettingsEmail", "mnuSettingsCustomCommands"})
        settings->findChild<QAction *>(name)->trigger();
    ASSERT_EQ(windows.requests.size(), requests + 4);
    EXPECT_EQ(windows.requests[requests + 1].window, "frmDialIn");
    EXPECT_EQ(windows.requests[requests + 2].window, "frmEmailOverview");
    EXPECT_EQ(windows.requests[requests + 2].placement, window.placementTwips());
    EXPECT_FALSE(windows.requests[requests + 2].maximised);
    EXPECT_EQ(windows.requests[requests + 3].window, "frmCustomCommands");
}

// The openers of the windows that exist open them.
TEST_F(TreeCommandsTest, TheProgramsOpenerOpensTheRealWindows)
{
    MainWindowOpeners openers(window, {});
    // Looks for a visible top-level window by object name. Visibility matters, because a hidden
    // window still appears in topLevelWidgets().
    const auto shown = [](const char *name) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return true;
        return false;
    };
    openers.OpenCustomCommands();
    EXPECT_TRUE(shown("frmCustomCommands"));
    openers.OpenDialIn();
    EXPECT_TRUE(shown("frmDialIn"));
    EXPECT_TRUE(window.isVisible()); // both leave the main window shown
    openers.OpenBrowser(21, "http://127.0.0.1:1/reports");
    EXPECT_TRUE(shown("frmBrowser"));
    EXPECT_FALSE(window.isVisible());
    // OpenBrowser hid the main window. It is shown again so that the next check can tell that
    // OpenEmailOverview hides it too.
    window.show();
    openers.OpenEmailOverview(window.placementTwips(), false);
    EXPECT_TRUE(shown("frmEmailOverview"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(openers.requests.size(), 4);

    // The properties of a site, through the site manager's properties opener, at the given place.
    window.show();
    site(24, 2, "Alpha");
    SiteManagerPropertiesOpener properties(controller->state, &window);
    openers.setPropertiesOpener(&properties);
    openers.OpenProperties(24, QPoint(1500, 3000));
    ASSERT_NE(properties.dialog(), nullptr);
    EXPECT_EQ(properties.dialog()->nCurrentSiteId, 24);
    EXPECT_TRUE(shown("frmProperties"));
    // The place is given in twips, 1440 to the inch, and pos() is in pixels. At 96 dots per inch
    // 1500 and 3000 twips become 100 and 200 pixels; the helper uses the window's own resolution.
    EXPECT_EQ(properties.dialog()->pos(), QPoint(Twips::toPixels(1500, &window), Twips::toPixels(3000, &window)));
    EXPECT_FALSE(window.isVisible());
    // A QPointer turns null when its object is deleted, so the last line can check the deletion
    // without touching freed memory.
    const QPointer<frmProperties> dialog = properties.dialog();
    dialog->close();
    EXPECT_TRUE(window.isVisible());
    // The closed dialog goes before its opener does, as in the program: no later event reaches it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(TreeCommandsTest, ConnectStartsTheTerminalProgramWithTheSiteId)
{
    // Points the start of child programs at the build's bin folder. It is unset right after the
    // click sequence so that later tests do not inherit it.
    qputenv("OMBRIX_CHILD_PROGRAM_FOLDER", QByteArray(OMBRIX_BINARY_DIR) + "/bin");
    press("S23");
    EXPECT_TRUE(controller->state.bSiteNodeSelected);
    // The earlier press, this double click and the release are sent in the order in which a real
    // mouse delivers them.
    mouse(QEvent::MouseButtonDblClick, at("S23"), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at("S23"), Qt::LeftButton, Qt::NoButton);
    qunsetenv("OMBRIX_CHILD_PROGRAM_FOLDER");
    int slot = -1;
    // The slot is searched by site id, as the test does not rely on which one the start picked.
    // The assertion on slot guards the indexing that follows.
    for (int i = 0; i < controller->processes.size(); ++i)
        if (controller->processes.slot(i).SiteId == 23)
            slot = i;
    ASSERT_GE(slot, 0);
    const ProcessSlot &s = controller->processes.slot(slot);
    EXPECT_EQ(s.AppType, 2);
    ASSERT_NE(s.process, nullptr);
    EXPECT_TRUE(s.process->program().endsWith("/bin/ombrix_t"));
    EXPECT_EQ(s.process->arguments(), QStringList{"23"});
    EXPECT_GT(s.ProcessHandle, 0);
    // Ends the terminal program started above. The final loop expects a ProcessHandle of -1 in
    // every slot, so a leftover child would look like one started by the group.
    controller->processes.EndAllChildren();
    // A double click on a group connects nothing.
    press("G10");
    mouse(QEvent::MouseButtonDblClick, at("G10"), Qt::LeftButton, Qt::LeftButton);
    for (int i = 0; i < controller->processes.size(); ++i)
        EXPECT_EQ(controller->processes.slot(i).ProcessHandle, -1);
}

// Site ids past 16 bits reach the terminal program whole.
TEST_F(TreeCommandsTest, ConnectPassesASiteIdPastSixteenBitsWhole)
{
    // 70000 does not fit 16 bits: cut to that width it would be 70000 - 65536 = 4464, and the
    // terminal program would be given another site.
    site(70000, 10, "Far");
    rebuild();
    qputenv("OMBRIX_CHILD_PROGRAM_FOLDER", QByteArray(OMBRIX_BINARY_DIR) + "/bin");
    press("S70000");
    window.cmdConnect->click();
    qunsetenv("OMBRIX_CHILD_PROGRAM_FOLDER");
    const ProcessSlot *started = nullptr;
    for (int i = 0; i < controller->processes.size(); ++i)
        if (controller->processes.slot(i).process)
            started = &controller->processes.slot(i);
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->SiteId, 70000);
    EXPECT_EQ(started->process->arguments(), QStringList{"70000"});
    controller->processes.EndAllChildren();
}

TEST_F(TreeCommandsTest, CtrlShiftLAsksAboutTheTraceLogs)
{
    struct Case {
        int answer;
        const char *stored;
    };
    // The order matters, because each prompt reports the setting left by the case before. Answer 2
    // stores nothing. The question is about unlimited growth while the setting is about limited
    // growth, so Yes (6) stores "False" and No (7) stores "True".
    for (const Case &c : {Case{2, "<none>"}, Case{6, "False"}, Case{7, "True"}}) {
        env().answer = [&c](const QString &, int style) { return style == 563 ? c.answer : 1; };
        const qsizetype before = env().prompts.size();
        QTest::keyClick(window.trvSite, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(env().prompts.size(), before + 1);
        EXPECT_TRUE(env().prompts.last().startsWith("Allow 'Zt.trc' log files to grow without limit?\r\n\r\n"));
        if (c.answer == 2)
            EXPECT_TRUE(env().prompts.last().endsWith("Current setting is 'No'\r\n"));
        EXPECT_EQ(setting("GetZtTraceGrowthLimited"), c.stored);
    }
    // The last prompt belongs to the third case and was shown before its "True" was stored, so it
    // still describes the "False" of the second.
    EXPECT_TRUE(env().prompts.last().endsWith("Current setting is 'Yes'\r\n")); // after "False"
    const qsizetype before = env().prompts.size();
    // Ctrl+L and Shift+L are tried separately; neither may bring up the question.
    QTest::keyClick(window.trvSite, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(window.trvSite, Qt::Key_L, Qt::ShiftModifier);
    EXPECT_EQ(env().prompts.size(), before);

    // Close is refused while a dial-in call is connected.
    controller->state.bDialInCallActive = true;
    window.cmdClose->click();
    EXPECT_EQ(env().prompts.last(), T(227));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(TreeCommandsTest, TheNewSiteHintSettingIsReadAtStartUp)
{
    struct Case {
        const char *stored, *after;
        bool show;
    };
    // Only a stored "0" turns the hint off. An unknown text such as "yes" and a missing key both
    // count as on, and "1" is written back. The null pointer stands for the missing key.
    for (const Case &c : {Case{"0", "0", false}, Case{"1", "1", true}, Case{"yes", "1", true}, Case{nullptr, "1", true}}) {
        if (c.stored)
            SettingsStore::SaveSetting(SettingsStore::kApp, "System", "ShowNewSite", c.stored);
        else
            SettingsStore::DeleteSetting(SettingsStore::kApp, "System", "ShowNewSite");
        commands->ShowNewSiteInfo();
        EXPECT_EQ(commands->bShowNewSiteInfo, c.show) << (c.stored ? c.stored : "none");
        EXPECT_EQ(setting("ShowNewSite"), c.after);
    }
}

TEST_F(TreeCommandsTest, AlphabetizeSitesRebuildsTheTreeInLabelOrder)
{
    site(24, 2, "Alpha");
    rebuild();
    // R2 is looked up by tag on each use, so no item pointer is carried over a rebuild.
    const auto rootChildren = [this] {
        QStringList out;
        for (int i = 0; i < item("R2")->childCount(); ++i)
            out << item("R2")->child(i)->text(0);
        return out;
    };
    EXPECT_EQ(rootChildren(), (QStringList{"North", "Top", "Alpha"})); // groups, then sites by id
    // While start-up is pending a click changes the check box but must not rebuild the tree, so
    // the order stays the same.
    controller->state.bStartupPending = true;
    window.chkbxAlphabeticOrder->click();
    EXPECT_EQ(rootChildren(), (QStringList{"North", "Top", "Alpha"}));
    controller->state.bStartupPending = false;
    window.chkbxAlphabeticOrder->click(); // unticked again: rebuilt in id order
    window.trvSite->setCurrentItem(item("S20"));
    window.chkbxAlphabeticOrder->click();
    EXPECT_TRUE(window.chkbxAlphabeticOrder->isChecked());
    // In label order groups and sites are mixed: the site Alpha comes before the groups North and
    // Top, where id order put it last.
    EXPECT_EQ(rootChildren(), (QStringList{"Alpha", "North", "Top"}));
    // S20 was selected before the click, so this rebuild resets the selection to the root, unlike
    // one asked for through the tick.
    EXPECT_EQ(window.selectedNodeTag(), "R2");
    EXPECT_TRUE(window.trvSite->isEnabled());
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
    // No caption belongs to this object name, so the text set here has to survive the call, while
    // the "design" texts are replaced.
    QAction *tabulon = site->addAction("Tabulon Status");
    tabulon->setObjectName("mnuSiteTabulonStatus");
    QAction *tanks = reports->addAction("design");
    tanks->setObjectName("mnuRootReportsKelmoTanks");
    // One call on the owner reaches the menu, its submenu and the action inside that submenu.
    // Menus take the text as title, actions as text.
    TreePopupCaptions::SetPopupMenuCaptions(&owner);
    EXPECT_EQ(site->title(), StringTable::text(211));
    EXPECT_EQ(reports->title(), StringTable::text(206));
    EXPECT_EQ(rename->text(), StringTable::text(230));
    EXPECT_EQ(tanks->text(), StringTable::text(6106));
    EXPECT_EQ(tabulon->text(), "Tabulon Status");
}

// Reports > Dispensers of a box site through the program's opener: the web page window shows the
// web application's reports page of that site, loaded from the stand-in.
TEST_F(TreeCommandsTest, DispensersOfABoxSiteShowTheSitesPage)
{
    startVorn();
    MainWindowOpeners openers(window, {});
    // The commands object is built anew with the program's openers, so that the menu action leads
    // to a real browser window and not to a recorded request.
    commands = std::make_unique<SiteTreeCommands>(window, *controller, openers, SiteTreeCommands::Services{servlets.get()});
    window.trvSite->setCurrentItem(item("S21"));
    window.cmdReports->click();
    ASSERT_TRUE(commands->mnuReports->isVisible());
    commands->mnuReports->findChild<QAction *>("mnuReportsDispensers")->trigger();
    commands->mnuReports->hide();
    frmBrowser *browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(window.isVisible());
    // Loading is asynchronous, so the text is awaited first. The title, the error text and the
    // calls below are read once the page has arrived.
    const QString text = waitForPageText(*browser->webVorn, "Command alarm");
    EXPECT_TRUE(text.startsWith("Dispensers of site 21\n")) << text.toStdString();
    EXPECT_EQ(browser->webVorn->title(), "Vorn alarms and reports page site 21");
    EXPECT_TRUE(browser->webVorn->errorText().isEmpty());
    EXPECT_TRUE(vorn->calls().contains("/vornOmbrixWebApp/main_frame.jsp?Command=alarm&SiteID=21"));
    keepScreenshot(*browser, OMBRIX_BINARY_DIR "/screenshots", "frmBrowser");
    browser->cmdClose->click();
    EXPECT_TRUE(window.isVisible());
}

// Addresses the window does not open as a page: a refused port, and a host that is not the local
// web application (never asked for); both show why in the pane.
TEST_F(TreeCommandsTest, TheWebPageWindowShowsWhyAPageIsMissing)
{
    MainWindowOpeners openers(window, {});
    // Listening briefly lets the system pick a free port. Once the server is closed nobody answers
    // there, which gives a refused connection without a fixed port number.
    QTcpServer closed; // the web application's port, where nobody listens
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString port = QString::number(closed.serverPort());
    closed.close();
    SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "HTTPPort", port);
    const QString other = QString::number(closed.serverPort() == 65535 ? 65534 : closed.serverPort() + 1);
    // The first address has the accepted host and port and fails when it is loaded. The others
    // differ in host, port or scheme and are turned down beforehand, with the address repeated as
    // it was given.
    const struct {
        QString url, shown;
    } cases[] = {
        {"HTTP://127.0.0.1:" + port + "/vornOmbrixWebApp/main_frame.jsp?Command=alarm",
         "The page could not be loaded: http://127.0.0.1:" + port + "/"},
        {"http://192.0.2.7/vornOmbrixWebApp/main_frame.jsp", "Not a page of the local web application: http://192.0.2.7/"},
        {"HTTP://127.0.0.1:" + other + "/x", "Not a page of the local web application: HTTP://127.0.0.1:" + other + "/x"},
        {"HTTP://127.0.0.2:" + port + "/x", "Not a page of the local web application: HTTP://127.0.0.2:" + port + "/x"},
        {"file:///etc/passwd", "Not a page of the local web application: file:///etc/passwd"},
    };
    for (const auto &c : cases) {
        openers.OpenBrowser(21, c.url);
        frmBrowser *browser = shownBrowser();
        ASSERT_NE(browser, nullptr);
        // The window keeps the requested address unchanged, capitals in the scheme included, even
        // when no page came of it.
        EXPECT_EQ(browser->URL(), c.url);
        EXPECT_TRUE(waitForPageText(*browser->webVorn, c.shown).startsWith(c.shown)) << c.url.toStdString();
        EXPECT_TRUE(browser->webVorn->errorText().startsWith(c.shown)) << browser->webVorn->errorText().toStdString();
        browser->cmdClose->click();
    }
}

namespace {
// A listener that counts the connections it gets and answers none.
struct Counter {
    QTcpServer server;
    int connections = 0;
    explicit Counter(const QHostAddress &on)
    {
        // Port 0 lets the system choose a free one, so several counters can run side by side.
        server.listen(on, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // Takes whatever is pending, since more than one connection may be waiting. Each is
            // counted before it is aborted, so a bare connect without a request is noticed too.
            while (QTcpSocket *s = server.nextPendingConnection()) {
                ++connections;
                s->abort();
                s->deleteLater();
            }
        });
    }
};
}

// A page of the web application whose image, fetch, beacon and socket point at another host, and
// a fetch at another port of this computer: none of them leaves the engine, the page itself shows.
TEST_F(TreeCommandsTest, AWebPageReachesNothingButTheWebApplication)
{
    MainWindowOpeners openers(window, {});
    OwnPages own;
    Counter foreign(QHostAddress(QStringLiteral("127.0.0.2")));
    Counter otherPort(QHostAddress::LocalHost);
    // If a listener had failed to start, its count of 0 would prove nothing, so all three are
    // checked first.
    ASSERT_TRUE(own.server.isListening() && foreign.server.isListening() && otherPort.server.isListening());
    // Storing this port makes the test's own server count as the local web application. It has to
    // be set before the page is opened.
    SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "HTTPPort", QString::number(own.server.serverPort()));
    const QByteArray away = "http://127.0.0.2:" + QByteArray::number(foreign.server.serverPort());
    const QByteArray aside = "http://127.0.0.1:" + QByteArray::number(otherPort.server.serverPort());
    // Each attempt reports its end with a request for /done-... to the page's own server, on
    // success and on failure alike, so the test learns that it was made without relying on its
    // outcome. sendBeacon gives no notice of delivery, so its report is sent straight after the
    // call.
    own.page = "<html><head><title>Own page</title></head><body><p>Own page</p>"
               "<img src='" + away + "/img' onload=\"fetch('/done-img')\" onerror=\"fetch('/done-img')\">"
               "<script>"
               "const done = n => fetch('/done-' + n);"
               "fetch('" + away + "/fetch').then(() => done('fetch'), () => done('fetch'));"
               "fetch('" + aside + "/aside').then(() => done('aside'), () => done('aside'));"
               "navigator.sendBeacon('" + away + "/beacon', 'x'); done('beacon');"
               "const ws = new WebSocket('" + QByteArray(away).replace("http:", "ws:") + "/ws');"
               "ws.onerror = () => done('ws'); ws.onopen = () => done('ws');"
               "</script></body></html>";
    openers.OpenBrowser(21, QStringLiteral("HTTP://127.0.0.1:%1/page").arg(own.server.serverPort()));
    frmBrowser *browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(waitForPageText(*browser->webVorn, "Own page").startsWith("Own page"));
    const QStringList ends{"/done-img", "/done-fetch", "/done-aside", "/done-beacon", "/done-ws"};
    // Waits up to 20 seconds for all five reports in whatever order they come. Checking the
    // counters earlier could pass before an attempt had been made.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::all_of(ends.begin(), ends.end(), [&](const QString &e) { return own.paths.contains(e); });
    }, 20000)) << own.paths.join(' ').toStdString();
    QTest::qWait(300); // a late attempt would come meanwhile
    EXPECT_EQ(foreign.connections, 0);
    EXPECT_EQ(otherPort.connections, 0);
    // The blocked requests of the page must not be shown as a failure of the page itself.
    EXPECT_TRUE(browser->webVorn->errorText().isEmpty()) << browser->webVorn->errorText().toStdString();
    browser->cmdClose->click();
}

// A rebuild asked for by another part (a dial-in's, say) keeps the selected site and its buttons.
TEST_F(TreeCommandsTest, ARebuildOnTheTickKeepsTheSelectedNode)
{
    window.trvSite->setCurrentItem(item("S22"));
    // Sets the flag as another part of the program would. The tick then has to rebuild the tree,
    // clear the flag and select S22 again.
    controller->state.bTreeRebuildPending = true;
    controller->onTick();
    EXPECT_FALSE(controller->state.bTreeRebuildPending);
    EXPECT_EQ(window.selectedNodeTag(), "S22");
    // The selection alone is not enough: the Connect button and the state flag depend on it and
    // must match the restored node.
    EXPECT_TRUE(window.cmdConnect->isEnabled());
    EXPECT_TRUE(controller->state.bSiteNodeSelected);
}
