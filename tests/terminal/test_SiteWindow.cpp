// The site window's logic, headless: start-up and shutdown, the tick over the request engine on
// a scripted link, the buttons and the tank refresh.
#include "ConsoleSetupModel.h"
#include "OmbrixADODB.h"
#include "ReplyBuilder.h"
#include "SettingsStore.h"
#include "SiteSetupRecord.h"
#include "SiteWindowFixture.h"
#include "StatusListener.h"
#include "StringTable.h"
#include "TankSetupArrays.h"
#include "decoders/InventoryDecoders.h"
#include <QDir>
#include <QTcpServer>
#include <algorithm>
#include <list>

namespace rb = ReplyBuilder;

TEST(SiteWindowArguments, SiteIdOfTheCommandLine)
{
    // Zero is the answer for no usable id: nothing given, no number, trailing letters, zero or
    // less, or a value beyond 32 bits such as 99999999999. Blanks around the number are ignored
    // and a fraction is rounded, so 16.6 gives 17.
    const struct {
        QStringList args;
        qint32 id;
    } cases[] = {{{}, 0}, {{""}, 0}, {{"abc"}, 0}, {{"0"}, 0}, {{"-4"}, 0}, {{"17x"}, 0},
                 {{"17"}, 17}, {{" 17 "}, 17}, {{"16.6"}, 17}, {{"99999999999"}, 0}};
    for (const auto &c : cases) EXPECT_EQ(SiteWindow::siteIdFromArguments(c.args), c.id) << c.args.join('|').toStdString();
}

TEST(SiteWindowCommands, RefreshListsByConsoleType)
{
    // The status flag brings the status command, i11300, i10100 or 1A0 by type, and the redraw
    // flag brings the tank command, i20100 or 100. Mass density 2 on type 1 puts i23400 before the
    // tank command, and 1 on type 3 puts i21400 there. For type B, version 32 adds 1E0 while 41
    // and an empty version do not. With both flags false the list is empty.
    const struct {
        const char *type;
        int massDensity;
        const char *version;
        bool redraw, status;
        QStringList commands;
    } cases[] = {
        {"D", 0, "", true, true, {"i11300", "i20100"}},
        {"1", 2, "", true, true, {"i10100", "i23400", "i20100"}},
        {"3", 1, "", true, false, {"i21400", "i20100"}},
        {"C", 0, "", false, true, {"i10100"}},
        {"B", 0, "32", true, true, {"1A0", "1E0", "100"}},
        {"B", 0, "41", true, true, {"1A0", "100"}},
        {"B", 0, "", false, true, {"1A0"}},
        {"5", 0, "", false, true, {"1A0", "1E0"}},
        {"7", 0, "", true, true, {"i11300", "i20100"}},
        {"1", 0, "", false, false, {}},
    };
    for (const auto &c : cases) {
        SiteSetupRecord site;
        site.EquipmentType = c.type;
        // The type must be in the record before this call. Density and version are set after it,
        // so the row's values are what RefreshCommands sees, whatever the derivation wrote.
        site.deriveFromEquipmentType();
        site.MassDensity = c.massDensity;
        site.SoftwareVersion = c.version;
        EXPECT_EQ(SiteWindow::RefreshCommands(site, c.redraw, c.status), c.commands) << c.type << " " << c.version;
    }
}

TEST(SiteWindowCommands, ButtonsByConsoleType)
{
    // Types 4 and E keep the console reports but lose the console button, B and 7 lose both. The
    // show button needs DispType 1, as the two B rows tell, and even then stays off for type Z.
    const struct {
        const char *type, *disp;
        bool consoleRpt, console, show;
    } cases[] = {{"1", "0", true, true, false}, {"B", "1", false, false, true}, {"B", "0", false, false, false},
                 {"4", "1", true, false, true},  {"E", "1", true, false, true},  {"Z", "1", true, true, false},
                 {"7", "1", false, false, true}, {"3", "1", true, true, true}};
    for (const auto &c : cases) {
        SiteSetupRecord site;
        site.EquipmentType = c.type;
        site.DispType = c.disp;
        const ControlEnabling e = SiteWindow::ControlsFor(site, true);
        EXPECT_EQ(e.consoleReports, c.consoleRpt) << c.type;
        // The terminal has no column of its own because it is expected to follow the console
        // reports in every row.
        EXPECT_EQ(e.terminal, c.consoleRpt) << c.type;
        EXPECT_EQ(e.console, c.console) << c.type;
        EXPECT_EQ(e.show, c.show) << c.type << c.disp;
        EXPECT_TRUE(e.alarmTest && e.collectData && e.dbReports && e.properties);
        // The false argument outranks the type: for type 3 with DispType 1 all four buttons
        // checked here would otherwise be on.
        const ControlEnabling off = SiteWindow::ControlsFor(site, false);
        EXPECT_FALSE(off.alarmTest || off.console || off.consoleReports || off.show);
    }
}

