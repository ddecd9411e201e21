/*
 * Drives a frmAlarms window through its members and controls and checks what it lists, what
 * closing it does to [Alarm Data], and how its dispenser button follows the web application. A
 * test inserts alarm rows and, where requests matter, starts a vorn server with scripted replies;
 * open() then sets the site, loads the window and waits for the dispenser check to end. Results
 * are read from the two trees, the database, the server's recorded calls and the counters raised
 * by the window's two callbacks. Rows and replies have to be in place before open() to count in
 * the first listing.
 */
#include "MarkersFixture.h"
#include "SiteManagerFakes.h"
#include "StringTable.h"
#include "TemplateDatabase.h"
#include "ombrixdb.h"
#include "frmAlarms.h"
#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

using SiteManagerFakes::waitUntil;

// The unviewed-alarms window on the fixture fleet, driven through its controls.
class AlarmsWindow : public MarkersTest {
protected:
    // The base fixture goes first because the window is built on its tree.
    void SetUp() override
    {
        MarkersTest::SetUp();
        window = std::make_unique<frmAlarms>(tree);
        window->checkForAlarmsAndWarnings = [this] { ++markerPasses; };
        window->showCommWindow = [this] { ++mainShown; };
    }
    // Reverse order of SetUp(): the window goes before the base fixture is torn down, since it was
    // built on that fixture's tree.
    void TearDown() override
    {
        window.reset();
        MarkersTest::TearDown();
    }
    // Site 0 opens the window for all sites. Load() can leave a dispenser check running, so this
    // waits up to 15 s for it; reading the button or the server's calls earlier would race with
    // the answer. A timeout ends just this helper, as ASSERT_TRUE returns from the function it
    // stands in.
    void open(qint32 siteId)
    {
        window->nCurrentSiteId = siteId;
        window->Load();
        if (window->dispenserCheckRunning())
            ASSERT_TRUE(waitUntil([this] { return !window->dispenserCheckRunning(); }, 15000));
    }
    static QStringList texts(QTreeWidget *t)
    {
        QStringList out;
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            out << t->topLevelItem(i)->text(0);
        return out;
    }
    // Counts the rows of one site and category, whatever their type or priority; the viewed flag
    // is stored as -1.
    int viewed(qint32 siteId, const QString &category)
    {
        return count("[Alarm Data]", "[Site ID] = ? AND [Alarm Category] = ? AND [Alarm Viewed] = -1", {siteId, category});
    }
    std::unique_ptr<frmAlarms> window;
    int markerPasses = 0, mainShown = 0;
};

TEST_F(AlarmsWindow, ListsOneSitesRowsByLevelAndSkipsIncompleteOnes)
{
    // The server runs here so that its empty call list can show that nothing was asked.
    startVorn({"[UnviewedAlarmsExist]", "reply=FALSE"});
    alarm(12, "02", "05", 1);
    alarm(12, "02", "05", 2);
    alarm(12, "03", "01");
    alarm(12, "07", "07");                                    // level 0: recorded, not shown
    alarm(13, "02", "05");                                    // another site
    exec("INSERT INTO [Alarm Data] ([Site ID], [Alarm Type], [Priority Code]) VALUES (12, '05', '3')"); // no category
    open(12);
    const QString alarmText = "[ Deep ] " + StringTable::text(1004), warningText = "[ Deep ] " + StringTable::text(1007);
    EXPECT_EQ(texts(window->trvAlarms), QStringList({alarmText, alarmText}));
    EXPECT_EQ(texts(window->trvWarnings), QStringList({warningText}));
    // Four rows count as recorded: the two 02/05, the 03/01 and the 07/07 that neither tree shows.
    // The row of site 13 and the one without a category are left out.
    EXPECT_EQ(window->recordedRows.size(), 4);
    EXPECT_EQ(window->windowTitle(), "Ombrix [ Deep ]  [ " + StringTable::text(208).toLower() + " ]");
    // Not a box site: the button shows, disabled, and the web application is not asked.
    EXPECT_FALSE(window->cmdViewDispErrors->isHidden());
    EXPECT_FALSE(window->cmdViewDispErrors->isEnabled());
    EXPECT_TRUE(vorn->calls().isEmpty());
}

