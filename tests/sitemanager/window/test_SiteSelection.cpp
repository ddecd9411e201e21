/*
 * Drives the site manager's main window through start-up, status notices, ticks and closing, first
 * inside the test process and at the end as a separate program. The fixture puts fake companion
 * programs in place, whose calls are recorded, and collects exit codes in a list instead of ending
 * the process. Load runs the start-up, a notice from wskVorn or a call of onTick moves the
 * controller on, and close runs the shutdown. The tests then compare recorded calls, state flags,
 * database rows, settings and prompts. The fakes and the controller must be in place before Load.
 */
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include "SettingsStore.h"
#include "SiteManagerController.h"
#include "SiteManagerFakes.h"
#include "StringTable.h"
#include "VornListener.h"
#include "frmLaunchStatus.h"
#include "frmSiteSelection.h"
#include "ReportState.h"
#include "frmReports.h"
#include "modTabulonSupport.h"
#include "CompanionPrograms.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QProcess>
#include <QTcpServer>
#include <QTreeWidget>
#include <csignal>

using namespace SiteManagerFakes;

namespace {
QString setting(const QString &section, const QString &key)
{
    return SettingsStore::GetSetting(SettingsStore::kApp, section, key, QStringLiteral("<none>"));
}

QString logText(const TestEnvironment &env) { return SiteManagerFakes::folderText(env.path("log")); }
}

// The main window in this process, on a fixture database, with the fake control command.
class SiteSelection : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        // A step of 20 ms keeps the waits for companions short. The value is not held by the
        // fixture, so TearDown has to set 1000 again for the tests that follow.
        CompanionPrograms::setWaitStepMillis(20);
        corbel = installCorbel(env().base());
        behave(corbel, "Start", {});
        processor = installTabulon(env().base());
        // Closing hands its exit code to this callback; recording it lets the test go on and check
        // the code.
        controller.endProcess = [this](int code) { ended.append(code); };
        window.setController(&controller);
    }
    void TearDown() override
    {
        frmLaunchStatus::Unload();
        CompanionPrograms::setWaitStepMillis(1000);
        modTabulonSupport::resetForTest();
        OmbrixTest::TearDown();
    }
    // Makes one collection type with one site, 5, and also leaves traces of an unfinished run: a
    // queue entry marked as in process and port 3 marked open. Load has to reset these marks.
    void fleet()
    {
        exec("INSERT INTO [Collection-Type Setup Information] ([Collection Type Id], [Label], [Storage Type], [Enable],"
             " [Retries], [Data Type], [Period], [Time-of-Day], [Day-of-Week], [Day-of-Month], [Minutes Past Hour])"
             " VALUES (2, 'Fleet', '0', 1, 3, '5', '1', '08:00 AM', '0', 1, '00')");
        exec("INSERT INTO [Site Setup] ([Site ID], [Collection Type Id], [Label], [Type], [DispType], [Site Set Up Collected],"
             " [Remove]) VALUES (5, 2, 'Depot', '2', '0', -1, 0)");
        exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (2, 2, 5)");
        exec("INSERT INTO [Polling Queue] ([Site ID], [Data Type], [Poll in Process], [Current Item Polling], [Attempts])"
             " VALUES (5, '5', 1, 1, 0)");
        exec("UPDATE [OpenPorts] SET [Open] = 1 WHERE [Port] = 3");
    }
    // True only when the tree and all three frames are enabled, so a false result shows that at
    // least one is disabled, not that all are.
    bool enabled() const
    {
        return window.trvSite->isEnabled() && window.fraList->isEnabled() && window.fraSite->isEnabled()
            && window.fraData->isEnabled();
    }

    QString corbel, processor;
    VornListener wskVorn;
    frmSiteSelection window;
    // The controller refers to window and wskVorn, so it is declared after them and destroyed
    // before them.
    SiteManagerController controller{window, wskVorn};
    QList<int> ended;
};