TEST(SiteWindowCommands, AppendCommandStrings)
{
    // Commands are joined with && and an empty start gets no separator. The once variant looks for
    // the test text anywhere in the string, so i3190011 already counts as holding i31900 and
    // nothing is added. With an empty test text it looks for the command itself, which is why
    // iB3800 is not doubled.
    const struct {
        QString start, command, test;
        bool once;
        QString result;
    } cases[] = {{"", "i20100", "", false, "i20100"},
                 {"i20100", "i20700", "", false, "i20100&&i20700"},
                 {"i20100&&i31900", "i31900", "i31900", true, "i20100&&i31900"},
                 {"i20100", "iB3800", "", true, "i20100&&iB3800"},
                 {"i20100&&iB3800", "iB3800", "", true, "i20100&&iB3800"},
                 {"i3190011", "i31900", "i31900", true, "i3190011"}};
    for (const auto &c : cases) {
        QString s = c.start;
        if (c.once) SiteWindow::AppendCommandOnce(s, c.command, c.test);
        else SiteWindow::AppendCommand(s, c.command);
        EXPECT_EQ(s, c.result);
    }
}

TEST_F(SiteWindowTest, BadCommandLineOrMissingSiteEndsAtOnce)
{
    for (const QStringList &args : {QStringList{}, QStringList{"0"}, QStringList{"x"}}) {
        // Cleared in each round, so that the single exit code 0 belongs to this argument list.
        view.quits.clear();
        EXPECT_FALSE(load(args));
        EXPECT_EQ(view.quits, QList<int>({0}));
        EXPECT_EQ(link, nullptr);
    }
    // An unusable argument ends the program without a word and with code 0. This must be checked
    // before the next load, whose missing row does raise a prompt and ends with code 1.
    EXPECT_TRUE(env().prompts.isEmpty());
    // A site id without a row is reported; nothing is linked or marked.
    view.quits.clear();
    EXPECT_FALSE(load());
    EXPECT_EQ(view.quits, QList<int>({1}));
    EXPECT_EQ(env().prompts.size(), 1);
    EXPECT_EQ(portOpen(1), 0);
    EXPECT_EQ(link, nullptr);
}

TEST_F(SiteWindowTest, StartUpMarksThePortAndTheCloseFreesIt)
{
    addSite("1");
    // A queue row left marked as being polled. Closing the window must clear the mark, which the
    // count of rows with Poll in Process further down checks.
    ASSERT_TRUE(exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries],"
                     " [Attempts], [Poll in Process], [Current Item Polling], [Period], [Collection Type Id])"
                     " VALUES (?, '2020-01-01 00:00:00', '1', '1', 1, 0, 1, 1, 1, 0)", {kSite}));
    ASSERT_TRUE(load());
    EXPECT_EQ(view.caption, "Ombrix [ Alpha ]");
    // The port is marked by the load itself, before the first tick; the buttons are still off at
    // this point.
    EXPECT_EQ(portOpen(1), 1);
    EXPECT_TRUE(view.timerRunning);
    EXPECT_FALSE(view.controls.alarmTest);
    ticks(1);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(window->engine().state().LinkState, LinkUp);

    // The close box while Close is disabled does nothing; No keeps the tick running.
    view.closeButton = false;
    EXPECT_FALSE(window->queryUnload(true));
    view.closeButton = true;
    // The answers are message box numbers: 7 is No, 6 further down is Yes.
    env().answer = [](const QString &, int) { return 7; };
    EXPECT_FALSE(window->queryUnload(true));
    EXPECT_TRUE(view.timerRunning);
    EXPECT_FALSE(window->engine().state().bClosing);
    EXPECT_EQ(env().prompts.last(), StringTable::text(3616));

    env().answer = [](const QString &, int) { return 6; };
    // Set just before the close, so that the stored numbers can only come from the window's place
    // at that moment.
    view.place = QRect(50, 60, 800, 600);
    // queryUnload gives permission and unload follows it, in that order; the checks below hold for
    // the two together.
    EXPECT_TRUE(window->queryUnload(false));
    window->unload();
    EXPECT_EQ(view.quits, QList<int>({0}));
    ASSERT_TRUE(OmbrixADODB::OpenConnection());
    EXPECT_EQ(portOpen(1), 0);
    EXPECT_EQ(count("[Polling Queue]", "[Poll in Process] <> 0"), 0);
    // The four columns are joined in the order of the QRect arguments, so one comparison covers
    // the whole placement.
    EXPECT_EQ(scalar("SELECT [Left] || ',' || [Top] || ',' || [Width] || ',' || [Height] FROM [Site Setup] WHERE [Site ID] = ?",
                     {kSite}).toString(),
              "50,60,800,600");
    EXPECT_EQ(SettingsStore::GetSetting(SettingsStore::kApp, "System", "ConnectedSite"), "0");
    EXPECT_GE(link->closes, 1);
}