TEST_F(AlarmsWindow, ClosingConfirmsBySiteCategoryAndTypeAndPurgesViewedCommunicationAlarms)
{
    startVorn({"[UnviewedAlarmsExist]", "reply=FALSE"});
    struct Case {
        const char *name;
        bool alarms, warnings;
        int viewedAlarms, viewedWarnings, commRowsLeft;
    };
    // With the alarms box ticked viewedAlarms is 3: two 02/05 rows of site 12 and one of site -99.
    // The warnings box confirms the single 03/01 row. Two communication rows start out viewed, so
    // 2 are left unless the alarms box purges both.
    const QList<Case> cases{
        {"nothing ticked", false, false, 0, 0, 2},
        {"warnings only", false, true, 0, 1, 2},
        {"alarms", true, false, 3, 0, 0},
        {"both", true, true, 3, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The close of the case before may have confirmed or deleted rows, so the same six are
        // written afresh.
        exec("DELETE FROM [Alarm Data]");
        alarm(12, "02", "05", 1);
        alarm(12, "02", "05", 2);
        alarm(-99, "02", "05");           // a row of no site: confirmed by its own id
        alarm(12, "03", "01");
        alarm(13, "99", "01", 0, "3", -1); // viewed communication alarms, purged with Confirm Alarms
        alarm(-99, "99", "01", 0, "3", -1);
        // The new window lacks the callbacks given to the one from SetUp(); without setting them
        // again both counters would stay 0.
        window = std::make_unique<frmAlarms>(tree);
        window->checkForAlarmsAndWarnings = [this] { ++markerPasses; };
        window->showCommWindow = [this] { ++mainShown; };
        open(0);
        // The two 02/05 rows of site 12 and the one of site -99; the viewed category 99 rows are
        // not listed.
        EXPECT_EQ(window->trvAlarms->topLevelItemCount(), 3);
        window->chkAlarms->setChecked(c.alarms);
        window->chkWarnings->setChecked(c.warnings);
        // Zeroed after the load, so that the counts below come from the close alone.
        markerPasses = mainShown = 0;
        window->cmdClose->click();
        EXPECT_EQ(viewed(12, "02") + viewed(-99, "02"), c.viewedAlarms);
        EXPECT_EQ(viewed(12, "03"), c.viewedWarnings);
        EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '99'"), c.commRowsLeft);
        // Both callbacks run once per close, even with nothing ticked.
        EXPECT_EQ(markerPasses, 1);
        EXPECT_EQ(mainShown, 1);
    }
}

TEST_F(AlarmsWindow, ConfirmingOneSitePurgesOnlyItsOwnCommunicationAlarms)
{
    // No server is needed: site 12 is not a box site, so its window asks nothing.
    alarm(12, "02", "05");
    alarm(12, "99", "01", 0, "3", -1);
    alarm(13, "99", "01", 0, "3", -1);
    alarm(12, "02", "05", 0, "1"); // history: never touched
    open(12);
    window->chkAlarms->setChecked(true);
    window->close();
    // One is the 02/05 row just confirmed. The category 99 row of site 12 was also viewed with
    // priority 3, so had it stayed the count would be 2.
    EXPECT_EQ(count("[Alarm Data]", "[Site ID] = 12 AND [Priority Code] = '3' AND [Alarm Viewed] = -1"), 1);
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '99'"), 1);
    EXPECT_EQ(count("[Alarm Data]", "[Priority Code] = '1' AND [Alarm Viewed] = 0"), 1);
}

TEST_F(AlarmsWindow, TheDispenserButtonFollowsTheWebApplicationsAnswer)
{
    struct Case {
        const char *name;
        QStringList behaviour;
        bool enabled, reported;
    };
    // The word in the reply decides, whatever its case: "warnings" enables the button as "ALARM"
    // does, and "False" is a plain no. Unknown text, an error status even with ALARM in its body,
    // and a timeout leave the button disabled and are reported.
    const QList<Case> cases{
        {"alarm", {"reply.14=ALARM"}, true, false},
        {"warning", {"reply.14=warnings"}, true, false},
        {"false", {"reply.14=False"}, false, false},
        {"garbage", {"reply.14=<html>?</html>"}, false, true},
        {"HTTP 500 echoing the servlet", {"reply=UnviewedAlarmsExist failed: ALARM", "http=500"}, false, true},
        {"too slow", {"reply.14=ALARM", "wait=3000"}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines{"[UnviewedAlarmsExist]"};
        lines << c.behaviour;
        startVorn(lines);
        env().prompts.clear();
        window = std::make_unique<frmAlarms>(tree);
        // Has to precede open(), where Load() sends the request; 1 s is well under the slow case's
        // 3 s wait.
        window->inetXfer.setTimeout(1000);
        open(14); // a box site
        EXPECT_EQ(window->cmdViewDispErrors->isEnabled(), c.enabled);
        EXPECT_EQ(!env().prompts.isEmpty(), c.reported) << env().prompts.join("|").toStdString();
        if (c.reported) {
            EXPECT_TRUE(env().prompts.first().startsWith("Error checking alarms in Vorn.\r\n"));
            EXPECT_TRUE(SiteManagerFakes::folderText(env().path("log")).contains("Error checking alarms in Vorn."));
        }
        // first() below needs at least one call in the list.
        ASSERT_FALSE(vorn->calls().isEmpty());
        EXPECT_TRUE(vorn->calls().first().endsWith("UnviewedAlarmsExist?SiteID=14")) << vorn->calls().first().toStdString();
        vorn.reset();
    }
}

TEST_F(AlarmsWindow, AllSitesAskWithSiteZeroAndTheTimerRefillsWithoutAsking)
{
    startVorn({"[UnviewedAlarmsExist]", "reply=ALARM"});
    open(0);
    EXPECT_TRUE(window->cmdViewDispErrors->isEnabled());
    EXPECT_TRUE(vorn->calls().first().endsWith("SiteID=0"));
    // Inserted after the load, so only a refill can bring it into the tree.
    alarm(13, "02", "05");
    // Calls the timer's handler directly instead of waiting for real time to pass; a refill has to
    // fall within these 120 ticks.
    for (int i = 0; i < 120; ++i)
        window->onTick();
    EXPECT_EQ(texts(window->trvAlarms), QStringList({"[ Near ] " + StringTable::text(1004)}));
    EXPECT_FALSE(window->dispenserCheckRunning());
    EXPECT_EQ(vorn->calls().size(), 1);
}

// With the catalogue a new database ships, every failed poll of the poller (category 99) is an
// alarm the window lists with its text.
TEST_F(AlarmsWindow, FailedPollsAreAlarmsWithTheShippedCatalogue)
{
    startVorn({"[UnviewedAlarmsExist]", "reply=FALSE"});
    // The fixture's own alarm types make way for those of the template script, of which just the
    // catalogue inserts are run.
    exec("DELETE FROM [Alarm Type Information]");
    for (const QString &stmt : TemplateDatabase::statements(TemplateDatabase::script("Ombrix")))
        if (stmt.startsWith("INSERT OR IGNORE INTO [Alarm Type Information]"))
            ASSERT_TRUE(exec(stmt));
    // The catalogue was changed by plain SQL, so the types ombrixdb works with are reset and
    // loaded again before the window needs them.
    ombrixdb::ResetAlarmTypeInformation();
    ASSERT_TRUE(ombrixdb::LoadAlarmTypeInformation());
    const char *codes[] = {"02", "03", "05", "07", "08", "09", "10", "11", "13", "14", "19", "21", "22", "24"};
    for (const char *code : codes)
        alarm(12, "99", code);
    open(12);
    const QStringList shown = texts(window->trvAlarms);
    // One line for each of the 14 codes: none is dropped as level 0 and, as checked below, none
    // lands among the warnings.
    EXPECT_EQ(shown.size(), int(std::size(codes)));
    EXPECT_TRUE(shown.contains("[ Deep ] Communication failure: no complete reply")) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains("[ Deep ] " + StringTable::text(4730))) << shown.join(" | ").toStdString();
    EXPECT_FALSE(shown.contains("[ Deep ] " + StringTable::text(4599)));
    EXPECT_TRUE(texts(window->trvWarnings).isEmpty());
}

// Tank and sensor alarms name their device as the site's set-up has it; others, and devices not set
// up, show the text alone.
TEST_F(AlarmsWindow, TankAndSensorAlarmsNameTheirDevice)
{
    startVorn({"[UnviewedAlarmsExist]", "reply=FALSE"});
    exec("INSERT INTO [Tank Setup Information] ([Tank ID], [Site ID], [Tank Number], [Label]) VALUES (70, 12, 3, 'DIESEL')");
    exec("INSERT INTO [Sensor Setup Information] ([Sensor ID], [Site ID], [Sensor Number], [Label]) VALUES (80, 12, 5, '')");
    // The last argument is the device's ID, not its number: 70 leads to tank 3 with its label, 80
    // to sensor 5, whose empty label adds nothing after the number.
    alarm(12, "02", "05", 70);
    alarm(12, "03", "01", 80);
    alarm(12, "02", "05", 71); // no such tank
    open(12);
    const QString tank = "[ Deep ] " + StringTable::text(1004);
    EXPECT_EQ(texts(window->trvAlarms), QStringList({tank + "  (Tank 3 DIESEL)", tank}));
    EXPECT_EQ(texts(window->trvWarnings), QStringList({"[ Deep ] " + StringTable::text(1007) + "  (Sensor 5)"}));
}