TEST_F(SiteSelection, StartsDisabledUntilVornOKThenClosesInOrder)
{
    fleet();
    ASSERT_TRUE(window.Load());
    EXPECT_EQ(calls(corbel), QStringList({"Corbelctrl Start"}));
    // The companion's entry may turn up only after Load has returned, so it is waited for rather
    // than read once.
    EXPECT_TRUE(waitUntil([&] { return calls(processor).contains("started"); }));
    EXPECT_EQ(count("[OpenPorts]", "[Open] <> 0"), 0);
    EXPECT_EQ(count("[Polling Queue]", "[Poll in Process] <> 0 OR [Current Item Polling] <> 0"), 0);
    // Only the marks of the queue are reset: the entry for site 5 itself must survive the
    // start-up.
    EXPECT_GT(count("[Polling Queue]", "[Site ID] = 5"), 0);
    EXPECT_FALSE(controller.state.bStartupPending);
    EXPECT_TRUE(controller.state.bVornStarting);
    EXPECT_TRUE(controller.state.bVornStartPending); // one member, two names
    EXPECT_FALSE(enabled());
    // Settings can be reached even while the tree and frames wait for the notice.
    EXPECT_TRUE(window.cmdSettings->isEnabled());
    ASSERT_EQ(window.trvSite->topLevelItemCount(), 2);
    EXPECT_EQ(window.trvSite->currentItem()->data(0, Qt::UserRole).toString(), "R2");
    // The tag of a node joins a letter and an id, so site 5 from fleet is "S5".
    EXPECT_EQ(window.nodeItem(3)->data(0, Qt::UserRole).toString(), "S5");

    controller.onTick(); // waiting: only the launch-status line and the count
    EXPECT_EQ(controller.state.nVornStartSeconds, 1);
    EXPECT_TRUE(frmLaunchStatus::ScrollerText().endsWith(StringTable::text(6120)));

    emit wskVorn.notice("VornOK"); // through the seam of the status link
    EXPECT_TRUE(controller.state.bVornReady);
    EXPECT_FALSE(controller.state.bVornStarting);
    EXPECT_EQ(controller.state.nVornStartSeconds, -1);
    EXPECT_TRUE(enabled());
    EXPECT_TRUE(controller.state.bRebuildSiteTree);
    // The notice only asks for a rebuild and the next tick does it. A label changed between the
    // two therefore shows in the tree, which proves that the tick read the database again.
    exec("UPDATE [Site Setup] SET [Label] = 'Depot North' WHERE [Site ID] = 5");
    controller.onTick();
    EXPECT_FALSE(controller.state.bTreeRebuildPending);
    EXPECT_EQ(window.nodeItem(3)->text(0), "Depot North");

    // Closing asks; No keeps the window.
    env().answer = [](const QString &, int style) { return style == 292 ? 7 : 1; };
    window.show();
    EXPECT_FALSE(window.close());
    ASSERT_FALSE(env().prompts.isEmpty());
    EXPECT_TRUE(env().prompts.last().startsWith(StringTable::text(217)));
    // Still only the Start call: answering No leaves before any companion is stopped.
    EXPECT_EQ(calls(corbel).size(), 1);

    // 6 is the answer Yes, as 7 is No, so this time the closing runs through.
    env().answer = [](const QString &, int) { return 6; };
    window.chkbxAlphabeticOrder->setChecked(true);
    EXPECT_TRUE(window.close());
    // The earlier Start is still in the record, so closing itself added Stop and then HALT, in
    // that order.
    EXPECT_EQ(calls(corbel), QStringList({"Corbelctrl Start", "Corbelctrl Stop", "Corbelctrl HALT"}));
    EXPECT_EQ(ended, QList<int>({0}));
    EXPECT_EQ(setting("System", "ConnectedSite"), "0");
    EXPECT_EQ(setting("System", "AlphabetizeSites"), "True");
    // The position and size depend on the screen, so only their presence is checked, not their
    // values.
    for (const char *key : {"Left", "Top", "Width", "Height"})
        EXPECT_NE(setting("System", key), "<none>") << key;
    // QFileInfo gives size 0 for a missing file as well, so this check means something only
    // together with the one for existence below.
    EXPECT_EQ(QFileInfo(processor + "/quitapp.dat").size(), 0);
    EXPECT_TRUE(QFileInfo::exists(processor + "/quitapp.dat"));
    EXPECT_TRUE(waitUntil([&] { return calls(processor).contains("quit"); }));
    EXPECT_FALSE(OmbrixADODB::IsOpen());
}