TEST_F(SiteWindowTest, StoredPlacementOnlyWhenAllFourAreSet)
{
    addSite("1");
    // A top of 0 counts as not set and discards the other three as well: the window keeps 100, 80
    // and height 560 instead of the stored 10 and 500. The width proves nothing here, being 700
    // either way.
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Left] = 10, [Top] = 0, [Width] = 700, [Height] = 500"));
    ASSERT_TRUE(load());
    EXPECT_EQ(view.place, QRect(100, 80, 700, 560));
    window.reset();
    // Just the top changes; left, width and height are still those stored above, and now all four
    // are used.
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Top] = 20"));
    ASSERT_TRUE(load());
    EXPECT_EQ(view.place, QRect(10, 20, 700, 500));
}

// A silent console: the communication alarm, one alarm row, the request sent again; the third
// time-out redials, the fourth ends the program with the port and queue rows freed.
TEST_F(SiteWindowTest, SilentConsoleEscalates)
{
    addSite("1");
    ASSERT_TRUE(load());
    ticks(1);
    ASSERT_NE(link, nullptr);
    // The first request written is kept as the key for counting how often the same bytes go out
    // again.
    const QByteArray first = link->written.value(0);
    ASSERT_FALSE(first.isEmpty());
    // Thirty-one ticks carry the request past its reply time-out. The count of 1 afterwards shows
    // that the time-out does not send again by itself; the tick after it does.
    ticks(31);
    EXPECT_EQ(link->written.count(first), 1);
    EXPECT_TRUE(view.statusTexts.contains(StringTable::text(752)));
    EXPECT_EQ(view.status, StringTable::text(3697)); // the alarm display of the same tick
    EXPECT_TRUE(view.lines.contains(StringTable::text(3696)));
    EXPECT_EQ(commAlarms(), QStringList({"02"}));
    ticks(1); // the head is sent again
    EXPECT_EQ(link->written.count(first), 2);
    // The second time-out falls while the alarm already stands, so it must not add another alarm
    // row.
    ticks(31);
    EXPECT_EQ(commAlarms().size(), 1);
    // One tick to send the request again and 31 to its third time-out, which lists string 6268 and
    // pauses for 10000 ms without ending the program.
    ticks(32);
    EXPECT_TRUE(view.lines.contains(StringTable::text(6268)));
    EXPECT_TRUE(view.pauses.contains(10000));
    EXPECT_TRUE(view.quits.isEmpty());
    // The loop is bounded, so a program that never gives up fails the checks below instead of
    // hanging the test.
    for (int i = 0; i < 80 && view.quits.isEmpty(); ++i) ticks(1);
    EXPECT_TRUE(view.lines.contains(StringTable::text(6269)));
    EXPECT_EQ(view.quits, QList<int>({0}));
    ASSERT_TRUE(OmbrixADODB::OpenConnection());
    EXPECT_EQ(portOpen(1), 0);
}