// The parts the window drives, each call recorded by name.
class PartCalls : public DialInControl, public AlarmForwardingControl, public AlarmListenerControl, public TreeRefresh {
public:
    void InitializeModemDialIn() override { calls << "InitializeModemDialIn"; }
    void InitializeTCPDialIn() override { calls << "InitializeTCPDialIn"; }
    void CloseDialInPort() override { calls << "CloseDialInPort"; }
    // The empty overrides leave no entry in calls, so a call to one of them does not disturb the
    // exact lists compared below.
    void DialInWatchdog() override {}
    void CloseDialInSocket() override { calls << "CloseDialInSocket"; }
    // With -1 here and false below, the part reports no open dial-in port; CloseDialInPort is
    // expected at closing all the same.
    int DialInPort() const override { return -1; }
    bool IsDialInPortOpen() const override { return false; }
    void ConnectToEmailEngine() override { calls << "ConnectToEmailEngine"; }
    qint32 GetNewAlarmsToEmailTimerValue() override { return 7000; }
    void SetSendAlarmsToEmailTimerInterval(qint32) override {}
    void ToggleSendAlarmsToEmailTimer(bool) override {}
    void InitializeAlarmListener() override { calls << "InitializeAlarmListener"; }
    void CloseAlarmListener() override { calls << "CloseAlarmListener"; }
    void CheckForAlarmsAndWarnings() override { calls << "CheckForAlarmsAndWarnings"; }
    void PropagateGroupMarkers() override { calls << "PropagateGroupMarkers"; }
    void EnableButtonsForRoot() override { calls << "EnableButtonsForRoot"; }
    void EnableButtonsForNode(const QString &tag) override { calls << "EnableButtonsForNode " + tag; }
    QStringList calls;
};

// The start-up reaches the parts in its order, and the closing the dial-in port before the
// database closes, then the notice listener before the dial-in socket.
TEST_F(SiteSelection, ThePartsStartAndCloseInOrder)
{
    fleet();
    PartCalls parts;
    // One object plays all four parts, so the calls land in a single list and their order across
    // the parts can be compared. It is local to the test and the controller is given its address,
    // so the window is closed before the test ends.
    controller.setParts(SiteManagerParts{&parts, &parts, &parts, &parts});
    ASSERT_TRUE(window.Load());
    EXPECT_EQ(parts.calls, QStringList({"ConnectToEmailEngine", "EnableButtonsForRoot", "CheckForAlarmsAndWarnings",
                                        "InitializeModemDialIn", "InitializeTCPDialIn", "InitializeAlarmListener"}));
    // Cleared so that the second comparison covers the closing alone.
    parts.calls.clear();
    env().answer = [](const QString &, int) { return 6; };
    EXPECT_TRUE(window.close());
    EXPECT_EQ(parts.calls, QStringList({"CloseDialInPort", "CloseAlarmListener", "CloseDialInSocket"}));
    EXPECT_EQ(ended, QList<int>({0}));
}

TEST_F(SiteSelection, ReportsOpenForTheSelectedNode)
{
    fleet();
    ASSERT_TRUE(window.Load());
    // Until this notice the tree and the frames stay disabled.
    emit wskVorn.notice("VornOK");
    EXPECT_EQ(strReportDbSuffix(), "s");
    window.trvSite->setCurrentItem(window.nodeItem(3)); // the site Depot
    window.cmdReports->click();
    frmReports *reports = nullptr;
    // The reports window is a top-level widget of its own, so it is looked for among the visible
    // ones by its type.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<frmReports *>(w); r && r->isVisible())
            reports = r;
    ASSERT_NE(reports, nullptr);
    EXPECT_EQ(reports->windowTitle(), "Ombrix [ Depot ]");
    // The kind and the id come from the selected node: "S5" gives "S" and 5.
    EXPECT_EQ(reports->state().strNodeKind, "S");
    EXPECT_EQ(reports->state().lNodeId, 5);
    EXPECT_FALSE(window.isVisible());
    reports->cmdClose->click();
    // The main window was hidden while the reports were open and must come back when they close.
    EXPECT_TRUE(window.isVisible());

    env().answer = [](const QString &, int) { return 6; };
    EXPECT_TRUE(window.close());
}

TEST_F(SiteSelection, NotReadyClosingAsksTheInitialisationQuestionAndLogs)
{
    ASSERT_TRUE(window.Load());
    env().answer = [](const QString &, int style) { return style == 292 ? 7 : 1; };
    window.show();
    EXPECT_FALSE(window.close());
    // No VornOK was sent, so the question is built from 6126 and 6130 instead of the 217 asked
    // once the window is ready.
    EXPECT_TRUE(env().prompts.last().startsWith(StringTable::text(6126)));
    EXPECT_TRUE(env().prompts.last().endsWith(StringTable::text(6130)));
    // The log entry is written although the answer was No and the window stayed open.
    EXPECT_TRUE(logText(env()).contains("The Ombrix Application did not Initialize Correctly."));
    env().answer = [](const QString &, int) { return 6; };
    EXPECT_TRUE(window.close());
    EXPECT_EQ(ended, QList<int>({0}));
}