TEST_F(SiteWindowTest, RefreshEveryFifteenTicksAndNotTwice)
{
    addSite("1");
    ASSERT_TRUE(load());
    ticks(1);
    RequestEngineState &e = window->engine().state();
    // The set-up collection is over; nothing in process.
    window->ClearRequestList();
    e.bSetupCollectionDone = true;
    // The refresh count starts from zero here; otherwise the tick spent on connecting could shift
    // the fifteen.
    e.RefreshTickCount = 0;
    link->written.clear();
    link->respond = [](const QByteArray &) { return QByteArray(); }; // silent: the head stays in process
    ticks(14);
    EXPECT_TRUE(link->written.isEmpty());
    ticks(1);
    // These are the commands RefreshCommands gives for type 1 with redraw and status both wanted
    // and no mass density, each queued with a leading A.
    EXPECT_EQ(window->engine().queue().entries(), QStringList({"Ai10100", "Ai20100"}));
    // While i10100 is in process, a further refresh queues nothing.
    window->RefreshTanks(true, true);
    EXPECT_EQ(window->engine().queue().size(), 2);
    // No refresh while another window holds the link.
    window->ClearRequestList();
    // The accessor returns a reference, so the flag is set through the call. Fifteen ticks were
    // enough for a refresh above, so the queue staying empty is due to this flag.
    window->state().bChildWindowUp() = true;
    ticks(15);
    EXPECT_TRUE(window->engine().queue().isEmpty());
}

TEST_F(SiteWindowTest, AlarmDisplayBlinksUntilAlarmTest)
{
    addSite("1");
    ASSERT_TRUE(load());
    ticks(1);
    window->ClearRequestList();
    window->engine().state().bSetupCollectionDone = true;
    SiteWindowState &s = window->state();
    // One alarm in each count, with the no-alarms flag down, is what the next ticks turn into the
    // flash and beep flags.
    s.bNoConsoleAlarms() = false;
    s.LedAlarmCount() = 1;
    s.BeepAlarmCount() = 1;
    // Emptied so that the red and white found below come from the blinking and not from the
    // start-up.
    view.colours.clear();
    // Two ticks are needed to see the blink, as both colours are expected; the beep sounds at
    // least twice in them.
    ticks(2);
    EXPECT_TRUE(s.bAlarmFlash);
    EXPECT_TRUE(s.bAlarmBeep);
    EXPECT_EQ(view.status, StringTable::text(752));
    EXPECT_TRUE(view.colours.contains(QColor(Qt::red)) && view.colours.contains(QColor(Qt::white)));
    EXPECT_GE(view.beeps, 2);
    // The click takes down both flags but leaves the counts at 1, and that is what the tick after
    // it relies on.
    window->cmdAlarmTest_Click();
    EXPECT_FALSE(s.bAlarmFlash || s.bAlarmBeep);
    // startsWith on a list compares its first element, so the alarm test command must stand at the
    // head of the queue.
    EXPECT_TRUE(window->engine().queue().entries().startsWith("As00300"));
    // The counts did not grow: the flags stay down.
    ticks(1);
    EXPECT_FALSE(s.bAlarmFlash);
    // The no-alarms flag wins over the counts, which are still 1: the status turns to string 3617
    // in black.
    s.bNoConsoleAlarms() = true;
    ticks(1);
    EXPECT_EQ(view.status, StringTable::text(3617));
    EXPECT_EQ(view.colours.last(), QColor(Qt::black));
}

TEST_F(SiteWindowTest, HandOverButtonsAndTankClicks)
{
    addSite("3");
    // This array counts tanks from 1, whereas picTank counts from 0: index 2 in the right click
    // below is tank 3.
    TankSetupArrays().TankActiveFlag[3] = 2;
    ASSERT_TRUE(load());
    // The last column tells whether the site window hides behind the one it opens; the terminal is
    // the one that leaves it visible.
    const struct {
        void (SiteWindow::*click)();
        const char *window;
        bool hides;
    } cases[] = {{&SiteWindow::cmdConsoleRpt_Click, "reports", true},
                 {&SiteWindow::cmdProperties_Click, "properties", true},
                 {&SiteWindow::cmdTerminal_Click, "terminal", false},
                 {&SiteWindow::cmdConsole_Click, "setup", true}};
    for (const auto &c : cases) {
        // Each click raises the child window flag and may hide the window, so the state is put
        // back before the next row.
        windows.opened.clear();
        view.visible = true;
        window->state().bChildWindowUp() = false;
        (window.get()->*c.click)();
        EXPECT_EQ(windows.opened, QStringList({c.window}));
        EXPECT_TRUE(window->state().bChildWindowUp()) << c.window;
        EXPECT_EQ(view.visible, !c.hides) << c.window;
    }
    // A window that could not be opened gives the site window back.
    windows.opens = false;
    window->state().bChildWindowUp() = false;
    view.visible = true;
    window->cmdProperties_Click();
    EXPECT_FALSE(window->state().bChildWindowUp());
    EXPECT_TRUE(view.visible);

    windows.opened.clear();
    window->picTank_MouseDown(2, Qt::RightButton);
    window->picTank_MouseDown(0, Qt::LeftButton); // tank 1 is active in the database
    window->picTank_MouseDown(9, Qt::LeftButton); // tank 10 is not
    // Two entries for three clicks: the left click on index 9 opened nothing.
    EXPECT_EQ(windows.opened, QStringList({"popup 3", "detail 1"}));
    window->cmdDbRpt_Click();
    EXPECT_EQ(windows.opened.last(), "db S17 Alpha");
}

TEST_F(SiteWindowTest, ConsoleButtonPretendSwitchAndTypeC)
{
    // Type 1 opens the front panel unless the pretend switch is on, which sends it to the setup
    // window; D and C go to setup without the switch. The type C flag is expected for C alone.
    const struct {
        const char *type;
        bool pretend;
        const char *window;
        bool typeC;
    } cases[] = {{"1", false, "frontpanel", false}, {"1", true, "setup", false}, {"D", false, "setup", false},
                 {"C", false, "setup", true}};
    for (const auto &c : cases) {
        // The old window goes before its site row is deleted, and each load then finds a single
        // row with the type of the case.
        window.reset();
        exec("DELETE FROM [Site Setup]");
        addSite(c.type);
        ASSERT_TRUE(load());
        windows.opened.clear();
        window->chkPretend_Click(c.pretend);
        window->cmdConsole_Click();
        EXPECT_EQ(windows.opened, QStringList({c.window})) << c.type;
        EXPECT_EQ(window->state().bConsoleTypeC, c.typeC) << c.type;
        // Switching the pretence off must leave the current site with the type from its row, also
        // after the second case, where it had been on.
        window->chkPretend_Click(false);
        EXPECT_EQ(CurrentSite().EquipmentType, c.type);
    }
}

TEST_F(SiteWindowTest, HelpKeysShowTheRequestListAndShowSwitchesThePage)
{
    addSite("1");
    ASSERT_TRUE(load());
    // The rows run on one window and build on each other, since a completed xyz toggles the list.
    // A foreign key before the sequence does no harm, but in xxyz the second x breaks the sequence
    // without beginning a new one, and capitals do not count; both leave the list hidden.
    const struct {
        QString keys;
        bool shown;
    } cases[] = {{"xyz", true}, {"xyz", false}, {"xxyz", false}, {"XYZ", false}, {"axyz", true}};
    for (const auto &c : cases) {
        for (QChar k : c.keys) window->cmdHelp_KeyPress(k);
        EXPECT_EQ(view.requestList, c.shown) << c.keys.toStdString();
    }
    window->cmdShow_Click();
    EXPECT_TRUE(view.page);
    EXPECT_EQ(view.showCaption, StringTable::text(6104));
    window->cmdShow_Click();
    EXPECT_FALSE(view.page);
    EXPECT_EQ(view.showCaption, StringTable::text(6103));
}

// Three free ports of a quiet range stand for the listener's range, so tests running beside this
// one keep theirs; `taken` holds them, `first` is the first.
static bool takeThreePorts(std::list<QTcpServer> &taken, int &first)
{
    // The list keeps its servers in place, which matters because a QTcpServer can be neither
    // copied nor moved.
    for (int p = 23100; p < 24100 && taken.size() < 3; ++p) {
        // A busy port throws away those already held too, so that the three end up consecutive:
        // with 23100 taken and 23101 busy the search starts over at 23102.
        if (!taken.emplace_back().listen(QHostAddress::LocalHost, quint16(p))) {
            taken.clear();
            continue;
        }
        if (taken.size() == 1)
            first = p;
    }
    // False when the range ran out first; the value of first is then not to be used.
    return taken.size() == 3;
}