TEST_F(SiteSelection, MissingDatabaseFileStopsTheCompanions)
{
    // The path is fetched while the file still exists, and the connection is closed before the
    // file is removed, so that Load has to look for it anew.
    const QString path = OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn);
    OmbrixADODB::CloseConnection();
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(window.Load());
    ASSERT_FALSE(env().prompts.isEmpty());
    EXPECT_TRUE(env().prompts.last().startsWith(path + " " + StringTable::text(4763) + "\n" + StringTable::text(4765) + "\n"))
        << env().prompts.last().toStdString();
    EXPECT_TRUE(env().prompts.last().contains("bin/ombrix_setupdb")) << "the command that creates it";
    // The control command had already been started when the missing file was found, so a failed
    // Load has to stop it again.
    EXPECT_EQ(calls(corbel), QStringList({"Corbelctrl Start", "Corbelctrl Stop", "Corbelctrl HALT"}));
    EXPECT_EQ(ended, QList<int>({0}));
    EXPECT_EQ(setting("System", "ConnectedSite"), "0");
    // This way out writes ConnectedSite but neither the window position nor the sort order, unlike
    // a normal closing.
    EXPECT_EQ(setting("System", "Left"), "<none>");
    EXPECT_EQ(setting("System", "AlphabetizeSites"), "<none>");
    EXPECT_TRUE(waitUntil([&] { return calls(processor).contains("quit"); }));
}

TEST_F(SiteSelection, TakenListenerPortIsReportedAndLogged)
{
    QTcpServer taken;
    // Port 0 lets the system pick a free port. The socket stays open through Load, so the listener
    // finds that port in use.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "ListenerPort", QString::number(taken.serverPort()));
    // A taken port does not make Load fail; it is reported in a prompt and in the log.
    ASSERT_TRUE(window.Load());
    const QString port = QString::number(taken.serverPort());
    EXPECT_TRUE(std::any_of(env().prompts.cbegin(), env().prompts.cend(),
                            [&](const QString &p) { return p.contains("listener port " + port); }));
    EXPECT_TRUE(logText(env()).contains("listener port " + port));
    EXPECT_FALSE(controller.state.bVornReady);
}

// The real program, offscreen, with the shipped Corbelctrl stand-in beside it.
class SiteManagerProcess : public OmbrixTest {
protected:
    QProcess *start()
    {
        auto *p = new QProcess;
        p->setEnvironment(env().processEnvironment());
        p->setProgram(binary("ombrix_s"));
        p->start();
        // The list owns the process from here on; the caller gets a plain pointer that must not be
        // deleted.
        processes.emplace_back(p);
        return p;
    }
    static bool waitForLine(QProcess *p, const QByteArray &line, QByteArray &seen, int ms = 20000)
    {
        return waitUntil([&] {
            // Output can arrive in pieces, so it is gathered in seen across the polls; a line cut
            // in two is still found, and the caller can print the whole text on failure.
            seen += p->readAllStandardOutput();
            return seen.contains(line);
        }, ms);
    }
    void TearDown() override
    {
        for (auto &p : processes) {
            if (p->state() != QProcess::NotRunning) {
                // A test that stopped early may leave its programs running, so they are ended
                // before the base TearDown and before the list deletes them.
                p->kill();
                p->waitForFinished(5000);
            }
        }
        OmbrixTest::TearDown();
    }
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(SiteManagerProcess, RunsWithTheStandInAndASecondInstanceEnds)
{
    SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "ListenerPort", QString::number(freePort()));
    QProcess *first = start();
    QByteArray out;
    // The second instance starts only after this line has appeared; otherwise either of the two
    // could turn out to be the one that ends.
    ASSERT_TRUE(waitForLine(first, "ombrix_s: running", out)) << out.toStdString()
                                                              << first->readAllStandardError().toStdString();

    QProcess *second = start();
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_TRUE(second->readAllStandardError().contains(StringTable::text(4764).toUtf8()));
    // The refused instance must not take the running one down with it.
    EXPECT_EQ(first->state(), QProcess::Running);

    ::kill(pid_t(first->processId()), SIGTERM);
    ASSERT_TRUE(first->waitForFinished(30000));
    // SIGTERM leads to an orderly closing rather than a sudden end: the exit code is 0 and the
    // program has written ConnectedSite, which this process reads from the shared settings.
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_EQ(setting("System", "ConnectedSite"), "0");
}