TEST_F(SiteWindowTest, BoxSiteStatusListener)
{
    addSite("1", "1", "1");
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [DispType] = '1'"));
    std::list<QTcpServer> taken;
    int first = 0;
    ASSERT_TRUE(takeThreePorts(taken, first));
    taken.back().close(); // the range's first two stay held: the third is the free one
    StatusListener::setPortRange(first, first + 2);
    // The result is kept and judged after the range is restored. An ASSERT placed here would leave
    // the test at once, and later tests would run with the narrowed range.
    const bool loaded = load();
    StatusListener::setPortRange(StatusListener::kFirstPort, StatusListener::kLastPort);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(CurrentSite().IsKelmoSite);
    // The listener passes over the two held ports and settles on the last of the range.
    EXPECT_EQ(window->state().StatusListenerPort, first + 2);
    EXPECT_EQ(window->state().StatusListenerIP, "127.0.0.1");
}

TEST_F(SiteWindowTest, BusyStatusPortsEndTheProgramAndFreeThePort)
{
    addSite("1", "1", "1");
    std::list<QTcpServer> taken; // ports another program holds stay held
    int first = 0;
    ASSERT_TRUE(takeThreePorts(taken, first));
    // All three ports of the range stay held, so the listener finds none free.
    StatusListener::setPortRange(first, first + 2);
    const bool loaded = load();
    StatusListener::setPortRange(StatusListener::kFirstPort, StatusListener::kLastPort);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(env().prompts.contains(StringTable::text(6110)));
    EXPECT_EQ(view.quits, QList<int>({1}));
    // The failed start must also take back the port mark, or the port would look in use
    // afterwards.
    EXPECT_EQ(portOpen(1), 0);
}

// The label is database text: the trace and status logs it names stay in the log folder.
TEST_F(SiteWindowTest, LogNamesFromTheLabelStayInTheLogFolder)
{
    addSite("1");
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Label] = '../../x/y:z' WHERE [Site ID] = ?", {kSite}));
    ASSERT_TRUE(load());
    // The ticks make the link and send a first request, so that there is something to log before
    // the folder is read.
    ticks(2);
    ASSERT_NE(link, nullptr);
    ASSERT_FALSE(link->written.isEmpty());
    // Hidden files have to be asked for: the status log's name begins with a dot and would be
    // missing from a plain listing.
    const QStringList files = QDir(env().path("log")).entryList(QDir::Files | QDir::Hidden);
    // The trace name has more in front of this ending, so just the ending is compared.
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const QString &f) { return f.endsWith(" Zt.trc"); }))
        << files.join(',').toStdString();
    // Slashes and the colon become underscores while the dots stay, turning ../../x/y:z into
    // .._.._x_y_z.
    EXPECT_TRUE(files.contains(".._.._x_y_z ComStatus.log")) << files.join(',').toStdString();
    EXPECT_FALSE(QDir(env().base()).exists("x"));
}

// Start-up keeps the tank set-up values (capacity, diameter, the five limits) as the site record
// gave them, with quick connect or without: only the live values wait for the console.
TEST_F(SiteWindowTest, StartUpKeepsTheTankSetupValuesOfTheSiteRecord)
{
    addSite("1");
    ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag], [Capacity], [Diameter],"
                     " [Max Product], [High Product], [Overfill Limit], [Delivery Limit], [Low Product])"
                     " VALUES (?, 1, 2, 12000, 90, 11500, 11000, 11800, 3000, 500)",
                     {kSite}));
    // 0 is quick connect off, -1 is on.
    for (int quick : {0, -1}) {
        SCOPED_TRACE(quick);
        ASSERT_TRUE(exec("UPDATE [Site Setup] SET [QuickConnect] = ?", {quick}));
        // Put in before each load as a live value from earlier: the load resets it to -1 without
        // quick connect and keeps the 4000 with it.
        decoders::tank::LiveTankValues().Volume[1] = 4000;
        window.reset();
        ASSERT_TRUE(load());
        const TankSetupArrayTable &a = TankSetupArrays();
        // Listed in the column order of the INSERT above, so the numbers can be compared straight
        // with its values.
        const QList<double> shown{a.TankCapacity[1],      a.TankDiameter[1],      a.TankMaxProduct[1], a.TankHighProduct[1],
                                  a.TankOverfillLimit[1], a.TankDeliveryLimit[1], a.TankLowProduct[1]};
        EXPECT_EQ(shown, QList<double>({12000, 90, 11500, 11000, 11800, 3000, 500}));
        EXPECT_EQ(decoders::tank::LiveTankValues().Volume[1], quick ? 4000 : -1);
        EXPECT_EQ(a.TankActiveFlag[1], 2);
    }
}
